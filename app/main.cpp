/*
 * Hands the command line on; the exit code comes back from ProgramMain.
 */
#include "Init_Application.h"

int main(int argc, char* argv[])
{
    return app::ProgramMain(argc, argv);
}
