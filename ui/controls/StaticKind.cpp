// The static's descriptor: alignment and picture in the snapshot; a tap notifies the
// parent when the static asked for it (SS_NOTIFY).
#include "ui/CommonControls.h"
#include "ui/ControlKind.h"

namespace ui {
namespace {

KindState State(Window& w) {
  DWORD type = w.style & SS_TYPEMASK;
  StaticState s;
  s.align = type == SS_CENTER ? 1 : type == SS_RIGHT ? 2 : 0;
  if (type == SS_ICON || type == SS_BITMAP) s.image = int(w.userData);
  return s;
}

EventFit Check(const Snapshot&, const Event& e, const WindowState&) {
  return e.type == EventType::Click ? Takes() : NotTaken();
}

std::optional<std::string> Apply(HWND handle, const Event& e) {
  if (e.type != EventType::Click) return DialogKeysOnly(handle, e);
  Window* w = FocusForInput(handle);
  if (w && (w->style & SS_NOTIFY)) NotifyCommand(*w, STN_CLICKED);
  return std::nullopt;
}

}  // namespace

extern const KindDescriptor kStaticKind{WindowKind::Static, false, State, Check, Apply};

}  // namespace ui
