#pragma once
// Helpers of the setup page tests: a sheet run on the test's thread with a driver script
// on another (ui/testing/SheetTesting.h), readers of the visible page's controls,
// the receiver calls without the device-type reads, and a settings hive of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/TestFolder.h"
#include "ui/Snapshot.h"
#include "ui/testing/Driver.h"
#include "ui/testing/FakeReceiver.h"
#include "ui/testing/SheetTesting.h"

namespace setup::testing {

using ui::testing::Driver;
using ui::testing::FakeReceiver;
using ui::testing::FindAny;
using ui::testing::RunSheet;
using ui::testing::VisiblePage;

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
    if (call != "GetDeviceType()") calls.push_back(call);
  return calls;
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

}  // namespace setup::testing
