// The options dialog driven as a user drives it: the list, its buttons, the group tabs,
// the entry and icon dialogs, the import and what Done saves.
#include "today/ProgramListDialog.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/Registry.h"
#include "resources/ResourceIds.h"
#include "today/FileBrowser.h"
#include "today/ItemState.h"
#include "today/LauncherConfigStore.h"
#include "today/TestDevice.h"
#include "today/TestIconFiles.h"
#include "today/TodayItemExports.h"
#include "ui/Loop.h"
#include "ui/testing/Driver.h"

namespace {

using Names = std::vector<std::wstring>;
using today::ListColumn;
using ui::testing::Driver;

// Control numbers are unique only within one dialog: 1003 is the Edit button here and the name
// field in the entry dialog, so a script has to wait for the right dialog before using them.
constexpr int kList = 1000, kTabs = 1049;
constexpr int kAdd = 1002, kEdit = 1003, kDelete = 1004, kUp = 1005, kDown = 1006, kCut = 1009, kCopy = 1010,
              kPaste = 1011, kSelectAll = 1036, kSelectMultiple = 1048, kSettings = 1099, kOptions = 1008;
constexpr int kEditName = 1003, kEditPath = 1004, kEditCommand = 1005, kEditBrowse = 1012, kChangeIcon = 1099;

// An entry whose path follows from its name: "B" gives \Windows\B.exe, with no command line, no
// icon path and icon number 0.
LauncherItem Program(const std::wstring& name) {
  return {name, L"\\Windows\\" + name + L".exe", L"", L"", 0, 0};
}

// Each test starts with five programs, A to E, in group 0 and one, T, in group 1, stored in a
// registry file of its own. Tests compare what Saved() reads back with what TheLauncherConfig()
// holds in memory.
class ProgramList : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetHiveFile(platform::Hive::CurrentUser, (hive_ / "user.reg").string());
    // These objects are global to the process, so they are reset, or a test would start with the
    // groups and the current tab the previous one left.
    TheLauncherConfig() = LauncherConfig();
    today::TheItemState() = today::ItemState();
    today::BrowserCurrentFolder() = L"";
    ui::Loop::Get().AdoptThisThread();
    LauncherConfig stored;
    stored.Groups[0].Items = {Program(L"A"), Program(L"B"), Program(L"C"), Program(L"D"), Program(L"E")};
    stored.Groups[1].Items = {Program(L"T")};
    // Must follow SetHiveFile, so that it writes to this test's own file. Only the stored copy is
    // filled; the dialog has to load it when it opens.
    ASSERT_TRUE(WriteConfigFile(stored));
  }
  void TearDown() override { platform::SetHiveFile(platform::Hive::CurrentUser, ""); }

  // Runs the dialog modally, as the Today screen's settings do; its result.
  INT_PTR Run(const std::function<void(Driver&)>& script) {
    // The dialog ends with 1 on Done and on Cancel alike, so a result of 0 means DialogBoxParam
    // did not get that far, and tests tell the two apart by what was saved.
    INT_PTR result = 0;
    ui::testing::RunWithDriver(
        [&](Driver& d) {
          ASSERT_TRUE(d.WaitForTop(ui::WindowKind::Dialog, "the options dialog"));
          script(d);
        },
        [&] {
          result = DialogBoxParam(nullptr, IDD_TODAY_PROGRAM_LIST, nullptr, CustomItemOptionsDlgProc, 0);
        });
    return result;
  }
  // Reads the stored configuration afresh, so changes that exist only in memory do not show.
  static LauncherConfig Saved() {
    LauncherConfig saved;
    EXPECT_TRUE(ReadConfigFile(saved));
    return saved;
  }
  static Names NamesOf(const LauncherGroup& group) {
    Names names;
    for (const LauncherItem& item : group.Items) names.push_back(item.Name);
    return names;
  }
  static void WaitForTitle(Driver& d, const std::wstring& title) {
    d.WaitFor([&](const ui::Snapshot& s) { return s.Top() && s.Top()->text == title; },
              platform::WideToUtf8(title));
  }

  // Both are built before SetUp and outlive TearDown, so the registry file's folder is there for
  // the whole test.
  today::TestDevice device_;
  platform::TestFolder hive_;
};

