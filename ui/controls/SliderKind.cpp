// The slider's descriptor: range, position and orientation in the snapshot; the thumb
// dragged to a position and released sends the track, position and end-of-track scrolls.
#include <algorithm>

#include "ui/CommonControls.h"
#include "ui/ControlKind.h"

namespace ui {
namespace {

// Reports a slider to the snapshot and plays a finished thumb drag back into the window. Check
// accepts only positions within the snapshot's range; Apply then focuses the slider and Move
// stores the position and sends the parent its scroll messages. Keys are passed on through
// SendKey.
KindState State(Window& w) {
  SliderState s;
  if (auto* d = w.Data<SliderData>()) s.min = d->min, s.max = d->max, s.position = d->position;
  s.vertical = (w.style & TBS_VERT) != 0;
  return s;
}

EventFit Check(const Snapshot&, const Event& e, const WindowState& w) {
  const auto* slider = StateOf<SliderState>(w);
  if (e.type != EventType::SliderMoved || !slider) return NotTaken();
  if (e.position < slider->min || e.position > slider->max)
    return Refuses("position " + std::to_string(e.position) + " outside " + std::to_string(slider->min) +
                   ".." + std::to_string(slider->max));
  return Takes();
}

void Move(Window& slider, int position) {
  auto* data = slider.Data<SliderData>();
  if (!data || !slider.parent) return;
  // std::clamp needs its lower bound not to exceed the upper, so a range with max below min
  // collapses to min.
  data->position = std::clamp(position, data->min, std::max(data->min, data->max));
  HWND handle = slider.Handle();
  UINT message = (slider.style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  for (WORD code : {TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}) {
    // Each scroll message may destroy the slider or change its position, so both are read again
    // before the next. A handler that resets the position during tracking thus sees its own value
    // in TB_THUMBPOSITION.
    Window* w = Tree().Get(handle);
    if (!w || !w->parent) return;
    int pos = w->Data<SliderData>()->position;
    Dispatch(*w->parent, message, MAKEWPARAM(code, WORD(code == TB_ENDTRACK ? 0 : pos)), LPARAM(handle));
  }
}

std::optional<std::string> Apply(HWND handle, const Event& e) {
  if (e.type == EventType::SliderMoved) {
    if (Window* w = FocusForInput(handle)) Move(*w, e.position);
  } else if (e.type == EventType::Key) {
    SendKey(handle, e.key);
  }
  return std::nullopt;
}

}  // namespace

extern const KindDescriptor kSliderKind{WindowKind::Slider, true, State, Check, Apply};

}  // namespace ui
