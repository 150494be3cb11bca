// Compiled with the include directories of win32 alone: its own headers are found.
#include "win32/Types.h"