// Follows rows B and D from group 0 to group 1. The cut alone removes nothing: the rows leave
// their group only when the paste succeeds.
TEST_F(ProgramList, CutRowsGoToAnotherGroupAndDoneSavesEverything) {
  EXPECT_EQ(Run([](Driver& d) {
              EXPECT_EQ(d.Latest()->Top()->text, L"Options");
              EXPECT_TRUE(ui::StateOf<ui::DialogState>(*d.Latest()->Top())->fullScreen);
              const ui::WindowState list = d.Control(kList);
              const auto* rows = ui::StateOf<ui::ListViewState>(list);
              ASSERT_EQ(rows->columns.size(), 5u);
              EXPECT_EQ(rows->columns[0].title, L"Name");
              EXPECT_EQ(rows->columns[0].width, 150);
              EXPECT_EQ(rows->columns[3].title, L"Icon path");
              EXPECT_EQ(rows->columns[4].title, L"Icon handle");
              EXPECT_EQ(rows->columns[4].width, 100);
              EXPECT_NE(rows->smallImages, 0u);
              EXPECT_EQ(ui::StateOf<ui::TabState>(d.Control(kTabs))->tabs,
                        (Names{L"Main", L"Tools", L"Comm", L"Web", L"Utilities", L"Work", L"Nav", L"Misc"}));
              EXPECT_EQ(ListColumn(d, kList), (Names{L"A", L"B", L"C", L"D", L"E"}));
              EXPECT_EQ(ListColumn(d, kList, 4), (Names{L"0", L"0", L"0", L"0", L"0"}));

              d.SelectItem(kList, 1);
              // The last argument adds to the selection, so rows 1 and 3 (B and D) are both
              // selected.
              d.SelectItem(kList, 3, true);
              d.Click(kCut);
              d.Click(kPaste);  // not into the group they were cut from
              EXPECT_EQ(ListColumn(d, kList), (Names{L"A", L"B", L"C", L"D", L"E"}));
              // The remembered rows survive a tab change, which stores and refills the list but
              // leaves the clipboard alone.
              d.ChangeTab(kTabs, 1);
              EXPECT_EQ(ListColumn(d, kList), Names{L"T"});
              d.Click(kPaste);
              EXPECT_EQ(ListColumn(d, kList), (Names{L"T", L"B", L"D"}));
              d.Click(kPaste);  // the clipboard is empty after a paste
              EXPECT_EQ(ListColumn(d, kList), (Names{L"T", L"B", L"D"}));
              // The paste took the rows out of group 0 while group 1 was on show; going back
              // proves that the removal was stored and not just displayed.
              d.ChangeTab(kTabs, 0);
              EXPECT_EQ(ListColumn(d, kList), (Names{L"A", L"C", L"E"}));
              d.Ok();
            }),
            1);
  LauncherConfig saved = Saved();
  EXPECT_EQ(NamesOf(saved.Groups[0]), (Names{L"A", L"C", L"E"}));
  EXPECT_EQ(NamesOf(saved.Groups[1]), (Names{L"T", L"B", L"D"}));
  EXPECT_EQ(saved.Groups[1].Items[1].FileName, L"\\Windows\\B.exe");
  // D stood at row 3 of its old group and now carries 2, its place in the new one.
  EXPECT_EQ(TheLauncherConfig().Groups[1].Items[2].Index, 2);
}

