// Compiled with the include directories of win32 alone: a folder win32 does not link is
// not found, so a missing link fails the build.
#include "platform/Text.h"
