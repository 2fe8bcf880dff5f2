/* Built with the library: a host written in C includes the header as it stands. The build fails
   when the header stops being C, and the layout asserts of the C branch run here. */
#include "KVRInterpreter.h"

int kvr_header_check_run_size(void)
{
    return (int)sizeof(_TInterpreterRun);
}
