// The item window under the user-interface loop, as the Today screen hosts it: the
// initialisation entry, the refresh query, timer 2, painting through the screen's
// colour and watermark, taps that start entries and the name bubble.
#include "today/ItemWindow.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/DeviceFileSystem.h"
#include "platform/Registry.h"
#include "platform/TestFolder.h"
#include "today/ItemResources.h"
#include "today/ItemState.h"
#include "today/ItemTestSupport.h"
#include "today/LauncherConfigStore.h"
#include "today/TodayItemExports.h"
#include "ui/Loop.h"
#include "ui/testing/Driver.h"

namespace {

using ui::testing::Driver;
using ui::testing::RunWithDriver;

constexpr COLORREF kScreenText = RGB(0, 0, 200);
constexpr gfx::Color kWatermark = gfx::Rgb(250, 250, 210);

// Set on the user-interface thread when the item paints with its icons loaded, for the
// driver's thread to read.
std::atomic<bool> paintedWithIcons{false};

// Plays the Today screen as the item's parent. The item asks for its watermark during a paint, so
// that request is also the moment to note whether the icons were already loaded.
LRESULT ScreenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TODAYM_GETCOLOR) return wParam == TODAYCOLOR_TEXT ? LRESULT(kScreenText) : 0;
  if (message == TODAYM_DRAWWATERMARK) {
    if (today::TheItemResources().iconsLoaded) paintedWithIcons = true;
    auto* info = reinterpret_cast<TODAYDRAWWATERMARKINFO*>(lParam);
    info->hdc->FillSolidRect(info->rc, gfx::ToColorRef(kWatermark));
    return 1;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// Gives each test its own device folder and registry file, a 240 x 320 parent window and a starter
// that records instead of launching. The configuration and item state are shared by the whole
// process, so TearDown has to put them back.
class ItemWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag is global and may still be set from an earlier test.
    paintedWithIcons = false;
    platform::SetDeviceRoot(folder_.Path() / "device");
    platform::SetHiveFile(platform::Hive::CurrentUser, (folder_.Path() / "user.reg").string());
    std::filesystem::create_directories(folder_.Path() / "device" / "Windows");
    WNDCLASS wc;
    wc.lpfnWndProc = ScreenProc;
    wc.lpszClassName = L"cTestTodayScreen";
    RegisterClass(&wc);
    screen_ = CreateWindowEx(0, L"cTestTodayScreen", L"Today", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                             nullptr, nullptr, nullptr);
    today::SetEntryStarter([this](const std::wstring& file, const std::wstring& args) {
      started_.push_back(file + L"|" + args);
    });
  }
  void TearDown() override {
    // Destroying the parent also destroys an item window that a failed test left behind, while the
    // device folder and registry file are still in place.
    DestroyWindow(screen_);
    // Drops the lambda, which captures this fixture and must not outlive it.
    today::SetEntryStarter({});
    platform::SetDeviceRoot({});
    platform::SetHiveFile(platform::Hive::CurrentUser, "");
    TheLauncherConfig() = LauncherConfig();
    today::TheItemState() = today::ItemState();
  }
  // The configuration goes through the file because creating the item window loads it from there,
  // over whatever TheLauncherConfig() holds.
  void Save(const LauncherConfig& config) { ASSERT_TRUE(WriteConfigFile(config)); }

  platform::TestFolder folder_;
  HWND screen_ = nullptr;
  std::vector<std::wstring> started_;
};

TEST_F(ItemWindowTest, InitializationMakesTheWindowAndTheRefreshSizesIt) {
  LauncherConfig config = today::testing::ConfigWithItems({3, 1});
  config.ItemHeight = 30;
  // A delay of 0 makes the icon timer due at once, so the driver below need not wait the default
  // 1000 ms.
  config.IconDelay = 0;
  // With group 0 disabled, the first enabled group is 1, which holds a single item.
  config.Groups[0].Enabled = 0;
  Save(config);

  TODAYLISTITEM disabled;
  disabled.fEnabled = FALSE;
  // A disabled item is turned away before the configuration is loaded or the class registered.
  EXPECT_EQ(InitializeCustomItem(&disabled, screen_), nullptr);

  TODAYLISTITEM item;
  HWND window = InitializeCustomItem(&item, screen_);
  ASSERT_TRUE(window);
  EXPECT_EQ(GetParent(window), screen_);
  EXPECT_EQ(GetWindowTextString(window), L"Ombrel");
  RECT r;
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right - r.left, 0);
  EXPECT_EQ(TheLauncherConfig().Groups[1].Items.size(), 1u) << "the configuration is loaded";
  EXPECT_EQ(today::TheItemState().currentGroup, 1) << "the first enabled group";

  EXPECT_EQ(SendMessage(window, WM_TODAYCUSTOM_CLEARCACHE, 0, 0), 0);
  EXPECT_EQ(SendMessage(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, 0, LPARAM(&item)), 1);
  EXPECT_EQ(item.cyp, 40u) << "raised to one row";
  // The first query used up the pending refresh that creation had set, so an immediate second one
  // has nothing to report.
  EXPECT_EQ(SendMessage(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, 0, LPARAM(&item)), 0);
  EXPECT_EQ(SendMessage(window, WM_ERASEBKGND, 0, 0), 1);
  // Until it is given a size the window draws nothing, and the wait below would not end.
  MoveWindow(window, 0, 30, 240, LONG(item.cyp), TRUE);

  // The first function runs on the driver's thread and looks at snapshots; the second runs the
  // user-interface loop until the driver posts quit.
  RunWithDriver(
      [&](Driver& d) {
        auto s = d.WaitFor(
            [&](const ui::Snapshot& x) {
              const ui::WindowState* w = x.Find(NumberFromHandle(window));
              // A surface alone is not enough: the item may paint before timer 2 has fired, and
              // then again once the icons are in.
              return w && w->surface && paintedWithIcons;
            },
            "timer 2 loaded the icons");
        ASSERT_TRUE(s);
        const ui::WindowState* w = s->Find(NumberFromHandle(window));
        EXPECT_EQ(w->className, "cOmbrelWndClass");
        EXPECT_EQ(w->surface->pixels->At(120, 30), kWatermark) << "the screen's watermark behind the item";
        ui::Loop::Get().PostQuit(0);
      },
      [] { ui::Loop::Get().RunUntilQuit(); });

  DestroyWindow(window);
  EXPECT_TRUE(TheLauncherConfig().Groups[1].Items.empty()) << "destroying releases the items";

  // Made anew, as the Today screen does after the options were saved: the group shown
  // is still the one that was being edited, unless it is no longer enabled.
  today::TheItemState().currentGroup = 3;
  // The item state outlives the window, so the group set above is there when WM_CREATE checks it.
  // Group 3 has no items but is enabled by default, and that is enough to keep it.
  window = InitializeCustomItem(&item, screen_);
  EXPECT_EQ(today::TheItemState().currentGroup, 3);
  DestroyWindow(window);
  // Now groups 0 and 3 are both disabled, so the choice falls back to group 1.
  config.Groups[3].Enabled = 0;
  Save(config);
  window = InitializeCustomItem(&item, screen_);
  EXPECT_EQ(today::TheItemState().currentGroup, 1);
  DestroyWindow(window);
}

