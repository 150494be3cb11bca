// Feeds arbitrary text to the event parser and the event checks, as a front-end's
// request body reaches them: an event is accepted or refused with a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "web/EventJson.h"

namespace {
// The dialog's children get handles 2 to 7 in the order of kinds: Button 2, Edit 3, ComboBox 4,
// ListView 5, Slider 6, Custom 7. Small fixed numbers let short inputs name a window of each kind
// and so get past the handle lookup. Button and Custom keep their default state.
ui::Snapshot MakeSnapshot() {
  ui::Snapshot s;
  ui::WindowState dialog;
  dialog.handle = 1;
  dialog.kind = ui::WindowKind::Dialog;
  dialog.rect = {0, 26, 240, 268};
  dialog.state = ui::DialogState{true, false, true};
  const ui::WindowKind kinds[] = {ui::WindowKind::Button,   ui::WindowKind::Edit,   ui::WindowKind::ComboBox,
                                  ui::WindowKind::ListView, ui::WindowKind::Slider, ui::WindowKind::Custom};
  uint32_t handle = 2;
  for (ui::WindowKind kind : kinds) {
    ui::WindowState w;
    w.handle = handle++;
    w.kind = kind;
    w.rect = {0, 0, 50, 20};
    if (kind == ui::WindowKind::Edit) w.state = ui::EditState{};
    if (kind == ui::WindowKind::ComboBox) w.state = ui::ComboState{false, false, {L"a", L"b"}, 0, 0};
    if (kind == ui::WindowKind::ListView) w.state = ui::ListViewState{};
    if (kind == ui::WindowKind::Slider) w.state = ui::SliderState{0, 3, 1, false};
    dialog.children.push_back(w);
  }
  s.stack.push_back(dialog);
  // Last on the stack but not visible, so the checks also meet a hidden window there.
  ui::WindowState box;
  box.handle = 20;
  box.kind = ui::WindowKind::MessageBox;
  box.state = ui::MessageBoxState{L"caption", {6, 7}, "question"};
  box.visible = false;
  s.stack.push_back(box);
  return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first call and const after that, so no input can change what a later one is
  // checked against.
  static const ui::Snapshot snapshot = MakeSnapshot();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = web::ParseEventJson(text, snapshot);
  // Writing an accepted event back and parsing it again runs EventToJson on values the fuzzer
  // found. The second result is not compared; EveryEventSurvivesTheRoundTrip does that for chosen
  // events.
  if (auto* e = std::get_if<ui::Event>(&parsed)) web::ParseEventJson(web::EventToJson(*e).dump(), snapshot);
  return 0;
}
