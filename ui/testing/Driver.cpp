/*
 * Turns calls made on a test's script thread into events for the user-interface loop, and reads
 * their outcome from the snapshots the loop publishes. A control id is looked up in the newest
 * snapshot, the handle found is stamped into the event, and Post hands it over and waits on its
 * sequence number. Problems are recorded as gtest failures and returned as false or null, so a
 * script runs on after them. RunWithDriver starts the script thread and cleans up after it.
 */
#include "ui/testing/Driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ui/Loop.h"
#include "win32/Styles.h"

namespace ui::testing {

namespace {

// Depth-first search, a parent before its children, so the first match wins when an id occurs
// twice. A hidden window ends the search of its whole subtree, even if a child is marked visible.
// A match with handle 0 is passed over, but its children are still searched.
const WindowState* FindVisible(const WindowState& w, int id) {
  if (!w.visible) return nullptr;
  if (w.id == id && w.handle != 0) return &w;
  for (const WindowState& child : w.children)
    if (const WindowState* found = FindVisible(child, id)) return found;
  return nullptr;
}

std::string Describe(const Event& e) {
  return std::string(EventTypeName(e.type)) + " on window " + std::to_string(e.window);
}

}  // namespace

std::shared_ptr<const Snapshot> Driver::Latest() const { return Loop::Get().Latest(); }

std::shared_ptr<const Snapshot> Driver::WaitFor(const std::function<bool(const Snapshot&)>& accept,
                                                const std::string& what) {
  auto found = Loop::Get().WaitFor(accept, timeout_);
  if (!found) ADD_FAILURE() << "timed out waiting for " << what;
  return found;
}

const WindowState* Driver::WaitForTop(WindowKind kind, const std::string& what) {
  auto s = WaitFor([kind](const Snapshot& s) { return s.Top() && s.Top()->kind == kind; }, what);
  return s ? Latest()->Top() : nullptr;
}

// An empty `text` accepts whichever box is open; otherwise the box's text has to match exactly,
// and other boxes are waited past until the time-out.
std::shared_ptr<const Snapshot> Driver::WaitForMessageBox(const std::wstring& text) {
  return WaitFor(
      [&](const Snapshot& s) {
        const WindowState* box = s.Find(s.messageBox);
        return box && (text.empty() || box->text == text);
      },
      "a message box");
}

uint32_t Driver::Find(int id) const {
  // `s` has to stay alive while `found` is used, because FindVisible returns a pointer into this
  // snapshot's tree.
  auto s = Latest();
  const WindowState* top = s->Top();
  const WindowState* found = top ? FindVisible(*top, id) : nullptr;
  return found ? found->handle : 0;
}

WindowState Driver::Control(int id) const {
  auto s = Latest();
  const WindowState* top = s->Top();
  const WindowState* found = top ? FindVisible(*top, id) : nullptr;
  return found ? *found : WindowState{};
}

Event Driver::For(EventType type, int id) const {
  Event e;
  e.type = type;
  e.window = Find(id);
  return e;
}

PostResult Driver::PostWithoutWaiting(const Event& event) const { return Loop::Get().PostEvent(event); }

bool Driver::Post(const Event& event) {
  // The event can fail in three ways, each with its own failure text: refused at once by
  // PostEvent, not handled within the time-out, or taken and then rejected by the loop.
  PostResult result = Loop::Get().PostEvent(event);
  if (!result.accepted) {
    ADD_FAILURE() << Describe(event) << " refused: " << result.reason;
    return false;
  }
  // Taken, and the loop back to waiting for input (at its top, or in a modal window the
  // event opened).
  auto taken = Loop::Get().WaitFor(
      [&](const Snapshot& s) { return s.lastEvent >= result.sequence && s.idle && !s.busy.on; }, timeout_);
  if (!taken) {
    ADD_FAILURE() << Describe(event) << " was not handled in time";
    return false;
  }
  // The wait above accepts a later `lastEvent` too: with sequence 7, a snapshot at 8 ends it. The
  // rejection is compared for equality, so one of event 6 is not charged to this event.
  if (taken->rejectedEvent == result.sequence) {
    ADD_FAILURE() << Describe(event) << " rejected by the loop: " << taken->rejectedReason;
    return false;
  }
  return true;
}

// `event` is taken by value so that the handle can be filled in here. A zero handle means the
// lookup found nothing; the failure then names the control and nothing is posted.
bool Driver::PostTo(uint32_t window, Event event, const std::string& what) {
  if (!window) {
    ADD_FAILURE() << "no visible " << what << " in the window on top";
    return false;
  }
  event.window = window;
  return Post(event);
}

bool Driver::Click(int id) {
  Event e;
  e.type = EventType::Click;
  return PostTo(Find(id), e, "control " + std::to_string(id));
}

bool Driver::TypeText(int id, const std::wstring& text) {
  Event e;
  e.type = EventType::TypeText;
  e.text = text;
  return PostTo(Find(id), e, "control " + std::to_string(id));
}

bool Driver::SelectItem(int id, int index, bool toggle) {
  Event e;
  e.type = EventType::SelectItem;
  e.index = index;
  e.toggle = toggle;
  return PostTo(Find(id), e, "control " + std::to_string(id));
}

bool Driver::Check(int id, bool checked) {
  Event e;
  e.type = EventType::Check;
  e.checked = checked;
  return PostTo(Find(id), e, "control " + std::to_string(id));
}

bool Driver::ChangeTab(int index) {
  Event e;
  e.type = EventType::ChangeTab;
  e.index = index;
  const WindowState* top = Latest()->Top();
  return PostTo(top ? top->handle : 0, e, "sheet");
}

bool Driver::ChangeTab(int id, int index) {
  Event e;
  e.type = EventType::ChangeTab;
  e.index = index;
  return PostTo(Find(id), e, "tab control " + std::to_string(id));
}

bool Driver::DropDownClosed(int id, int index) {
  Event e;
  e.type = EventType::DropDownClosed;
  e.index = index;
  return PostTo(Find(id), e, "combo box " + std::to_string(id));
}

bool Driver::SliderMoved(int id, int position) {
  Event e;
  e.type = EventType::SliderMoved;
  e.position = position;
  return PostTo(Find(id), e, "slider " + std::to_string(id));
}

bool Driver::PenDown(int id, int x, int y, bool hold) {
  Event e;
  e.type = EventType::PenDown;
  e.x = x, e.y = y, e.hold = hold;
  return PostTo(Find(id), e, "window " + std::to_string(id));
}

bool Driver::PenUp(int id, int x, int y) {
  Event e;
  e.type = EventType::PenUp;
  e.x = x, e.y = y;
  return PostTo(Find(id), e, "window " + std::to_string(id));
}

bool Driver::Key(int id, int key) {
  Event e;
  e.type = EventType::Key;
  e.key = key;
  return PostTo(Find(id), e, "control " + std::to_string(id));
}

bool Driver::HeaderClick(int id, int column) {
  Event e;
  e.type = EventType::HeaderClick;
  e.index = column;
  return PostTo(Find(id), e, "list " + std::to_string(id));
}

bool Driver::Spin(int id, int delta) {
  Event e;
  e.type = EventType::Spin;
  e.delta = delta;
  return PostTo(Find(id), e, "up-down " + std::to_string(id));
}

bool Driver::Ok() {
  Event e;
  e.type = EventType::Ok;
  const WindowState* top = Latest()->Top();
  return PostTo(top ? top->handle : 0, e, "dialog");
}

bool Driver::Cancel() {
  Event e;
  e.type = EventType::Cancel;
  const WindowState* top = Latest()->Top();
  return PostTo(top ? top->handle : 0, e, "dialog");
}

// Waits for the box first, so a script can call this right after the event that opens it. If none
// appears, both the time-out and the missing window are recorded as failures.
bool Driver::Answer(int button) {
  Event e;
  e.type = EventType::Answer;
  e.button = button;
  auto s = WaitForMessageBox();
  return PostTo(s ? s->messageBox : 0, e, "message box");
}

void RunWithDriver(const std::function<void(Driver&)>& script, const std::function<void()>& body,
                   std::chrono::milliseconds timeout) {
  // Used by both threads, hence atomic. The lambda captures it, `script` and `timeout` by
  // reference, which holds because the thread is joined before this function returns.
  std::atomic<bool> bodyDone{false};
  std::thread driverThread([&] {
    Driver driver(timeout);
    script(driver);
    // Whatever the script left open is closed, so that the body returns. The body gets a
    // moment first: its last window may be closing already.
    auto grace = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!bodyDone && std::chrono::steady_clock::now() < grace)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    auto deadline = std::chrono::steady_clock::now() + timeout;
    bool leftOpen = false;
    // Handles one top window per pass, since closing it may uncover another below. Nothing is
    // posted while the loop is busy.
    while (!bodyDone && std::chrono::steady_clock::now() < deadline) {
      auto s = Loop::Get().Latest();
      if (const WindowState* top = s->Top(); top && !s->busy.on) {
        Event e;
        e.window = top->handle;
        if (const auto* box = StateOf<MessageBoxState>(*top)) {
          e.type = EventType::Answer;
          // Takes the last button: for {IDYES, IDNO} the answer is IDNO. A box that lists none
          // gets IDOK.
          e.button = box->buttons.empty() ? IDOK : box->buttons.back();
          leftOpen = true;
          // Goes straight to the loop without a wait, so a refusal adds no failure and the next
          // pass tries again.
          Loop::Get().PostEvent(e);
        } else if (top->kind == WindowKind::Dialog || top->kind == WindowKind::PropertySheet) {
          e.type = EventType::Cancel;
          leftOpen = true;
          Loop::Get().PostEvent(e);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (leftOpen) ADD_FAILURE() << "the script left a window open; the driver closed it";
  });
  body();
  // Ends both polling loops of the driver thread; it has to come before the join, which would
  // otherwise wait for their deadlines.
  bodyDone = true;
  driverThread.join();
}

}  // namespace ui::testing
