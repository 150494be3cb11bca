// Where an entry's icon comes from: an icon resource of its icon file or of its program,
// its icon file as a bitmap, the desktop's icon of its file (a .desktop file's Icon=, by
// path or by name in the icon themes), else the default program icon.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "gfx/ImageFiles.h"
#include "gfx/Resources.h"
#include "platform/DeviceFileSystem.h"
#include "platform/TestFolder.h"
#include "platform/Text.h"
#include "today/DesktopIcons.h"
#include "today/ItemResources.h"
#include "today/TestIconFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace today::testing;

// Each source is painted in a known colour, so a single pixel tells which one supplied the icon.
constexpr gfx::Color kGreen = gfx::Rgb(20, 180, 40);
constexpr gfx::Color kBlue = gfx::Rgb(30, 40, 210);
constexpr gfx::Color kRed = gfx::Rgb(200, 20, 20);

// The folders are created first because an ofstream does not create them and would fail without an
// error.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

// Redirects the device root and the icon theme search to a temporary folder, so that icons
// installed on the machine cannot change a result. The environment belongs to the whole process
// and is put back after each test.
class ItemIconsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetDeviceRoot(folder_.Path() / "device");
    // Icon themes only from the test's folder.
    for (const char* name : {"XDG_DATA_DIRS", "XDG_DATA_HOME", "HOME", "OMBREL_ICON_THEME"}) {
      const char* old = getenv(name);
      // The value is copied before the setenv calls below, which may invalidate the pointer from
      // getenv. nullopt records a variable that was not set, which differs from an empty one.
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    setenv("XDG_DATA_DIRS", (folder_.Path() / "share").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder_.Path() / "home-share").c_str(), 1);
    setenv("HOME", (folder_.Path() / "home").c_str(), 1);
    unsetenv("OMBREL_ICON_THEME");
  }
  void TearDown() override {
    platform::SetDeviceRoot({});
    // A variable that was unset before is removed again, not left empty.
    for (const auto& [name, value] : saved_)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }
  // `relative` must not begin with a slash: joining an absolute path would discard the test's
  // folder.
  fs::path Device(const std::string& relative) const { return folder_.Path() / "device" / relative; }
  void WritePng(const fs::path& path, int edge, gfx::Color color) {
    WriteBytes(path, PngImage(QuarterClearIcon(edge, color)));
  }
  // A theme "hicolor" with the icon `name` in blue at 16 and red at 32 pixels.
  void WriteTheme(const std::string& name) {
    // "share" is the folder that XDG_DATA_DIRS names, and themes are looked up in its "icons"
    // folder. The two sizes differ in colour so that a test can see which file was chosen.
    const fs::path theme = folder_.Path() / "share" / "icons" / "hicolor";
    fs::create_directories(theme);
    std::ofstream(theme / "index.theme")
        << "[Icon Theme]\nName=Hicolor\nDirectories=16x16/apps,32x32/apps\n\n"
        << "[16x16/apps]\nSize=16\nType=Fixed\n\n[32x32/apps]\nSize=32\nType=Fixed\n";
    WritePng(theme / "16x16/apps" / (name + ".png"), 16, kBlue);
    WritePng(theme / "32x32/apps" / (name + ".png"), 32, kRed);
  }
  // The bottom-right pixel is used because it is opaque in all the pictures made here, while the
  // top-left part of the tile is magenta.
  static gfx::Color Corner(const gfx::Icon& icon) {
    return icon.image.At(icon.Width() - 1, icon.Height() - 1);
  }

  platform::TestFolder folder_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The files are prepared once and only read by the cases, so the cases do not depend on each
