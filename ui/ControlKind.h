#pragma once
// One descriptor per window kind: what the snapshot shows of it, which front-end events it
// takes (and refuses), and what those events do to it. Each descriptor lives beside its
// kind's procedure (ui/controls/SliderKind.cpp beside Slider.cpp) and has one row in the
// table of ControlKinds.cpp; the snapshot builder, the event check and the input events
// look a kind up there instead of switching on it. Internal to ui.
#include <optional>
#include <string>

#include "ui/Event.h"
#include "ui/Snapshot.h"
#include "ui/Window.h"

namespace ui {

// How a kind answers an event type: not taken (the check then names the kinds that take
// it), taken, or taken but refused with the reason (an index out of range, ...).
struct EventFit {
  bool taken = false;
  std::optional<std::string> refusal;
};
inline EventFit NotTaken() { return {}; }
inline EventFit Takes() { return {true, std::nullopt}; }
inline EventFit Refuses(std::string reason) { return {true, std::move(reason)}; }

struct KindDescriptor {
  WindowKind kind;
  // Input moves the focus to a window of this kind first, as a tap does.
  bool takesFocus = false;
  // The state the snapshot shows; may run owner code (texts on demand), so the caller
  // looks the window up again afterwards. Null: no state.
  KindState (*state)(Window& w) = nullptr;
  // Whether the event fits a window of this kind as the snapshot shows it. Pen events,
  // which every window takes, are checked before. Null: takes no kind-specific event.
  EventFit (*check)(const Snapshot& snapshot, const Event& event, const WindowState& w) = nullptr;
  // Applies a checked event as the real control reacts to the user: state first, then the
  // notifications. The window may be gone afterwards. Null: events are ignored.
  std::optional<std::string> (*apply)(HWND handle, const Event& event) = nullptr;
};

// The descriptor of a kind; every kind has one.
const KindDescriptor& DescriptorOf(WindowKind kind);

// Helpers the descriptors share.
std::string WindowName(const WindowState& w);  // "slider 12"
std::string OutOfRange(const char* what, int value, int count);
// The window after input moved the focus to it (nullptr once it is gone).
Window* FocusForInput(HWND handle);
// Enter and Escape as the dialog manager takes them: the OK and Cancel of the window on top.
void DialogKey(Window& w, int key);
// A key for a window that handles keys itself: WM_KEYDOWN, then WM_KEYUP.
void SendKey(HWND handle, int key);
// Any key for kinds that take none of their own: Enter and Escape go to the dialog.
std::optional<std::string> DialogKeysOnly(HWND handle, const Event& e);

}  // namespace ui
