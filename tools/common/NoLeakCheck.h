#pragma once
// Include from one source file of a tool or benchmark that runs Qt's widgets
// or the map: Mesa and the platform's libraries keep a few allocations to
// the end (some from a module already unloaded), and a sanitizer build of
// the program must not fail for them.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
