/*
 * Installs a process-wide Xlib handler that drops protocol errors and lets execution continue.
 */
#include "setuplauncher/X11Errors.h"

#include <X11/Xlib.h>

namespace setuplauncher {

namespace {
int IgnoreError(Display*, XErrorEvent*) { return 0; }
}  // namespace

void IgnoreX11ProtocolErrors() { XSetErrorHandler(IgnoreError); }

}  // namespace setuplauncher
