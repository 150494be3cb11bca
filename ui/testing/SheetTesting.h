#pragma once
// What tests of a property sheet or dialog share: the sheet run modally on the test's
// thread (the user-interface thread) with a driver script on another; readers that find
// the visible page and a control of it in the driver's snapshot; the page's timer ticked
// by hand; the receiver calls without the device-type reads; and a settings hive of the
// test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "platform/Registry.h"
#include "platform/TestFolder.h"
#include "ui/Loop.h"
#include "ui/Snapshot.h"
#include "ui/testing/Driver.h"
#include "ui/testing/FakeReceiver.h"
#include "win32/Messages.h"
#include "win32/Styles.h"

namespace ui::testing {

// Runs sheet.DoModal() here while `script` drives it; returns what DoModal returned.
template <class Sheet>
INT_PTR RunSheet(Sheet& sheet, const std::function<void(Driver&)>& script) {
  ui::Loop::Get().AdoptThisThread();
  INT_PTR result = 0;
  RunWithDriver(script, [&] { result = sheet.DoModal(); });
  return result;
}

// The page shown in the sheet on top.
inline const ui::WindowState* VisiblePage(const ui::Snapshot& s) {
  const ui::WindowState* top = s.Top();
  if (!top) return nullptr;
  for (const ui::WindowState& child : top->children)
    if (child.kind == ui::WindowKind::PropertyPage && child.visible) return &child;
  return nullptr;
}

// The window in `w` (or `w` itself) with that control id, shown or hidden.
inline const ui::WindowState* FindAny(const ui::WindowState& w, int id) {
  if (w.id == id && w.handle != 0) return &w;
  for (const ui::WindowState& child : w.children)
    if (const ui::WindowState* found = FindAny(child, id)) return found;
  return nullptr;
}

// A control of the visible page, shown or hidden (kind Static, handle 0, when none).
inline ui::WindowState PageControl(Driver& d, int id) {
  auto s = d.Latest();
  const ui::WindowState* page = VisiblePage(*s);
  const ui::WindowState* found = page ? FindAny(*page, id) : nullptr;
  return found ? *found : ui::WindowState{};
}

inline ui::ComboState Combo(Driver& d, int id) {
  ui::WindowState w = PageControl(d, id);
  const auto* combo = ui::StateOf<ui::ComboState>(w);
  EXPECT_NE(combo, nullptr) << "combo box " << id;
  return combo ? *combo : ui::ComboState{};
}

inline bool Checked(Driver& d, int id) {
  ui::WindowState w = PageControl(d, id);
  const auto* button = ui::StateOf<ui::ButtonState>(w);
  EXPECT_NE(button, nullptr) << "button " << id;
  return button && button->check == BST_CHECKED;
}

// The ids among `ids` that the visible page shows.
inline std::vector<int> ShownOf(Driver& d, std::initializer_list<int> ids) {
  std::vector<int> shown;
  for (int id : ids)
    if (PageControl(d, id).visible && PageControl(d, id).handle != 0) shown.push_back(id);
  return shown;
}

// What the page asked and sent, without the device-type reads.
inline std::vector<std::string> ReceiverCalls(const FakeReceiver& fake) {
  std::vector<std::string> calls;
  for (const std::string& call : fake.Calls())
    // Neither sends anything: they read what the receiver object already holds.
    if (call != "GetDeviceType()" && call != "GetLinkFailure()") calls.push_back(call);
  return calls;
}

// Runs the visible page's refresh timer once now, as its one-second tick does, and
// returns once the loop has handled it: the tab event posted after it (choosing the
// page already shown, which changes nothing) is taken only after the tick.
inline void TickVisiblePage(Driver& d) {
  auto before = d.Latest();
  const ui::WindowState* top = before->Top();
  const ui::WindowState* page = VisiblePage(*before);
  ASSERT_NE(page, nullptr);
  const auto* sheet = ui::StateOf<ui::SheetState>(*top);
  ASSERT_NE(sheet, nullptr);
  ui::Loop::Get().PostWindowMessage(HandleFromNumber(page->handle), WM_TIMER, 1, 0);
  d.ChangeTab(sheet->active);
}

// Waits (at most 5 s) until the receiver has seen `count` calls of the operation. Snapshot
// predicates must not read the loop's state themselves, so this polls.
inline bool WaitForCalls(FakeReceiver& fake, const std::string& operation, int count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (fake.Count(operation) < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The user settings hive in a folder of the test, restored afterwards.
class OwnSettings {
 public:
  OwnSettings() { platform::SetHiveFile(platform::Hive::CurrentUser, (folder_ / "user.reg").string()); }
  ~OwnSettings() { platform::SetHiveFile(platform::Hive::CurrentUser, ""); }
  OwnSettings(const OwnSettings&) = delete;
  OwnSettings& operator=(const OwnSettings&) = delete;

 private:
  platform::TestFolder folder_;
};

}  // namespace ui::testing
