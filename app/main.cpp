// The program's entry point.
#include "UApplication.h"
#include "UStartup.h"

int main(int argc, char** argv)
{
    THalvexApplication app(argc, argv);
    return RunHalvex(app);
}
