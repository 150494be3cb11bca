// The file and folder browsers driven as a user drives them, over a device root in a
// temporary folder.
#include "today/FileBrowser.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "today/TestDevice.h"
#include "ui/ControlHelpers.h"
#include "ui/Loop.h"
#include "ui/testing/Driver.h"

namespace {

using today::ComboItems;
using today::ListColumn;
using Names = std::vector<std::wstring>;
using ui::testing::Driver;

constexpr int kList = 1000, kNameBox = 1003, kUp = 1005, kDropDown = 1014;

struct Browsed {
  bool ok = false;
  std::wstring path = L"(untouched)";
};

Browsed RunBrowser(bool folders, const std::function<void(Driver&)>& script) {
  ui::Loop::Get().AdoptThisThread();
  Browsed result;
  ui::testing::RunWithDriver(
      [&](Driver& d) {
        ASSERT_TRUE(d.WaitForTop(ui::WindowKind::Dialog, "the browser"));
        script(d);
      },
      [&] {
        result.ok = folders ? BrowseForFolder(nullptr, result.path) : BrowseForFile(nullptr, result.path);
      });
  return result;
}

// What the desktop calls a content type, in the language the test runs in.
std::wstring Description(const char* contentType) {
  gchar* text = g_content_type_get_description(contentType);
  std::wstring description = platform::Utf8ToWide(text);
  g_free(text);
  return description;
}

int RowOf(const Driver& d, const std::wstring& name) {
  Names names = ListColumn(d, kList);
  auto found = std::find(names.begin(), names.end(), name);
  EXPECT_NE(found, names.end()) << "no row " << platform::WideToUtf8(name);
  return int(found - names.begin());
}

// \Windows holds a folder and four files whose sizes bracket the kilobyte steps.
void MakeWindowsFolder(const today::TestDevice& device) {
  device.Folder(L"\\Windows\\Start Menu\\Programs");
  device.File(L"\\Windows\\calc.exe", 2047, 1000000);
  device.File(L"\\Windows\\Readme.txt", std::string(1024, 'a'), 3000000);
  device.File(L"\\Windows\\big.dat", 2048, 2000000);
  device.File(L"\\Windows\\empty", 0, 4000000);
}

TEST(FileBrowser, OpensAtTheRootWithFoldersFirstAndWalksThePath) {
  today::TestDevice device;
  MakeWindowsFolder(device);
  device.Folder(L"\\My Documents");
  device.File(L"\\gsm_data.txt", 10);
  Browsed result = RunBrowser(false, [](Driver& d) {
    EXPECT_EQ(d.Latest()->Top()->text, L"Select file");
    EXPECT_EQ(ListColumn(d, kList), (Names{L"My Documents", L"Windows", L"gsm_data.txt"}));
    EXPECT_EQ(ComboItems(d, kDropDown), Names{L"\\"});

    d.SelectItem(kList, RowOf(d, L"Windows"));  // one tap opens a folder
    EXPECT_EQ(ListColumn(d, kList), (Names{L"Start Menu", L"big.dat", L"calc.exe", L"empty", L"Readme.txt"}));
    EXPECT_EQ(ListColumn(d, kList, 2), (Names{L"", L"2 KB", L"1 KB", L"0 KB", L"1 KB"}));
    EXPECT_EQ(ListColumn(d, kList, 1)[0], Description("inode/directory"));
    EXPECT_EQ(ListColumn(d, kList, 1)[4], Description("text/plain"));
    EXPECT_EQ(ComboItems(d, kDropDown), (Names{L"\\", L"Windows"}));
    EXPECT_EQ(ui::StateOf<ui::ComboState>(d.Control(kDropDown))->selected, 1);
    // The desktop's icons: one picture per kind of entry in the list's small images.
    const ui::WindowState list = d.Control(kList);
    const auto* rows = ui::StateOf<ui::ListViewState>(list);
    EXPECT_NE(rows->smallImages, 0u);
    EXPECT_GE(rows->items[0].image, 0);
    EXPECT_GE(rows->items[4].image, 0);
    EXPECT_NE(rows->items[0].image, rows->items[4].image);

    d.SelectItem(kList, 0);
    EXPECT_EQ(ComboItems(d, kDropDown), (Names{L"\\", L"Windows", L"Start Menu"}));
    d.Click(kUp);  // ".." from \Windows\Start Menu is \Windows
    EXPECT_EQ(ComboItems(d, kDropDown), (Names{L"\\", L"Windows"}));
    d.Key(kList, VK_BACK);  // and from \Windows the root
    EXPECT_EQ(ComboItems(d, kDropDown), Names{L"\\"});
    d.Click(kUp);  // the root has no parent
    EXPECT_EQ(ListColumn(d, kList), (Names{L"My Documents", L"Windows", L"gsm_data.txt"}));

    d.SelectItem(kList, RowOf(d, L"Windows"));
    d.SelectItem(kList, RowOf(d, L"Start Menu"));
    d.SelectItem(kList, RowOf(d, L"Programs"));
    d.DropDownClosed(kDropDown, 1);  // back to \Windows in one step
    EXPECT_EQ(ComboItems(d, kDropDown), (Names{L"\\", L"Windows"}));

    d.SelectItem(kList, RowOf(d, L"calc.exe"));  // a tap on a file chooses it
  });
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.path, L"\\Windows\\calc.exe");

