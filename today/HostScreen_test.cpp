// The Today screen of ombrel-today with the item linked in: the item's place and height,
// the refresh after the settings change 0xF2, the screen's colour and watermark, and the
// modal options dialog from "Settings".
#include "today/HostScreen.h"

#include <gtest/gtest.h>

#include "platform/DeviceFileSystem.h"
#include "platform/Registry.h"
#include "platform/TestFolder.h"
#include "today/ItemState.h"
#include "today/LauncherConfigStore.h"
#include "today/TodayItemExports.h"

namespace {

using today::host::TodayScreen;

// Gives each test its own device root and user registry file in a temporary folder, so neither
// settings nor files come from the real user.
class HostScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetDeviceRoot(folder_.Path() / "device");
    platform::SetHiveFile(platform::Hive::CurrentUser, (folder_.Path() / "user.reg").string());
  }
  void TearDown() override {
    platform::SetDeviceRoot({});
    platform::SetHiveFile(platform::Hive::CurrentUser, "");
    // The configuration and item state are shared by the whole process; they go back to defaults
    // so that one test's height does not reach the next.
    TheLauncherConfig() = LauncherConfig();
    today::TheItemState() = today::ItemState();
  }
  int ItemHeight(const TodayScreen& s) {
    RECT r;
    GetClientRect(s.Item(), &r);
    return r.bottom;
  }
  platform::TestFolder folder_;
};

int optionsOpened = 0;
// Stands in for the item's options dialog: it counts its opening, saves a new height and closes at
// once, so the modal call returns without a user.
INT_PTR FakeOptions(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  ++optionsOpened;
  TheLauncherConfig().ItemHeight = 170;  // as if saved: the screen loads the item anew
  WriteConfigFile(TheLauncherConfig());
  EndDialog(dialog, 1);
  return TRUE;
}

TEST_F(HostScreenTest, HostsTheItemAtTheHeightItReports) {
  today::host::ScreenLook look;
  look.textColor = RGB(10, 20, 30);
  // One flat colour, so any pixel copied from the watermark can be recognised wherever it came
  // from.
  look.watermark = gfx::Bitmap(240, 294, gfx::Rgb(1, 2, 3));
  // The item is linked into the test, so its entry point is passed directly and there is no
  // library instance.
  TodayScreen screen({InitializeCustomItem, nullptr, nullptr}, look);
  ASSERT_TRUE(screen.Create());
  ASSERT_TRUE(screen.Item());
  EXPECT_EQ(GetParent(screen.Item()), screen.Window());
  // The height the item reports with the default configuration.
  EXPECT_EQ(ItemHeight(screen), 100);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(screen.Window(), today::host::kSettingsButtonId)))
      << "no options dialog: Settings is disabled";
  EXPECT_EQ(COLORREF(SendMessage(screen.Window(), TODAYM_GETCOLOR, TODAYCOLOR_TEXT, 0)), RGB(10, 20, 30));

  // Starts white, so finding the watermark's colour at (3, 3) proves that the last pixel of the 4
  // by 4 rectangle was written.
  gfx::Bitmap target(4, 4, gfx::Rgb(255, 255, 255));
  CDC dc(target);
  TODAYDRAWWATERMARKINFO info;
  info.hdc = &dc;
  info.rc = RECT{0, 0, 4, 4};
  info.hwnd = screen.Item();
  SendMessage(screen.Window(), TODAYM_DRAWWATERMARK, 0, LPARAM(&info));
  EXPECT_EQ(target.At(3, 3), gfx::Rgb(1, 2, 3));

  TheLauncherConfig().ItemHeight = 150;
  today::TheItemState().refreshPending = true;
  // Parameter 0 is not the reload code, so the item keeps its 100 pixels although a new height is
  // waiting; the next message carries the code and brings 150.
  SendMessage(screen.Window(), WM_WININICHANGE, 0, 0);
  EXPECT_EQ(ItemHeight(screen), 100) << "another settings change";
  SendMessage(screen.Window(), WM_WININICHANGE, SETTINGCHANGE_TODAY_RELOAD, 0);
  EXPECT_EQ(ItemHeight(screen), 150);
}

TEST_F(HostScreenTest, SettingsRunsTheOptionsModallyAndLoadsTheItemAnew) {
  optionsOpened = 0;
  TodayScreen screen({InitializeCustomItem, FakeOptions, nullptr}, {});
  ASSERT_TRUE(screen.Create());
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(screen.Window(), today::host::kSettingsButtonId)));
  const HWND before = screen.Item();
  // Sends what a tap on the button sends. The dialog runs inside this call, so the item has
  // already been replaced when it returns.
  SendMessage(screen.Window(), WM_COMMAND, MAKEWPARAM(today::host::kSettingsButtonId, BN_CLICKED), 0);
  EXPECT_EQ(optionsOpened, 1);
  // The old window must be gone, not just hidden behind the new one.
  EXPECT_FALSE(IsWindow(before));
  ASSERT_TRUE(screen.Item());
  EXPECT_EQ(ItemHeight(screen), 170);
}

}  // namespace