// Row changes within one group. The list grows from five rows to seven by a paste and shrinks back
// to five, while the stored file keeps its first five in their first order.
TEST_F(ProgramList, CopyMoveDeleteAndCancelWritingNothing) {
  EXPECT_EQ(Run([](Driver& d) {
              d.Check(kSelectMultiple, true);  // taps add to the selection
              d.SelectItem(kList, 0);
              // Passes no flag for adding: it is the checked box, through the simulated Control
              // key, that keeps row 0 selected as well.
              d.SelectItem(kList, 4);
              d.Check(kSelectMultiple, false);
              d.Click(kCopy);
              d.Click(kPaste);  // copies may go into their own group
              EXPECT_EQ(ListColumn(d, kList), (Names{L"A", L"B", L"C", L"D", L"E", L"A", L"E"}));

              d.SelectItem(kList, 0);
              // Row 0 with step -1 gives target -1, which is refused.
              d.Click(kUp);  // the first row cannot go up
              EXPECT_EQ(ListColumn(d, kList)[0], L"A");
              d.SelectItem(kList, 6);
              // Row 6 with step +1 gives 7, which equals the row count and is refused as well.
              d.Click(kDown);  // nor the last down
              EXPECT_EQ(ListColumn(d, kList)[6], L"E");
              d.SelectItem(kList, 2);
              // C goes from row 2 to row 1.
              d.Click(kUp);
              EXPECT_EQ(ListColumn(d, kList), (Names{L"A", L"C", L"B", L"D", L"E", L"A", L"E"}));
              const ui::WindowState list = d.Control(kList);
              EXPECT_TRUE(ui::StateOf<ui::ListViewState>(list)->items[1].selected);  // the moved row
              // No new selection is needed because the moved row stays selected: the two clicks
              // take C from row 1 to 2 and then to 3.
              d.Click(kDown);
              d.Click(kDown);
              EXPECT_EQ(ListColumn(d, kList), (Names{L"A", L"B", L"D", L"C", L"E", L"A", L"E"}));

              d.Click(kSelectAll);
              d.Click(kDelete);
              ASSERT_TRUE(d.WaitForMessageBox(L"Delete selected item(s)?"));
              EXPECT_EQ(d.Latest()->Find(d.Latest()->messageBox)->state,
                        ui::KindState(ui::MessageBoxState{L"Delete", {IDYES, IDNO}, "question"}));
              d.Answer(IDNO);
              EXPECT_EQ(ListColumn(d, kList).size(), 7u);
              // Rows 5 and 6 are the two pasted copies. Both must go, which would fail if deleting
              // the first shifted the second out of reach.
              d.SelectItem(kList, 5);
              d.SelectItem(kList, 6, true);
              d.Click(kDelete);
              d.WaitForMessageBox();
              d.Answer(IDYES);
              EXPECT_EQ(ListColumn(d, kList), (Names{L"A", L"B", L"D", L"C", L"E"}));
              d.Cancel();
            }),
            1);
  // The paste did store seven rows, but only in the configuration in memory.
  EXPECT_EQ(NamesOf(Saved().Groups[0]), (Names{L"A", L"B", L"C", L"D", L"E"}));  // Cancel wrote nothing
  // A simulated Control key must not stay down once the dialog has closed.
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
}

TEST_F(ProgramList, DoneThatCannotSaveSaysSoAndKeepsTheDialogWithItsEdits) {
  LauncherConfig stored;
  const LauncherItem full{
      std::wstring(200, L'n'), std::wstring(255, L'f'), std::wstring(255, L'c'), L"", 0, 0};
  stored.Groups[2].Items.assign(400, full);  // about 0.6 MiB; twice that is more than is read back
  ASSERT_TRUE(WriteConfigFile(stored));
  EXPECT_EQ(Run([](Driver& d) {
              d.ChangeTab(kTabs, 2);
              d.Click(kSelectAll);
              d.Click(kCopy);
              d.Click(kPaste);
              EXPECT_EQ(ListColumn(d, kList).size(), 800u);
              d.Ok();
              ASSERT_TRUE(d.WaitForMessageBox());
              const ui::WindowState* box = d.Latest()->Find(d.Latest()->messageBox);
              EXPECT_NE(box->text.find(L"not saved"), std::wstring::npos) << platform::WideToUtf8(box->text);
              d.Answer(IDOK);
              // Still open on the same tab with every row: the user can remove some and try again.
              WaitForTitle(d, L"Options");
              EXPECT_EQ(ListColumn(d, kList).size(), 800u);
              EXPECT_EQ(ui::StateOf<ui::TabState>(d.Control(kTabs))->selected, 2);
              d.Click(kSelectAll);
              d.Click(kDelete);
              d.WaitForMessageBox(L"Delete selected item(s)?");
              d.Answer(IDYES);
              d.Ok();
            }),
            1);
  EXPECT_TRUE(Saved().Groups[2].Items.empty());
}