TEST_F(ItemWindowTest, TapsStartEntriesAndAHoldShowsTheName) {
  LauncherConfig config = today::testing::ConfigWithItems({2});
  // The second item gets a name and arguments of its own, so that a hit on the first cell could
  // not pass for it.
  config.Groups[0].Items[1].Name = L"Field notes";
  config.Groups[0].Items[1].CommandLine = L"--new";
  Save(config);
  TODAYLISTITEM item;
  HWND window = InitializeCustomItem(&item, screen_);
  ASSERT_TRUE(window);
  SendMessage(window, WM_TODAYCUSTOM_QUERYREFRESHCACHE, 0, LPARAM(&item));
  MoveWindow(window, 0, 40, 240, 100, TRUE);
  // Builds a pen event in window coordinates; `hold` makes the pen-down count as a tap-and-hold.
  const auto pen = [&](ui::EventType type, int x, int y, bool hold = false) {
    ui::Event e;
    e.type = type;
    e.window = NumberFromHandle(window);
    e.x = x, e.y = y, e.hold = hold;
    return e;
  };
  RunWithDriver(
      [&](Driver& d) {
        // Hit testing uses the geometry of the last paint, so no pen event may be posted before
        // the first one.
        d.WaitFor(
            [&](const ui::Snapshot& x) {
              const ui::WindowState* item = x.Find(NumberFromHandle(window));
              return item && item->surface.has_value();
            },
            "painted");
        d.Post(pen(ui::EventType::PenDown, 25, 30));  // second cell: (19, 21)-(37, 39)
        d.Post(pen(ui::EventType::PenUp, 25, 30));
        // The same spot again, now held: this shows the bubble and marks the gesture as handled,
        // so the pen-up that follows starts nothing.
        d.Post(pen(ui::EventType::PenDown, 25, 30, true));
        auto s = d.WaitFor(
            [](const ui::Snapshot& x) {
              // The bubble window is created along with the item and stays hidden, so it has to be
              // visible as well as non-activating to count.
              return std::any_of(x.stack.begin(), x.stack.end(),
                                 [](const ui::WindowState& w) { return w.visible && w.noActivate; });
            },
            "the bubble");
        ASSERT_TRUE(s);
        for (const ui::WindowState& w : s->stack)
          if (w.noActivate) {
            EXPECT_EQ(w.rect.x, 0) << "left of the pen, clamped at the screen's edge";
            // The item's top is at 40 and the pen at 30 inside it, which gives screen y 70; the
            // bubble's bottom edge is then at 60.
            EXPECT_EQ(w.rect.y + w.rect.height, 70 - 10) << "10 pixels above the pen (screen y 70)";
            EXPECT_GT(w.rect.width, 6);
            EXPECT_EQ(w.text, L"Field notes");
          }
        d.Post(pen(ui::EventType::PenUp, 25, 30));
        // Waiting for the bubble to go proves that the last pen-up was handled before the loop
        // quits, so the check of started_ below covers it too.
        d.WaitFor(
            [](const ui::Snapshot& x) {
              return std::none_of(x.stack.begin(), x.stack.end(),
                                  [](const ui::WindowState& w) { return w.visible && w.noActivate; });
            },
            "the bubble hidden");
        ui::Loop::Get().PostQuit(0);
      },
      [] { ui::Loop::Get().RunUntilQuit(); });
  EXPECT_EQ(started_, (std::vector<std::wstring>{L"/bin/item-0-1|--new"})) << "the hold started nothing";
  DestroyWindow(window);
}

}  // namespace
