// The options and settings sheets: pages made on first use and kept, and what they
// write into the configuration when the sheet closes.
#include "today/OptionsSheets.h"

#include <gtest/gtest.h>

#include "resources/ResourceIds.h"
#include "today/FileBrowser.h"
#include "today/ItemLayout.h"
#include "today/ItemState.h"
#include "today/LauncherConfig.h"
#include "today/SettingsPages.h"
#include "today/TestDevice.h"
#include "ui/Loop.h"
#include "ui/testing/Driver.h"

namespace {

using Names = std::vector<std::wstring>;
using ui::testing::Driver;

// A fresh configuration and current group for each test; the sheets edit the library's.
class Sheets : public ::testing::Test {
 protected:
  // The item state is reset as well because it holds the current group, which decides the group
  // the settings sheet edits; a test that sets none works on group 0.
  void SetUp() override {
    TheLauncherConfig() = LauncherConfig();
    today::TheItemState() = today::ItemState();
    ui::Loop::Get().AdoptThisThread();
  }
  // The sheet is modal, so its call returns only when the sheet closes. It therefore runs beside
  // the script, and every script must end by closing the sheet with Ok or Cancel. Waiting for the
  // dialog first keeps the script from looking for controls that do not exist yet.
  void Run(bool options, const std::function<void(Driver&)>& script) {
    ui::testing::RunWithDriver(
        [&](Driver& d) {
          ASSERT_TRUE(d.WaitForTop(ui::WindowKind::Dialog, "the sheet"));
          script(d);
        },
        [&] { options ? today::RunOptionsSheet(nullptr) : today::RunSettingsSheet(nullptr); });
    for (HWND page : today::SheetPageWindows()) EXPECT_EQ(page, nullptr);  // gone with the sheet
  }
  static Names Tabs(const Driver& d, int id) { return ui::StateOf<ui::TabState>(d.Control(id))->tabs; }
};

TEST_F(Sheets, OptionsKeepTheirEditsAcrossTabsAndOnCancelAndRaiseTheHeight) {
  Run(true, [](Driver& d) {
    EXPECT_EQ(d.Latest()->Top()->text, L"Options");
    EXPECT_EQ(Tabs(d, 1053),
              (Names{L"About", L"Language", L"Main", L"System", L"Tab", L"Settings icon", L"Help"}));
    EXPECT_EQ(d.Control(IDC_TODAY_ABOUT_TEXT).text, L"Is used only for Today Plugin settings!!!");
    d.ChangeTab(1053, 2);
    EXPECT_EQ(d.Control(1063).text, L"Groups");
    EXPECT_EQ(d.Control(1010).text, L"Tools");
    EXPECT_EQ(d.Control(1017).text, L"Misc");
    ui::WindowState page = *d.Latest()->FindById(1063);
    d.TypeText(1010, L"Field");
    d.Check(1061, false);  // group 7 off
    d.ChangeTab(1053, 3);
    EXPECT_EQ(d.Control(1062).text, L"Ombrel height");
    EXPECT_EQ(d.Control(1013).text, L"100");
    const ui::WindowState upDown = d.Control(1013 + kTodayUpDownOffset);
    EXPECT_EQ(ui::StateOf<ui::UpDownState>(upDown)->min, 40);  // the item's minimum height
    EXPECT_EQ(ui::StateOf<ui::UpDownState>(upDown)->max, 999);
    // The unit follows the number, after its up-down control.
    const ui::WindowState unit = d.Control(1013 + kTodayUnitOffset);
    EXPECT_EQ(unit.text, L"px");
    EXPECT_GE(unit.rect.x, upDown.rect.x + upDown.rect.width);
    EXPECT_EQ(unit.rect.y, d.Control(1062).rect.y);
    d.TypeText(1013, L"12");
    d.Check(1089, true);
    d.ChangeTab(1053, 4);
    d.TypeText(1032, L"");  // an empty box gives 0
    d.Check(1057, true);
    d.ChangeTab(1053, 6);  // Help has no page: none shows
    EXPECT_EQ(d.Find(1032), 0u);
    EXPECT_EQ(d.Find(1063), 0u);
    d.ChangeTab(1053, 2);  // the same page again, with the edit made before
    EXPECT_EQ(d.Latest()->FindById(1063)->handle, page.handle);
    EXPECT_EQ(d.Control(1010).text, L"Field");
    d.Cancel();
  });
  const LauncherConfig& c = TheLauncherConfig();
  EXPECT_EQ(c.Groups[1].Name, L"Field");
  EXPECT_EQ(c.Groups[7].Enabled, 0);
  EXPECT_EQ(c.Groups[0].Enabled, 1);
  EXPECT_EQ(c.MenuAtBottom, 1);
  EXPECT_EQ(c.TabWidth, 0);
  EXPECT_EQ(c.TabBorder3d, 1);
  LauncherConfig copy = c;
  EXPECT_EQ(c.ItemHeight, today::MinimumItemHeight(copy));  // 12 raised to the minimum
  EXPECT_EQ(c.ItemHeight, 40);
  EXPECT_EQ(c.SettingsShortcut, L"");  // the Settings icon page was never opened
}

TEST_F(Sheets, SettingsEditTheCurrentGroupOnlyAndKeepTheIconSizeInRange) {
  today::TheItemState().currentGroup = 1;
  struct Case {
    const wchar_t* typed;
    int size;
  } cases[] = {{L"4", 16}, {L"100", 72}, {L"8", 8}, {L"72", 72}, {L"", 16}};
  for (const Case& c : cases) {
    Run(false, [&](Driver& d) {
      EXPECT_EQ(d.Latest()->Top()->text, L"Settings");
      EXPECT_EQ(d.Control(IDC_TODAY_SETTINGS_HEADER).text, L"Tab: Tools");
      EXPECT_EQ(Tabs(d, 1094), (Names{L"Icon", L"Margins", L"Skin", L"Skin2", L"Import"}));
      EXPECT_EQ(d.Control(1072).text, L"Icon size");
      d.TypeText(1052, c.typed);
      d.Ok();
    });
    EXPECT_EQ(TheLauncherConfig().Groups[1].IconSize, c.size) << platform::WideToUtf8(c.typed);
  }
  Run(false, [](Driver& d) {
    d.ChangeTab(1094, 1);
    EXPECT_EQ(d.Control(1065).text, L"Horizontal");
    const ui::WindowState horizontal = d.Control(1014 + kTodayUpDownOffset);
    EXPECT_EQ(ui::StateOf<ui::UpDownState>(horizontal)->max, 240);  // the width of the item
    d.TypeText(1014, L"5");
    d.TypeText(1019, L"7");
    d.Cancel();
  });
  const LauncherConfig& c = TheLauncherConfig();
  EXPECT_EQ(c.Groups[1].HMargin, 5);
  EXPECT_EQ(c.Groups[1].WinBottomMargin, 7);
  for (int g : {0, 2, 7}) {
    EXPECT_EQ(c.Groups[size_t(g)].HMargin, 1) << g;
    EXPECT_EQ(c.Groups[size_t(g)].WinBottomMargin, 1) << g;
    EXPECT_EQ(c.Groups[size_t(g)].IconSize, 16) << g;
  }
}

TEST_F(Sheets, BrowseButtonsFillTheirBoxes) {
  today::TestDevice device;
  device.File(L"\\My Documents\\bg.bmp", 10);
  // The file browser opens in this folder, so the file made above is the first entry of its list.
  today::BrowserCurrentFolder() = L"\\My Documents";
  Run(false, [](Driver& d) {
    d.ChangeTab(1094, 2);
    d.Click(1007);
    // Asserted, because without the browser the next steps would act on the sheet's own controls.
    ASSERT_TRUE(
        d.WaitFor([](const ui::Snapshot& s) { return s.Top()->text == L"Select file"; }, "the browser"));
    // Choosing the file closes the browser by itself; no Ok is needed before the sheet is on top
    // again.
    d.SelectItem(1000, 0);
    d.WaitFor([](const ui::Snapshot& s) { return s.Top()->text == L"Settings"; }, "the sheet again");
    EXPECT_EQ(d.Control(1006).text, L"\\My Documents\\bg.bmp");
    d.Check(1004, true);
    d.ChangeTab(1094, 4);
    EXPECT_EQ(d.Control(1030).text, L"\\Windows\\Start Menu");
    d.Click(1106);  // the folder browser
    d.WaitFor([](const ui::Snapshot& s) { return s.Top()->text == L"Select folder"; }, "the folder browser");
    // This click has to take the browser up to the root, since the box is expected to hold "\"
    // after Ok.
    d.Click(1005);
    d.Ok();
    d.WaitFor([](const ui::Snapshot& s) { return s.Top()->text == L"Settings"; }, "the sheet again");
    EXPECT_EQ(d.Control(1030).text, L"\\");
    d.Ok();
  });
  // Group 0 is the current group after SetUp, so the paths and the stretch flag end up there.
  EXPECT_EQ(TheLauncherConfig().Groups[0].BackBmpFile, L"\\My Documents\\bg.bmp");
  EXPECT_EQ(TheLauncherConfig().Groups[0].StretchBackBmp, 1);
  EXPECT_EQ(TheLauncherConfig().Groups[0].ImportPath, L"\\");
}

}  // namespace
