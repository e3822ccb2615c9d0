// Files open in binary mode, as on POSIX, unless a program asks for text: the run-time's
// start-up takes its default from this variable, which the C library's headers otherwise
// hide behind a macro.
#include <fcntl.h>
#include <stdlib.h>

#undef _fmode
extern "C" {
int _fmode = _O_BINARY;
}
