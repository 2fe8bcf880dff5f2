// The program's main with the single-instance lock in a folder the test chooses, so that the
// instance tests run real processes without meeting a copy of the program the user runs.
#include "Init_Application.h"

#include <QFile>

#include <cstdlib>

int main(int argc, char* argv[])
{
    const char* folder = std::getenv("VR_PROBE_LOCK_DIR");
    if (!folder || !*folder)
        return 2;
    return app::ProgramMain(argc, argv, QFile::decodeName(folder));
}