// other's order.
TEST_F(ItemIconsTest, EachSourceInTurn) {
  // The program holds one icon, number 7, of 16 pixels. This call also creates the Programs folder
  // that the .desktop files below are written into.
  WriteBytes(Device("Programs/app.exe"),
             PeWithGroupIcon(7, {{16, 16, 24, DibImage(QuarterClearIcon(16, kGreen), 24)}}, 1));
  // Magenta fills the first 8 rows and columns and blue the rest. The picture is larger than
  // either size asked for, so the corner pixel at 32, which is (31, 31), is blue.
  gfx::Bitmap picture(40, 40, gfx::Rgb(255, 0, 255));
  for (int y = 8; y < 40; ++y)
    for (int x = 8; x < 40; ++x) picture.Set(x, y, kBlue);
  fs::create_directories(Device("Pictures"));
  ASSERT_TRUE(gfx::WriteBmpFile(Device("Pictures/tile.bmp").string(), picture));
  WritePng(folder_.Path() / "own.png", 32, kRed);
  std::ofstream(Device("Programs/ByPath.desktop"))
      << "[Desktop Entry]\nType=Application\nName=By path\nExec=true\nIcon="
      << (folder_.Path() / "own.png").string() << "\n";
  // The name exists only in this theme, so the icon can come from nowhere else.
  WriteTheme("ombrel-test-tool");
  std::ofstream(Device("Programs/ByName.desktop"))
      << "[Desktop Entry]\nType=Application\nName=By name\nExec=true\nIcon=ombrel-test-tool\n";
  // Both cases that expect the default icon ask for 16 pixels, so one size is enough.
  const gfx::Icon fallback16 = *gfx::LoadResourceIcon(today::kDefaultProgramIcon, 16);

  struct Case {
    const char* what;
    LauncherItem item;
    int size;
    std::optional<gfx::Color> corner;  // the bottom-right pixel; nullopt: the default icon
  };
  // The file "x" does not exist, so in those cases the icon can come only from the icon file.
  // Number 0 asks for the first icon, while 9 matches nothing in a program that has only number 7.
  // A 16-pixel icon asked for at 32 must still come back 32 wide.
  const Case cases[] = {
      {"icon resource of the icon file", {L"a", L"x", L"", L"\\Programs\\app.exe", 7, 0}, 16, kGreen},
      {"its first icon for 0", {L"a", L"x", L"", L"\\Programs\\app.exe", 0, 0}, 32, kGreen},
      {"the icon file as a bitmap", {L"a", L"x", L"", L"\\Pictures\\tile.bmp", 0, 0}, 32, kBlue},
      {"icon resource of the program", {L"a", L"\\Programs\\app.exe", L"", L"", 7, 0}, 16, kGreen},
      {"a .desktop file's icon by path", {L"a", L"\\Programs\\ByPath.desktop", L"", L"", 0, 0}, 16, kRed},
      {"a .desktop file's icon from the theme, 16",
       {L"a", L"\\Programs\\ByName.desktop", L"", L"", 0, 0},
       16,
       kBlue},
      {"a .desktop file's icon from the theme, 32",
       {L"a", L"\\Programs\\ByName.desktop", L"", L"", 0, 0},
       32,
       kRed},
      {"a missing icon file falls through to the program",
       {L"a", L"\\Programs\\ByPath.desktop", L"", L"\\nothing.ico", 0, 0},
       16,
       kRed},
      {"nothing there: the default icon", {L"a", L"\\Programs\\missing", L"", L"", 0, 0}, 16, std::nullopt},
      {"a number the program lacks: the default icon",
       {L"a", L"\\Programs\\app.exe", L"", L"", 9, 0},
       16,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const gfx::Icon icon = today::ResolveItemIcon(c.item, c.size);
    // The size is asserted before any pixel is read, since Corner takes its position from the
    // icon's own size.
    ASSERT_EQ(icon.Width(), c.size);
    ASSERT_EQ(icon.Height(), c.size);
    if (c.corner) {
      EXPECT_EQ(Corner(icon), *c.corner);
    } else {
      // The default icon has no test colour to look for, so the whole image is compared.
      EXPECT_EQ(icon.image, fallback16.image);
    }
  }
  // A bitmap gives its top-left corner, magenta transparent.
  const gfx::Icon tile = today::ResolveItemIcon({L"a", L"x", L"", L"\\Pictures\\tile.bmp", 0, 0}, 16);
  EXPECT_TRUE(tile.IsTransparent(0, 0));
  // At 16 pixels (8, 8) is the first blue pixel of the tile, just past the magenta border.
  EXPECT_FALSE(tile.IsTransparent(8, 8));
}

// 30 has no folder of its own: 32 is 2 away and 16 is 14 away, so the larger one is taken.
TEST_F(ItemIconsTest, ThemeLookupPrefersTheExactSizeThenTheNearest) {
  WriteTheme("ombrel-test-tool");
  const fs::path theme = folder_.Path() / "share" / "icons" / "hicolor";
  EXPECT_EQ(today::FindThemeIcon("ombrel-test-tool", 16), theme / "16x16/apps/ombrel-test-tool.png");
  EXPECT_EQ(today::FindThemeIcon("ombrel-test-tool", 32), theme / "32x32/apps/ombrel-test-tool.png");
  EXPECT_EQ(today::FindThemeIcon("ombrel-test-tool", 30), theme / "32x32/apps/ombrel-test-tool.png");
  // Names are tried in order, and a missing first name must not end the search.
  EXPECT_EQ(today::FindThemeIcon(std::vector<std::string>{"no-such-icon", "ombrel-test-tool"}, 16),
            theme / "16x16/apps/ombrel-test-tool.png");
  // The lookup itself reports nothing for an unknown name; falling back to the default icon is
  // left to ResolveItemIcon.
  EXPECT_FALSE(today::FindThemeIcon("no-such-icon", 16));
}

}  // namespace