  // The next browser opens where this one ended.
  result = RunBrowser(false, [](Driver& d) {
    EXPECT_EQ(ComboItems(d, kDropDown), (Names{L"\\", L"Windows"}));
    d.DropDownClosed(kDropDown, 0);
    EXPECT_EQ(ComboItems(d, kDropDown), Names{L"\\"});
    d.Cancel();
  });
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.path, L"(untouched)");
  EXPECT_EQ(today::BrowserCurrentFolder(), L"");
}

TEST(FileBrowser, ColumnTapsSortAscendingThenDescendingWithFoldersFirstThenLast) {
  today::TestDevice device;
  MakeWindowsFolder(device);
  today::BrowserCurrentFolder() = L"\\Windows";
  RunBrowser(false, [](Driver& d) {
    d.HeaderClick(kList, 2);
    EXPECT_EQ(ListColumn(d, kList, 2), (Names{L"", L"0 KB", L"1 KB", L"1 KB", L"2 KB"}));
    EXPECT_EQ(ListColumn(d, kList)[0], L"Start Menu");
    d.HeaderClick(kList, 2);
    EXPECT_EQ(ListColumn(d, kList, 2), (Names{L"2 KB", L"1 KB", L"1 KB", L"0 KB", L""}));
    EXPECT_EQ(ListColumn(d, kList)[4], L"Start Menu");
    d.HeaderClick(kList, 3);
    EXPECT_EQ(ListColumn(d, kList), (Names{L"Start Menu", L"calc.exe", L"big.dat", L"Readme.txt", L"empty"}));
    d.HeaderClick(kList, 0);
    d.HeaderClick(kList, 0);
    EXPECT_EQ(ListColumn(d, kList), (Names{L"Readme.txt", L"empty", L"calc.exe", L"big.dat", L"Start Menu"}));
    d.HeaderClick(kList, 1);  // types: folder first, then the descriptions in order
    Names types = ListColumn(d, kList, 1);
    EXPECT_EQ(types[0], Description("inode/directory"));
    EXPECT_TRUE(std::is_sorted(
        types.begin() + 1, types.end(),
        [](const std::wstring& a, const std::wstring& b) { return ui::CompareNoCase(a, b) < 0; }));
    d.Cancel();
  });
}

TEST(FileBrowser, TheNameBoxChoosesEntersFoldersAndNeverLeavesTheRoot) {
  today::TestDevice device;
  MakeWindowsFolder(device);
  today::BrowserCurrentFolder() = L"\\Windows\\Start Menu";
  Browsed result = RunBrowser(false, [](Driver& d) {
    d.Ok();  // an empty box does nothing
    EXPECT_EQ(ComboItems(d, kDropDown).size(), 3u);
    d.TypeText(kNameBox, L"\\..\\..\\..\\..");  // up as far as it goes: the root
    d.Ok();
    EXPECT_EQ(ComboItems(d, kDropDown), Names{L"\\"});
    d.TypeText(kNameBox, L"Windows");  // a folder's name enters it
    d.Ok();
    EXPECT_EQ(ComboItems(d, kDropDown), (Names{L"\\", L"Windows"}));
    d.TypeText(kNameBox, L"..\\..\\..\\new file.txt");  // need not exist
    d.Ok();
  });
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.path, L"\\new file.txt");
}