// Covers a new entry filled in through the file browser, the clean-up of typed paths, and Cancel
// in the entry dialog.
TEST_F(ProgramList, EntriesAddedWithTheFileBrowserAndEdited) {
  // Several dots in the name, to show that the suggested entry name ends at the first one and not
  // at the extension.
  device_.File(L"\\Windows\\Tools\\gps.test.1.2.exe", 100);
  Run([](Driver& d) {
    d.Click(kAdd);
    WaitForTitle(d, L"File");
    EXPECT_EQ(d.Control(IDC_TODAY_EDIT_PATH_LABEL).text, L"File path");
    EXPECT_EQ(d.Control(kChangeIcon).text, L"Change icon");
    d.Ok();  // no name, no path: nothing happens
    EXPECT_EQ(d.Latest()->Top()->text, L"File");
    d.Click(kEditBrowse);
    WaitForTitle(d, L"Select file");
    // The browser's list has the same number as the program list. Each selection opens the first
    // entry: two folders, then the file, which closes the browser.
    d.SelectItem(kList, 0);  // Windows
    d.SelectItem(kList, 0);  // Tools
    d.SelectItem(kList, 0);  // the program
    WaitForTitle(d, L"File");
    EXPECT_EQ(d.Control(kEditPath).text, L"\\Windows\\Tools\\gps.test.1.2.exe");
    EXPECT_EQ(d.Control(kEditName).text, L"gps");  // up to the first dot
    d.TypeText(kEditCommand, L"-x");
    EXPECT_TRUE(d.Latest()->inputPanel);  // raised for typing
    d.Ok();
    WaitForTitle(d, L"Options");
    EXPECT_FALSE(d.Latest()->inputPanel);  // and gone with the dialog
    // New entries go to the end, so after A to E this one is row 5.
    EXPECT_EQ(ListColumn(d, kList)[5], L"gps");
    EXPECT_EQ(ListColumn(d, kList, 2)[5], L"-x");

    struct Case {
      const wchar_t* typed;
      const wchar_t* stored;
    } cases[] = {{L"\\Windows\\", L"\\Windows"}, {L"\\", L"\\"}, {L"\\Windows\\\\", L"\\Windows\\"}};
    // Each round edits the same row, starting from the path the round before has stored.
    for (const Case& c : cases) {
      d.SelectItem(kList, 0);
      d.Click(kEdit);
      WaitForTitle(d, L"File");
      EXPECT_EQ(d.Control(kEditName).text, L"A");
      d.TypeText(kEditPath, c.typed);
      d.Ok();
      WaitForTitle(d, L"Options");
      EXPECT_EQ(ListColumn(d, kList, 1)[0], c.stored);
    }
    d.SelectItem(kList, 1);
    d.Click(kEdit);
    WaitForTitle(d, L"File");
    d.TypeText(kEditName, L"Renamed");
    d.Cancel();
    WaitForTitle(d, L"Options");
    // The name typed before Cancel does not reach the row.
    EXPECT_EQ(ListColumn(d, kList)[1], L"B");
    d.Ok();
  });
  const LauncherItem added = Saved().Groups[0].Items[5];
  // Compares the whole stored entry, so fields that were left untouched must have been saved empty
  // or zero too.
  EXPECT_EQ(added, (LauncherItem{L"gps", L"\\Windows\\Tools\\gps.test.1.2.exe", L"-x", L"", 0, 0}));
}

// 440 shortcuts and 10 files in a subfolder make 450, so the question comes before the 200th and
// the 400th file: twice.
TEST_F(ProgramList, ImportAsksBeforeEvery200thFileAndSelectsTheRows) {
  for (int i = 0; i < 440; ++i) device_.File(L"\\Windows\\Start Menu\\p" + std::to_wstring(i) + L".lnk", 1);
  for (int i = 0; i < 10; ++i)
    device_.File(L"\\Windows\\Start Menu\\Games\\g" + std::to_wstring(i) + L".desktop", 1);
  // A name starting with a dot counts as hidden here and must not be imported, nor add to the
  // count.
  device_.File(L"\\Windows\\Start Menu\\.hidden", 1);
  // A link back to the folder itself is followed once, not for ever.
  std::filesystem::create_directory_symlink(device_.Host(L"\\Windows\\Start Menu"),
                                            device_.Host(L"\\Windows\\Start Menu\\Games\\again"));
  int questions = 0;
  Run([&](Driver& d) {
    d.Click(kSettings);
    WaitForTitle(d, L"Settings");
    d.ChangeTab(1094, 4);
    d.Click(1012);
    ASSERT_TRUE(d.WaitForMessageBox(L"Import shortcuts to current group?"));
    d.Answer(IDYES);
    // A third question would need 600 files. One that came anyway would show below, where no
    // message box may be open.
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(d.WaitForMessageBox(L"Added files reach more than 200, Do you want to continue?"));
      ++questions;
      d.Answer(IDYES);
    }
    WaitForTitle(d, L"Options");
    EXPECT_EQ(d.Latest()->messageBox, 0u);
    Names names = ListColumn(d, kList);
    // Five stored rows and 450 imported. A second import of the folder through the link would
    // raise this number and the count of g3 below.
    EXPECT_EQ(names.size(), 5u + 450u);
    EXPECT_EQ(std::count(names.begin(), names.end(), L".hidden"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), L"g3"), 1);
    Names files = ListColumn(d, kList, 1);
    // Names sort as text, so p10 comes before p2 and p99 is last; Games and its files come before
    // the p files. Row 454 is the final one.
    EXPECT_EQ(files[5 + 449], L"\\Windows\\Start Menu\\p99.lnk");  // the folder's entries in name order
    const ui::WindowState list = d.Control(kList);
    const auto* rows = ui::StateOf<ui::ListViewState>(list);
    // Rows 5 to 454 are the import and are selected; row 4 is E, which was there before.
    EXPECT_FALSE(rows->items[4].selected);
    EXPECT_TRUE(rows->items[5].selected);
    EXPECT_TRUE(rows->items[454].selected);
    d.Cancel();
  });
  EXPECT_EQ(questions, 2);
}

