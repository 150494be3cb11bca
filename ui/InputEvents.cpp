/*
 * Answers the Win32-style calls about keys, tap-and-hold and the input panel from simple
 * process-wide state, and delivers front-end events to live windows. ApplyEvent sends pen events
 * through Pen as mouse messages and hands everything else to the apply function of the window
 * kind's descriptor.
 */
#include "ui/InputEvents.h"

#include <set>

#include "ui/CommonControls.h"
#include "ui/ControlHelpers.h"
#include "ui/ControlKind.h"
#include "ui/Loop.h"
#include "ui/Window.h"

namespace {
std::set<int>& KeysDown() {
  static std::set<int> keys;
  return keys;
}
}  // namespace

void keybd_event(BYTE virtualKey, BYTE, DWORD flags, ULONG_PTR) {
  if (flags & KEYEVENTF_KEYUP)
    KeysDown().erase(virtualKey);
  else
    KeysDown().insert(virtualKey);
}

// 0x8000 sets the sign bit of the short, so callers may test for a negative value or mask the bit.
// The toggle bit is not reported.
short GetKeyState(int virtualKey) { return KeysDown().count(virtualKey) ? short(0x8000) : 0; }
short GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }

bool RecognizeTapAndHold(HWND) { return ui::Loop::Get().PenDownIsHold(); }

DWORD SHRecognizeGesture(SHRGINFO* info) {
  return info && ui::Loop::Get().PenDownIsHold() ? GN_CONTEXTMENU : 0;
}

namespace {
bool inputPanelUp = false;
}  // namespace

BOOL SHSipPreference(HWND, int state) {
  inputPanelUp = state == SIP_UP;
  return TRUE;
}

bool InputPanelUp() { return inputPanelUp; }

namespace ui {

namespace {

// The pen goes to the window holding the capture, if another does, at the same screen point.
void Pen(const Event& e, UINT message) {
  HWND target = HandleFromNumber(e.window);
  POINT p{e.x, e.y};
  // With the target's client origin at screen (120, 80) and the capture's at (100, 50), point (5,
  // 5) becomes (125, 85) on screen and (25, 35) for the capture.
  if (HWND capture = Tree().capture; capture && capture != target && Tree().Get(capture)) {
    ClientToScreen(target, &p);
    ScreenToClient(capture, &p);
    target = capture;
  }
  if (Window* w = Tree().Get(target))
    Dispatch(*w, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(WORD(p.x), WORD(p.y)));
}

}  // namespace

std::optional<std::string> ApplyEvent(const Event& e) {
  HWND handle = HandleFromNumber(e.window);
  Window* w = Tree().Get(handle);
  if (!w) return "unknown window " + std::to_string(e.window);
  if (e.type == EventType::PenDown || e.type == EventType::PenUp) {
    Pen(e, e.type == EventType::PenDown ? WM_LBUTTONDOWN : WM_LBUTTONUP);
    return std::nullopt;
  }
  const KindDescriptor& kind = DescriptorOf(w->kind);
  // A kind without an apply function counts as applied, with no effect.
  return kind.apply ? kind.apply(handle, e) : std::nullopt;
}

}  // namespace ui
