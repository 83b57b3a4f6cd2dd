# Helpers shared by the subsystem folders.
#
# halvex_library(NAME DEPENDS dep...) makes one library of every .cpp and .h
# file in the calling folder: static, or shared with HALVEX_SHARED_LIBS. A
# folder without sources yet becomes an interface library, so its dependants
# link the same way. Sources are found by globbing so that a new unit needs
# no edit here; CONFIGURE_DEPENDS makes the build notice new files.
function(halvex_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    file(GLOB resources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
    if(sources)
        add_library(${name} ${HALVEX_LIBRARY_TYPE} ${sources} ${headers} ${resources})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")
        target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")
        target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    endif()
endfunction()

# halvex_tests(FOLDER DEPENDS dep...) builds the tests of tests/FOLDER:
# files ending in _test.cpp form one headless executable (label "unit"),
# files ending in _guitest.cpp one that needs a display (label "gui").
# Other .cpp files in the folder are shared helpers linked into both.
# The display tests' main picks the xcb platform and turns leak detection off
# (Mesa leaks from a module it has unloaded, which cannot be suppressed).
function(halvex_tests folder)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    set(dir "${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
    file(GLOB unit_sources CONFIGURE_DEPENDS "${dir}/*_test.cpp")
    file(GLOB gui_sources CONFIGURE_DEPENDS "${dir}/*_guitest.cpp")
    file(GLOB all_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    set(helper_sources ${all_sources})
    if(unit_sources OR gui_sources)
        list(REMOVE_ITEM helper_sources ${unit_sources} ${gui_sources})
    endif()
    if(unit_sources)
        add_executable(test_${folder} ${unit_sources} ${helper_sources})
        target_link_libraries(test_${folder} PRIVATE halvex_testmain_unit ${ARG_DEPENDS})
        gtest_discover_tests(test_${folder}
            TEST_PREFIX "${folder}."
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60
            PROPERTIES LABELS unit)
    endif()
    if(gui_sources)
        add_executable(guitest_${folder} ${gui_sources} ${helper_sources})
        target_link_libraries(guitest_${folder} PRIVATE halvex_testmain_gui ${ARG_DEPENDS})
        # Each display test runs on an X server of its own, so that tests
        # side by side never see each other's windows.
        set_property(TARGET guitest_${folder} PROPERTY CROSSCOMPILING_EMULATOR
            "${PROJECT_SOURCE_DIR}/tools/with-test-display")
        gtest_discover_tests(guitest_${folder}
            TEST_PREFIX "${folder}.gui."
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60
            PROPERTIES LABELS gui)
    endif()
endfunction()