// A group name typed in the options sheet goes into the configuration in memory at once, so
// cancelling the sheet does not take it back. Only Done in the list dialog would write it to the
// file.
TEST_F(ProgramList, OptionsRenameTheTabsEvenOnCancel) {
  Run([](Driver& d) {
    d.Click(kOptions);
    WaitForTitle(d, L"Options");
    d.ChangeTab(1053, 2);
    d.TypeText(1010, L"Survey");
    d.Cancel();
    // Both dialogs have the title "Options", so the return is recognised by the group tabs
    // instead.
    d.WaitFor([](const ui::Snapshot& s) { return s.FindById(kTabs) != nullptr; }, "the list dialog");
    // The tabs show the new name because they are built again when the sheet returns, whichever
    // way it was closed.
    EXPECT_EQ(ui::StateOf<ui::TabState>(d.Control(kTabs))->tabs[1], L"Survey");
    EXPECT_EQ(d.Control(kAdd).text, L"Add");
    d.ChangeTab(kTabs, 1);
    EXPECT_EQ(ListColumn(d, kList), Names{L"T"});
    d.Cancel();
  });
  EXPECT_EQ(TheLauncherConfig().Groups[1].Name, L"Survey");  // in memory, not saved
  EXPECT_EQ(Saved().Groups[1].Name, L"Tools");
  // Cancel keeps the group that was on show; closing changes it only when that group is disabled.
  EXPECT_EQ(today::TheItemState().currentGroup, 1);
}

// The groups 3, 7 and 1500 leave one gap wider than the 1000 candidates a single step tries, so
// the scan has to stop inside it in both directions.
TEST_F(ProgramList, TheIconScanStepsThroughTheIconsOfTheProgram) {
  using namespace today::testing;
  const StoredImage red{16, 16, 32, DibImage(QuarterClearIcon(16, 0xFF0000), 32)};
  std::vector<PeResource> resources;
  uint16_t image = 1;
  // Each group refers to its image by number, so the images get 1, 2 and 3 of their own, apart
  // from the group numbers being scanned.
  for (uint32_t group : {3u, 7u, 1500u}) {
    resources.push_back({today::kResourceTypeIcon, image, false, red.bytes});
    resources.push_back({today::kResourceTypeGroupIcon, group, false, GroupIconResource({red}, image)});
    ++image;
  }
  std::vector<uint8_t> program = PeFile(resources);
  // This is the path stored for A, the entry in row 0, so the scan reads this file.
  device_.File(L"\\Windows\\A.exe", std::string(program.begin(), program.end()));
  Run([](Driver& d) {
    d.SelectItem(kList, 0);
    d.Click(kEdit);
    WaitForTitle(d, L"File");
    d.Click(kChangeIcon);
    WaitForTitle(d, L"Scan icon");
    struct Step {
      int button;
      // From 7, Next tries 8 to 1007, finds nothing and stays at 1007; the next click reaches
      // 1500. Previous from 1500 tries 1499 down to 500 and stops there, then finds 7 and 3, and
      // ends at 0.
      int number;
    } steps[] = {{IDC_TODAY_SCAN_NEXT, 3},     {IDC_TODAY_SCAN_NEXT, 7},       {IDC_TODAY_SCAN_NEXT, 1007},
                 {IDC_TODAY_SCAN_NEXT, 1500},  {IDC_TODAY_SCAN_PREVIOUS, 500}, {IDC_TODAY_SCAN_PREVIOUS, 7},
                 {IDC_TODAY_SCAN_PREVIOUS, 3}, {IDC_TODAY_SCAN_PREVIOUS, 0},   {IDC_TODAY_SCAN_ZERO, 0}};
    for (const Step& step : steps) {
      d.Click(step.button);
      EXPECT_EQ(d.Control(1015).text, std::to_wstring(step.number)) << step.button;
    }
    // Fewer than 1000 numbers are left above 65000, so the scan stops at the last one, 65535.
    d.TypeText(1015, L"65000");
    d.Click(IDC_TODAY_SCAN_NEXT);
    EXPECT_EQ(d.Control(1015).text, L"65535");
    d.TypeText(1015, L"7");
    d.Click(IDC_TODAY_SCAN_CHECK);
    // The preview is painted some time after the click, so the script waits for a red pixel in the
    // large icon rather than reading the surface at once.
    auto painted = d.WaitFor(
        [](const ui::Snapshot& s) {
          const ui::WindowState* top = s.Top();
          return top && top->surface && top->surface->pixels &&
                 top->surface->pixels->At(5 + 24, 120 + 24) == 0xFF0000;  // the large icon, opaque part
        },
        "the preview of icon 7");
    // The snapshot is dereferenced below, so the test has to stop here if the wait failed.
    ASSERT_TRUE(painted);
    const gfx::Bitmap& pixels = *painted->Top()->surface->pixels;
    EXPECT_EQ(pixels.At(5 + 2, 120 + 2), 0xFFFFFFu);     // its clear quarter shows the white box
    EXPECT_EQ(pixels.At(42 + 12, 120 + 12), 0xFF0000u);  // the small one beside it
    // The number passes through three dialogs: this Done gives it to the entry dialog, the next
    // puts it in the row, and the last one saves it.
    d.Ok();
    WaitForTitle(d, L"File");
    d.Ok();
    WaitForTitle(d, L"Options");
    EXPECT_EQ(ListColumn(d, kList, 4)[0], L"7");
    d.Ok();
  });
  EXPECT_EQ(Saved().Groups[0].Items[0].IconResource, 7);
}

