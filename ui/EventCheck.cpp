/*
 * Decides whether one input event fits a snapshot and, if not, words the reason. CheckEvent makes
 * the tests common to every event, then CheckKind settles pen and key events itself and leaves the
 * rest to the check function of the window kind's descriptor. No state is kept and the live tree
 * is not read, so an answer is only as current as the snapshot passed in.
 */
#include "ui/EventCheck.h"

#include <array>
#include <utility>

#include "ui/ControlKind.h"
#include "win32/Types.h"

namespace ui {

namespace {

// The windows that take each event type, as a refusal names them; which kinds take it is
// each kind's descriptor's say.
constexpr std::array<std::pair<EventType, const char*>, 12> kTakenBy{{
    {EventType::Click, "a button, check box, radio button or static"},
    {EventType::TypeText, "an edit box or an editable combo box"},
    {EventType::SelectItem, "a combo box or a list view"},
    {EventType::Check, "a check box or radio button"},
    {EventType::ChangeTab, "a property sheet or a tab control"},
    {EventType::DropDownClosed, "a combo box"},
    {EventType::SliderMoved, "a slider"},
    {EventType::Ok, "the dialog or sheet on top"},
    {EventType::Cancel, "the dialog or sheet on top"},
    {EventType::Answer, "a message box"},
    {EventType::HeaderClick, "a list view"},
    {EventType::Spin, "an up-down control"},
}};

// Pen and key events have no row in kTakenBy because CheckKind returns before it could refuse them
// by kind.
std::string NeedKind(const Event& e, const WindowState& w) {
  const char* what = "another window";
  for (const auto& [type, text] : kTakenBy)
    if (type == e.type) what = text;
  return std::string(EventTypeName(e.type)) + " needs " + what + ", not " + WindowName(w);
}

std::optional<std::string> CheckKind(const Snapshot& s, const Event& e, const WindowState& w) {
  switch (e.type) {  // the events every window takes
    case EventType::PenDown:
      // The far edges are outside: a window 100 wide takes x from 0 to 99.
      if (e.x < 0 || e.y < 0 || e.x >= w.rect.width || e.y >= w.rect.height)
        return "point (" + std::to_string(e.x) + ", " + std::to_string(e.y) + ") outside " + WindowName(w);
      return std::nullopt;
    case EventType::PenUp:
    case EventType::Key:
      return std::nullopt;
    default:
      break;
  }
  const KindDescriptor& kind = DescriptorOf(w.kind);
  // A kind without a check function counts as not taking the event.
  EventFit fit = kind.check ? kind.check(s, e, w) : NotTaken();
  if (!fit.taken) return NeedKind(e, w);
  // The kind takes this event type; a reason here concerns the particular event or the window's
  // state.
  return fit.refusal;
}

}  // namespace

std::optional<std::string> CheckEvent(const Snapshot& snapshot, const Event& event) {
  // Busy comes first, so it is the answer even for an unknown handle. The lookup must precede the
  // later tests, whose reasons name the window through w.
  if (snapshot.busy.on) return std::string("busy: the program is waiting and takes no input");
  const WindowState* w = snapshot.Find(event.window);
  if (!w) return "unknown window " + std::to_string(event.window);
  if (!snapshot.IsOnTop(event.window)) return WindowName(*w) + " is not in the window on top";
  if (!snapshot.IsUsable(event.window)) return WindowName(*w) + " is hidden or disabled";
  return CheckKind(snapshot, event, *w);
}

}  // namespace ui
