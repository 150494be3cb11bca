// The state of every window kind as the browser reads it (web/static/controls.js): field
// names, values and types, one case per kind.
#include "web/ControlWire.h"

#include <gtest/gtest.h>

#include "web/SnapshotJson.h"

namespace web {
namespace {

using namespace ui;

// Builds the state for the ListView case apart from the table, as it sets only some of the fields.
// Those left alone, such as gridLines and largeImages, are expected in the JSON as false and 0, so
// the case also pins their defaults.
ListViewState AListView() {
  ListViewState s;
  s.view = "icon";
  s.columns = {{L"c1", 40, 1}, {L"c2", 30, 2}};
  // After the texts come image, selected, focused and cut. The first row is selected and cut with
  // image 2, the second has only the focus and image -1; each flag is thus seen both true and
  // false.
  s.items = {{{L"r", L"s"}, 2, true, false, true}, {{L"t"}, -1, false, true, false}};
  s.selectionMark = 1;
  s.topIndex = 1;
  s.singleSelection = true;
  s.header = 77;
  s.smallImages = 3;
  return s;
}

// Sends every case through WindowToJson as part of a whole window, then gives the same state to
// KindStateToJson under a kind it does not belong to. The states are filled by position, so a
// change in the order of a struct's fields must be followed here.
TEST(ControlWire, EveryKindsStateHasItsWireForm) {
  struct Case {
    WindowKind kind;
    KindState state;
    const char* json;
  } cases[] = {
      {WindowKind::Static, StaticState{1, 128}, R"({"align": 1, "image": 128})"},
      {WindowKind::Button, ButtonState{1, true}, R"({"check": 1, "defaultButton": true})"},
      {WindowKind::CheckBox, ButtonState{2, false}, R"({"check": 2, "defaultButton": false})"},
      {WindowKind::RadioButton, ButtonState{1, false}, R"({"check": 1, "defaultButton": false})"},
      {WindowKind::GroupBox, std::monostate{}, "{}"},
      {WindowKind::Edit, EditState{5, true, true, false, true, 2, L"hint"},
       R"({"align": 2, "digitsOnly": true, "hint": "hint", "maxLength": 5, "multiline": true,
           "password": true, "readOnly": false})"},
      {WindowKind::ComboBox, ComboState{true, true, {L"a", L"b"}, 1, 3},
       R"({"editable": true, "items": ["a", "b"], "maxLength": 3, "selected": 1, "sorted": true})"},
      {WindowKind::ListView, AListView(),
       R"({"columns": [{"format": 1, "title": "c1", "width": 40}, {"format": 2, "title": "c2", "width": 30}],
           "fullRowSelect": false, "gridLines": false, "header": 77,
           "items": [{"cut": true, "focused": false, "image": 2, "selected": true, "texts": ["r", "s"]},
                     {"cut": false, "focused": true, "image": -1, "selected": false, "texts": ["t"]}],
           "largeImages": 0, "noColumnHeader": false, "noScroll": false, "oneClickActivate": false,
           "selectionMark": 1, "showSelectionAlways": false, "singleSelection": true, "smallImages": 3,
           "topIndex": 1, "view": "icon"})"},
      {WindowKind::Header, HeaderState{{{L"h", 20, 2, true}}},
       R"({"items": [{"format": 2, "ownerDrawn": true, "text": "h", "width": 20}]})"},
      {WindowKind::Tab, TabState{{L"t1", L"t2"}, 1}, R"({"selected": 1, "tabs": ["t1", "t2"]})"},
      {WindowKind::Slider, SliderState{-2, 8, 3, true},
       R"({"max": 8, "min": -2, "position": 3, "vertical": true})"},
      {WindowKind::UpDown, UpDownState{1, 9, 4, 12}, R"({"buddy": 12, "max": 9, "min": 1, "position": 4})"},
      {WindowKind::Custom, std::monostate{}, "{}"},
      {WindowKind::Dialog, DialogState{true, true, false, 128, 184},
       R"({"bigIcon": 184, "fullScreen": true, "icon": 128, "modal": true, "okButton": false})"},
      {WindowKind::PropertySheet, SheetState{{L"p1", L"p2", L"p3"}, 2},
       R"({"active": 2, "pages": ["p1", "p2", "p3"]})"},
      {WindowKind::PropertyPage, std::monostate{}, "{}"},
      {WindowKind::MessageBox, MessageBoxState{L"cap", {6, 7}, "question", 7},
       R"({"buttons": [6, 7], "caption": "cap", "defaultButton": 7, "icon": "question"})"},
  };
  for (const Case& c : cases) {
    // The cases share the checks below, so the kind's name is added to a failure message to tell
    // them apart.
    SCOPED_TRACE(KindName(c.kind));
    WindowState w;
    w.kind = c.kind;
    w.state = c.state;
    // Const, so that operator[] only reads; on a non-const object it would add a missing key as
    // null.
    const nlohmann::json window = WindowToJson(w);
    EXPECT_EQ(window["kind"], std::string(KindName(c.kind)));
    // Both sides are compared as JSON values, so the key order and spacing of the literals do not
    // matter.
    EXPECT_EQ(window["state"], nlohmann::json::parse(c.json));
    // A state put together by hand for another kind still shows as what it is.
    w.kind = c.kind == WindowKind::Custom ? WindowKind::Static : WindowKind::Custom;
    // Custom's row takes only std::monostate, so each state tried here is refused by the lookup by
    // kind and must be found by type. The CheckBox case is then written by the Button row, with
    // the same fields. A monostate gives {} either way and would prove nothing.
    if (!std::holds_alternative<std::monostate>(c.state)) {
      EXPECT_EQ(KindStateToJson(w.kind, c.state), nlohmann::json::parse(c.json));
    }
  }
}

}  // namespace
}  // namespace web
