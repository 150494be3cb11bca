#pragma once
// The input a front-end (or a test driver) posts to the user-interface loop: one event
// addresses one window by its handle from the latest snapshot.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

enum class EventType : uint8_t {
  Click,           // push button, check box, radio button, static with notify, tab item via changeTab
  TypeText,        // edit or editable combo box: the new text replaces the old one
  SelectItem,      // combo box item, or list view row (index -1: tap on empty space)
  Check,           // check box / radio button to a given state
  ChangeTab,       // property sheet or tab control
  DropDownClosed,  // combo box drop-down closed, optionally after choosing an item
  SliderMoved,     // slider thumb dragged to a position and released
  PenDown,         // pen (mouse button) down at a point of a window's client area
  PenUp,
  Key,          // a virtual key pressed in the window (Enter, Backspace, Escape, arrows)
  Ok,           // the title-bar OK / Done of a dialog or sheet
  Cancel,       // the title-bar close of a dialog or sheet
  Answer,       // a button of the open message box
  HeaderClick,  // a column header of a list view tapped
  Spin,         // an up-down arrow tapped (delta +1 up, -1 down)
};
std::string_view EventTypeName(EventType type);  // "click", "typeText", ...
std::optional<EventType> EventTypeFromName(std::string_view name);

struct Event {
  EventType type = EventType::Click;
  uint32_t window = 0;    // handle of the addressed window
  std::wstring text;      // TypeText
  int index = -1;         // SelectItem, ChangeTab, DropDownClosed (-1: keep the selection), HeaderClick
  bool toggle = false;    // SelectItem on a multiple-selection list: add or remove the row
  bool activate = false;  // SelectItem on a list view: a double tap, which also activates the row
  bool checked = true;    // Check
  int position = 0;       // SliderMoved
  int x = 0, y = 0;       // PenDown, PenUp: client pixels of the window
  bool hold = false;      // PenDown: the pen stayed down long enough to be a tap-and-hold
  int key = 0;            // Key: virtual key code
  int button = 0;         // Answer: IDOK, IDCANCEL, IDYES, IDNO
  int delta = 0;          // Spin
};

// The answer to a post: accepted with the sequence number the loop will report in
// Snapshot::lastEvent once it has taken the event, or refused with the reason.
struct PostResult {
  bool accepted = false;
  uint64_t sequence = 0;
  std::string reason;
};

}  // namespace ui
