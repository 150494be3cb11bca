#pragma once
typedef struct _XDisplay Display;

namespace setuplauncher {
// Makes X protocol errors (a window that vanished while we looked at it) harmless to
// this process instead of ending it, as Xlib's default handler would.
void IgnoreX11ProtocolErrors();
}  // namespace setuplauncher