// A top-level window that records the settings changes broadcast to it.
std::atomic<int> settingChanges{0};
std::atomic<WPARAM> lastSettingChange{0};
LRESULT CALLBACK_Listener(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_WININICHANGE) {
    // Stored before the counter goes up, so code that sees the new count can also rely on the
    // parameter.
    lastSettingChange = wParam;
    ++settingChanges;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// Opened without a modal loop and known to the item, the dialog has to destroy itself, mark the
// item for a refresh and broadcast one settings change, even on Cancel.
TEST_F(ProgramList, TheFormOpenedByTheItemRefreshesItWhenItCloses) {
  WNDCLASS listenerClass;
  listenerClass.lpfnWndProc = CALLBACK_Listener;
  listenerClass.lpszClassName = L"OptionsListener";
  RegisterClass(&listenerClass);
  // Broadcast messages go to top-level windows, so the listener has no parent; it need not be
  // visible.
  HWND listener =
      CreateWindow(L"OptionsListener", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  settingChanges = 0;
  today::ItemState& item = today::TheItemState();
  // The dialog opens on the item's current group, so the list shows T and not A to E.
  item.currentGroup = 1;
  ui::testing::RunWithDriver(
      [](Driver& d) {
        WaitForTitle(d, L"Options");
        EXPECT_EQ(ListColumn(d, kList), Names{L"T"});
        d.Cancel();
        d.WaitFor([](const ui::Snapshot& s) { return !s.FindById(kTabs); }, "the dialog gone");
        d.WaitFor([](const ui::Snapshot&) { return settingChanges > 0; }, "the settings change");
      },
      [&] {
        // Closing compares this handle with its own window to choose between DestroyWindow and
        // EndDialog, so it must be set before the script cancels.
        item.optionsWindow =
            CreateDialogParam(nullptr, IDD_TODAY_PROGRAM_LIST, nullptr, CustomItemOptionsDlgProc, 0);
        // CreateDialogParam returns at once, so messages are pumped here until the broadcast has
        // arrived.
        ui::Loop::Get().RunModal([&] { return settingChanges > 0; });
      });
  EXPECT_EQ(item.optionsWindow, nullptr);
  EXPECT_TRUE(item.refreshPending);
  EXPECT_EQ(settingChanges, 1);
  // The parameter that makes the Today screen reload its items.
  EXPECT_EQ(lastSettingChange, 0xF2u);
  DestroyWindow(listener);
}

}  // namespace
