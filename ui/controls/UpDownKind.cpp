// The up-down control's descriptor: range, position and buddy in the snapshot; a tap on an
// arrow asks the parent (UDN_DELTAPOS may refuse or change the step), moves the position
// and updates the buddy.
#include "ui/CommonControls.h"
#include "ui/ControlHelpers.h"
#include "ui/ControlKind.h"

namespace ui {
namespace {

KindState State(Window& w) {
  UpDownState s;
  if (auto* d = w.Data<UpDownData>()) {
    s.min = d->min, s.max = d->max;
    s.position = UpDownPosition(w, nullptr);
    s.buddy = NumberFromHandle(d->buddy);
  }
  return s;
}

EventFit Check(const Snapshot&, const Event& e, const WindowState&) {
  if (e.type != EventType::Spin) return NotTaken();
  if (e.delta == 0) return Refuses("spin needs a non-zero delta");
  return Takes();
}

void Spin(Window& upDown, int delta) {
  auto* data = upDown.Data<UpDownData>();
  if (!data || !upDown.parent) return;
  HWND handle = upDown.Handle();
  int position = UpDownPosition(upDown, nullptr);
  NMUPDOWN nm;
  nm.hdr.code = UDN_DELTAPOS;
  nm.iPos = position;
  nm.iDelta = delta;
  if (NotifyParent(upDown, nm.hdr) != 0) return;  // the parent refused the change
  Window* w = Tree().Get(handle);
  if (!w) return;
  SetUpDownPosition(*w, position + nm.iDelta);
  int now = UpDownPosition(*w, nullptr);
  if (auto* buddy = Tree().Get(w->Data<UpDownData>()->buddy); buddy && buddy->kind == WindowKind::Edit)
    NotifyCommand(*buddy, EN_CHANGE);
  if ((w = Tree().Get(handle)) && w->parent)
    Dispatch(*w->parent, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, WORD(now)), LPARAM(handle));
}

std::optional<std::string> Apply(HWND handle, const Event& e) {
  if (e.type == EventType::Spin) {
    if (Window* w = Tree().Get(handle)) Spin(*w, e.delta);
  } else if (e.type == EventType::Key) {
    SendKey(handle, e.key);
  }
  return std::nullopt;
}

}  // namespace

extern const KindDescriptor kUpDownKind{WindowKind::UpDown, false, State, Check, Apply};

}  // namespace ui
