/*
 * Tests both directions of the JSON that front-ends exchange with the program. Events are first
 * parsed for shape alone, then written and read back, then checked against a snapshot; the last
 * test reads the JSON written for a snapshot. The two snapshot tests each build their own
 * TwoWindows and change it as they go, so the order of steps inside them matters. Refusals are
 * matched by a part of the reason, so the quoted words must stay while the text around them may
 * change.
 */
#include "web/EventJson.h"

#include <gtest/gtest.h>

#include "web/SnapshotJson.h"
#include "win32/Messages.h"
#include "win32/Styles.h"

namespace web {
namespace {

using namespace ui;

// A dialog on top of a sheet: a button, a disabled edit, a combo box with two items and a
// message-box-free stack.
Snapshot TwoWindows() {
  Snapshot s;
  s.revision = 7;
  WindowState sheet;
  sheet.handle = 1;
  sheet.kind = WindowKind::PropertySheet;
  sheet.state = SheetState{{L"A", L"B"}, 0};
  // Handle 2 exists but lies in the lower window, which separates "not in the window on top" from
  // the "unknown window" that 99 gets.
  WindowState behind;
  behind.handle = 2;
  behind.id = 1000;
  behind.kind = WindowKind::Button;
  sheet.children.push_back(behind);

  WindowState dialog;
  dialog.handle = 3;
  dialog.kind = WindowKind::Dialog;
  dialog.state = DialogState{true, false, true};
  dialog.rect = {0, 26, 240, 200};
  WindowState button;
  button.handle = 4;
  button.id = 1001;
  button.kind = WindowKind::Button;
  WindowState edit;
  edit.handle = 5;
  edit.id = 1002;
  edit.kind = WindowKind::Edit;
  // The only disabled control. It is of the right kind for typeText, so that event can fail only
  // because the window is disabled.
  edit.enabled = false;
  edit.state = EditState{};
  WindowState combo;
  combo.handle = 6;
  combo.id = 1003;
  combo.kind = WindowKind::ComboBox;
  combo.state = ComboState{false, false, {L"COM1", L"COM2"}, 0, 0};
  WindowState plot;
  plot.handle = 8;
  plot.id = 1051;
  plot.kind = WindowKind::Custom;
  // The size sets the pen limits: x from 0 to 99 and y from 0 to 79.
  plot.rect = {0, 0, 100, 80};
  // The tests reach these by position: 0 is the button, 2 the combo box and 3 the plot.
  dialog.children = {button, edit, combo, plot};
  // The last entry is the window on top, so events must go to the dialog or its children.
  s.stack = {sheet, dialog};
  return s;
}

// Uses the overload without a snapshot, so handle 4 need not exist. The two index cases differ:
// 1.5 is refused as no integer, while 99999999999 is an integer and is refused for its size.
TEST(EventJson, ShapeErrorsAreReported) {
  struct Case {
    const char* json;
    const char* reason;
  } cases[] = {
      {"not json", "not valid JSON"},
      {"[1]", "must be a JSON object"},
      {R"({"window": 4})", "missing field \"type\""},
      {R"({"type": "poke", "window": 4})", "unknown event type \"poke\""},
      {R"({"type": "click"})", "missing field \"window\""},
      {R"({"type": "click", "window": -4})", "window handle"},
      {R"({"type": "click", "window": "4"})", "window handle"},
      {R"({"type": "click", "window": 4, "extra": 1})", "unknown field \"extra\""},
      {R"({"type": "typeText", "window": 4})", "missing field \"text\""},
      {R"({"type": "typeText", "window": 4, "text": 5})", "must be a string"},
      {R"({"type": "selectItem", "window": 4, "index": 1.5})", "must be an integer"},
      {R"({"type": "selectItem", "window": 4, "index": 99999999999})", "out of range"},
      {R"({"type": "check", "window": 4, "checked": 1})", "true or false"},
      {R"({"type": "key", "window": 4, "key": "hyper"})", "unknown key \"hyper\""},
      {R"({"type": "answer", "window": 4, "button": "maybe"})", "unknown button"},
      {R"({"type": "penDown", "window": 4, "x": 3})", "missing field \"y\""},
  };
  for (const Case& c : cases) {
    auto result = ParseEventJson(c.json);
    // ASSERT, because std::get below would throw if the event had been accepted.
    ASSERT_TRUE(std::holds_alternative<EventError>(result)) << c.json;
    EXPECT_NE(std::get<EventError>(result).reason.find(c.reason), std::string::npos)
        << c.json << " -> " << std::get<EventError>(result).reason;
  }
}

TEST(EventJson, EveryEventSurvivesTheRoundTrip) {
  std::vector<Event> events;
  // Each fill sets only the fields its event type uses. All fields are compared below, so those
  // left at their defaults must come back as defaults too.
  auto add = [&](EventType type, auto&& fill) {
    Event e;
    e.type = type;
    e.window = 42;
    fill(e);
    events.push_back(e);
  };
  add(EventType::Click, [](Event&) {});
  // Umlauts test the conversion between wide text and UTF-8, the quotes test the escaping.
  add(EventType::TypeText, [](Event& e) { e.text = L"Grüße \"quoted\""; });
  add(EventType::SelectItem, [](Event& e) { e.index = 3, e.toggle = true; });
  add(EventType::Check, [](Event& e) { e.checked = false; });
  add(EventType::ChangeTab, [](Event& e) { e.index = 1; });
  // A negative index must survive; the snapshot test shows that this event is also accepted with
  // no index at all.
  add(EventType::DropDownClosed, [](Event& e) { e.index = -1; });
  add(EventType::SliderMoved, [](Event& e) { e.position = 2; });
  add(EventType::PenDown, [](Event& e) { e.x = 10, e.y = 20, e.hold = true; });
  add(EventType::PenUp, [](Event& e) { e.x = 11, e.y = 21; });
  // Keys travel as names, so both a named key and a letter (0x41 is A) must map back to the same
  // code.
  add(EventType::Key, [](Event& e) { e.key = VK_BACK; });
  add(EventType::Key, [](Event& e) { e.key = 0x41; });
  add(EventType::Ok, [](Event&) {});
  add(EventType::Cancel, [](Event&) {});
  add(EventType::Answer, [](Event& e) { e.button = IDNO; });
  add(EventType::HeaderClick, [](Event& e) { e.index = 2; });
  add(EventType::Spin, [](Event& e) { e.delta = -1; });
  for (const Event& e : events) {
    std::string text = EventToJson(e).dump();
    auto back = ParseEventJson(text);
    // The message reads the EventError only when the assertion fails, since gtest evaluates
    // streamed values only then.
    ASSERT_TRUE(std::holds_alternative<Event>(back)) << text << ": " << std::get<EventError>(back).reason;
    const Event& b = std::get<Event>(back);
    EXPECT_EQ(b.type, e.type) << text;
    EXPECT_EQ(b.window, e.window);
    EXPECT_EQ(b.text, e.text) << text;
    EXPECT_EQ(b.index, e.index) << text;
    EXPECT_EQ(b.toggle, e.toggle);
    EXPECT_EQ(b.checked, e.checked);
    EXPECT_EQ(b.position, e.position);
    EXPECT_EQ(b.x, e.x);
    EXPECT_EQ(b.y, e.y);
    EXPECT_EQ(b.hold, e.hold);
    EXPECT_EQ(b.key, e.key) << text;
    EXPECT_EQ(b.button, e.button);
    EXPECT_EQ(b.delta, e.delta);
  }
}

// Most cases sit at a limit. The combo box has two items, so index 1 passes and 2 is refused; the
// plot is 100 by 80, so a pen down at 99,79 passes and one at 100,0 does not. A pen up at x 500 is
// accepted, because a stroke may end outside the window it began in.
TEST(EventJson, EventsAreCheckedAgainstTheSnapshot) {
  Snapshot s = TwoWindows();
  struct Case {
    const char* json;
    const char* reason;  // nullptr: accepted
  } cases[] = {
      {R"({"type": "click", "window": 4})", nullptr},
      {R"({"type": "click", "window": 99})", "unknown window 99"},
      {R"({"type": "click", "window": 2})", "not in the window on top"},
      {R"({"type": "typeText", "window": 5, "text": "x"})", "hidden or disabled"},
      {R"({"type": "typeText", "window": 4, "text": "x"})", "needs an edit box"},
      {R"({"type": "selectItem", "window": 6, "index": 1})", nullptr},
      {R"({"type": "selectItem", "window": 6, "index": 2})", "item 2 outside 0..1"},
      {R"({"type": "dropDownClosed", "window": 6})", nullptr},
      {R"({"type": "penDown", "window": 8, "x": 99, "y": 79})", nullptr},
      {R"({"type": "penDown", "window": 8, "x": 100, "y": 0})", "outside"},
      {R"({"type": "penUp", "window": 8, "x": 500, "y": 0})", nullptr},
      {R"({"type": "ok", "window": 3})", nullptr},
      {R"({"type": "ok", "window": 4})", "the dialog or sheet on top"},
      {R"({"type": "answer", "window": 3, "button": "yes"})", "needs a message box"},
      {R"({"type": "sliderMoved", "window": 6, "position": 1})", "needs a slider"},
  };
  for (const Case& c : cases) {
    auto result = ParseEventJson(c.json, s);
    // Accepted cases stop here, as they hold no reason to search.
    if (!c.reason) {
      EXPECT_TRUE(std::holds_alternative<Event>(result))
          << c.json << ": " << std::get<EventError>(result).reason;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<EventError>(result)) << c.json;
    EXPECT_NE(std::get<EventError>(result).reason.find(c.reason), std::string::npos)
        << c.json << " -> " << std::get<EventError>(result).reason;
  }
  // Set after the loop, whose accepted cases need an idle program. The click is the one accepted
  // first above, so only the busy flag can cause this refusal.
  s.busy.on = true;
  auto busy = ParseEventJson(R"({"type": "click", "window": 4})", s);
  ASSERT_TRUE(std::holds_alternative<EventError>(busy));
  EXPECT_NE(std::get<EventError>(busy).reason.find("busy"), std::string::npos);
}

TEST(SnapshotJson, CarriesTheLayoutFrontEndsRead) {
  Snapshot s = TwoWindows();
  s.busy = {true, 1000, L"LoadSourceTable", 120000, 1500};
  // Only the plot gets a surface; the button stays without one for the null check below.
  s.stack[1].children[3].surface = SurfaceState{5, 100, 80, nullptr};
  nlohmann::json j = SnapshotToJson(s);
  EXPECT_EQ(j["revision"], 7);
  EXPECT_EQ(j["busy"]["on"], true);
  EXPECT_EQ(j["busy"]["waitingFor"], "LoadSourceTable");
  EXPECT_EQ(j["stack"].size(), 2u);
  const auto& dialog = j["stack"][1];
  EXPECT_EQ(dialog["kind"], "dialog");
  EXPECT_EQ(dialog["rect"]["y"], 26);
  EXPECT_EQ(dialog["state"]["modal"], true);
  const auto& combo = dialog["children"][2];
  EXPECT_EQ(combo["kind"], "combobox");
  EXPECT_EQ(combo["state"]["items"][1], "COM2");
  EXPECT_EQ(combo["state"]["selected"], 0);
  const auto& plot = dialog["children"][3];
  EXPECT_EQ(plot["surface"]["revision"], 5);
  // The key must be present with a null value, not left out: dialog is a const reference, and
  // operator[] on const json requires the key to exist.
  EXPECT_TRUE(dialog["children"][0]["surface"].is_null());
  // Each entry is key, text, tone. The snapshot is converted again because j was made before this
  // line was set.
  s.statusLine = {{"quality", L"RTK fixed", "best"}, {"link", L"Link: connected", "good"}};
  const nlohmann::json withLine = SnapshotToJson(s);
  EXPECT_EQ(withLine["statusLine"][0]["text"], "RTK fixed");
  EXPECT_EQ(withLine["statusLine"][1]["tone"], "good");
  // Text that is not valid Unicode never breaks the output.
  s.stack[1].children[0].text = std::wstring(1, wchar_t(0xD800));
  // A lone surrogate has no UTF-8 form, so the replacement character U+FFFD, bytes EF BF BD, must
  // stand in its place.
  EXPECT_NE(SnapshotToJsonText(s).find("\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace
}  // namespace web