TEST(FolderBrowser, ListsFoldersOnlyAndReturnsTheFolderEntered) {
  today::TestDevice device;
  MakeWindowsFolder(device);
  today::BrowserCurrentFolder() = L"";
  Browsed result = RunBrowser(true, [](Driver& d) {
    EXPECT_EQ(ListColumn(d, kList), Names{L"Windows"});
    d.SelectItem(kList, 0);
    EXPECT_EQ(ListColumn(d, kList), Names{L"Start Menu"});
    d.SelectItem(kList, 0);
    d.Click(IDOK);
  });
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.path, L"\\Windows\\Start Menu");

  result = RunBrowser(true, [](Driver& d) {
    d.Click(kUp);
    d.Click(kUp);
    d.Ok();  // Done in the title bar: the root
  });
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.path, L"");
}

// \Windows holds a link out of the device root and one to a folder inside it.
struct LinkedDevice {
  today::TestDevice device;
  std::filesystem::path outside;
  LinkedDevice() {
    MakeWindowsFolder(device);
    device.File(L"\\My Documents\\notes.txt", 5);
    outside = device.Host(L"\\").string() + "-outside";
    std::filesystem::create_directories(outside / "etc");
    platform::TestFolder::Write(outside / "etc" / "passwd", "host file");
    std::filesystem::create_symlink(outside / "etc", device.Host(L"\\Windows\\outlink"));
    std::filesystem::create_symlink(outside / "etc" / "passwd", device.Host(L"\\Windows\\passwd"));
    std::filesystem::create_symlink("../My Documents", device.Host(L"\\Windows\\inlink"));
  }
  ~LinkedDevice() { std::filesystem::remove_all(outside); }
};

TEST(FileBrowser, LinksOutOfTheDeviceRootAreNotShownEnteredOrReturned) {
  LinkedDevice linked;
  today::BrowserCurrentFolder() = L"\\Windows";
  Browsed result = RunBrowser(false, [](Driver& d) {
    EXPECT_EQ(ListColumn(d, kList),
              (Names{L"inlink", L"Start Menu", L"big.dat", L"calc.exe", L"empty", L"Readme.txt"}));
    for (const wchar_t* typed :
         {L"outlink", L"outlink\\passwd", L"passwd", L"..\\Windows\\outlink\\new.txt"}) {
      d.TypeText(kNameBox, typed);
      d.Ok();
      ASSERT_TRUE(d.WaitForMessageBox()) << platform::WideToUtf8(typed);
      const ui::WindowState* box = d.Latest()->Find(d.Latest()->messageBox);
      EXPECT_NE(box->text.find(L"leads outside the device"), std::wstring::npos)
          << platform::WideToUtf8(box->text);
      d.Answer(IDOK);
      d.WaitFor([](const ui::Snapshot& s) { return s.messageBox == 0; }, "the message box closed");
      EXPECT_EQ(ComboItems(d, kDropDown), (Names{L"\\", L"Windows"}));  // still where it was
    }
    d.SelectItem(kList, RowOf(d, L"inlink"));  // a link that stays inside is a folder like any
    EXPECT_EQ(ListColumn(d, kList), Names{L"notes.txt"});
    d.SelectItem(kList, 0);  // one tap chooses a file
  });
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.path, L"\\Windows\\inlink\\notes.txt");
}

TEST(FolderBrowser, AFolderLeftThroughALinkOpensAtTheRoot) {
  LinkedDevice linked;
  // The shared folder names a link out of the root (the link was made meanwhile).
  today::BrowserCurrentFolder() = L"\\Windows\\outlink";
  Browsed result = RunBrowser(true, [](Driver& d) {
    EXPECT_EQ(ComboItems(d, kDropDown), Names{L"\\"});
    EXPECT_EQ(ListColumn(d, kList), (Names{L"My Documents", L"Windows"}));
    d.SelectItem(kList, 1);
    EXPECT_EQ(ListColumn(d, kList), (Names{L"inlink", L"Start Menu"}));
    d.Ok();
  });
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.path, L"\\Windows");
}

}  // namespace
