#pragma once
// The test driver: drives dialogs through the same events a front-end posts and reads the
// same snapshots. It runs on a thread of its own while the user-interface thread runs the
// dialog under test (RunWithDriver). Controls are found by their control id in the window
// on top; every call waits (boundedly) until the loop has taken the event.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ui/Event.h"
#include "ui/Snapshot.h"

namespace ui::testing {

class Driver {
 public:
  explicit Driver(std::chrono::milliseconds timeout = std::chrono::seconds(5)) : timeout_(timeout) {}

  std::shared_ptr<const Snapshot> Latest() const;
  // The first snapshot in which accept holds; nullptr (and a test failure naming `what`)
  // after the time-out.
  std::shared_ptr<const Snapshot> WaitFor(const std::function<bool(const Snapshot&)>& accept,
                                          const std::string& what);
  // Waits for a window of that kind on top (a dialog, a sheet, a message box).
  const WindowState* WaitForTop(WindowKind kind, const std::string& what);
  std::shared_ptr<const Snapshot> WaitForMessageBox(const std::wstring& text = L"");

  // The visible window with control id `id` inside the window on top (0 when none).
  uint32_t Find(int id) const;
  // A copy of the state of control `id` in the latest snapshot (kind Static, empty, when none).
  WindowState Control(int id) const;

  // An event of `type` for the visible control `id` of the window on top.
  Event For(EventType type, int id) const;
  // Posts without waiting (for a handler that will block the loop); the answer says
  // whether the event was accepted.
  PostResult PostWithoutWaiting(const Event& event) const;

  // Posts and waits until the loop has taken the event and waits for input again; false
  // (and a test failure) when the event was refused or not taken in time.
  bool Post(const Event& event);
  bool Click(int id);
  bool TypeText(int id, const std::wstring& text);
  bool SelectItem(int id, int index, bool toggle = false);
  bool Check(int id, bool checked);
  bool ChangeTab(int index);          // the property sheet on top
  bool ChangeTab(int id, int index);  // a tab control
  bool DropDownClosed(int id, int index = -1);
  bool SliderMoved(int id, int position);
  bool PenDown(int id, int x, int y, bool hold = false);
  bool PenUp(int id, int x, int y);
  bool Key(int id, int key);
  bool HeaderClick(int id, int column);
  bool Spin(int id, int delta);
  bool Ok();  // the dialog or sheet on top
  bool Cancel();
  bool Answer(int button);  // the message box on top

  std::chrono::milliseconds Timeout() const { return timeout_; }

 private:
  bool PostTo(uint32_t window, Event event, const std::string& what);
  std::chrono::milliseconds timeout_;
};

// Runs `script` with a driver on its own thread while the calling (user-interface) thread
// runs `body`. When the script is done and `body` has not returned, the driver closes what
// is still open (answers message boxes, cancels dialogs) and fails the test, so that a
// broken script never hangs the run.
void RunWithDriver(const std::function<void(Driver&)>& script, const std::function<void()>& body,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace ui::testing
