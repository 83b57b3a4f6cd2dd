// Map projects: any text reads or raises EMapProject; a written project
// reads back to the same text.
#include "FuzzSupport.h"
#include "mapdata/UMapProject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    // Both reads and both writes use these same fixed folders, so they cannot cause a difference
    // between the two texts.
    const TMapProjectFolders folders =
        MakeProjectFolders(QStringLiteral("/home/u/maps/world.mapproj"), QStringLiteral("/opt/halvex"),
                           QStringLiteral("/home/u/.local/share/Corvane/halvex"));
    std::unique_ptr<TMapProject> project;
    try {
        project = TMapProject::FromXML(QString::fromUtf8(FuzzInput(AData, ASize)), folders);
    } catch (const EMapProject&) {
        return 0;
    }
    // The baseline is this output, not the input, whose form may differ; an exception from writing
    // is not caught here.
    const QString written = project->ToXML(folders);
    std::unique_ptr<TMapProject> back;
    try {
        back = TMapProject::FromXML(written, folders);
    } catch (const EMapProject&) {
        // The back pointer is still null here, so the comparison below relies on this check not
        // returning.
        FuzzCheck(false, "a written project does not read");
    }
    FuzzCheck(back->ToXML(folders) == written, "a written project reads back otherwise");
    return 0;
}
