/*
 * Loads what the painter draws with: pictures and icon lists for each group, and two fonts.
 * Configured files come first and built-in resources stand in when a file is missing or
 * unreadable. The loading functions free the old objects before making new ones, so they can be
 * called again after a configuration change. Icons load separately from pictures, and iconsLoaded
 * tells the painter when the lists can be used.
 */
#include "today/ItemResources.h"

#include "gfx/ImageFiles.h"
#include "gfx/Resources.h"
#include "today/DesktopIcons.h"
#include "today/EntryPaths.h"
#include "today/IconResourceReader.h"

namespace today {
namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A picture from a configured file (a device path or a Linux path); FALSE when the path
// is empty or the file cannot be read.
bool LoadPictureFile(CBitmap& bitmap, const std::wstring& file) {
  // EntryHostPath can return no path, so the result is tested before it is dereferenced.
  auto path = EntryHostPath(file);
  return path && bitmap.LoadFromFile(path->string());
}

void LoadPicture(CBitmap& bitmap, const std::wstring& file, int builtIn) {
  // The old picture goes first, so it cannot linger if the new one fails to load.
  bitmap.DeleteObject();
  if (!LoadPictureFile(bitmap, file)) bitmap.LoadBitmap(UINT(builtIn));
}

std::optional<gfx::Icon> IconFromBitmapFile(const std::filesystem::path& file, int size) {
  auto bitmap = gfx::LoadImageFile(file.string());
  if (!bitmap) return std::nullopt;
  // The top-left size x size pixels; what the bitmap does not cover stays transparent.
  gfx::Bitmap corner(size, size, gfx::ToColor(kMagenta));
  // Bounded by both sizes: from a 20 x 10 image at size 16, 16 x 10 pixels are copied and the six
  // rows below stay magenta. Magenta pixels in the file become transparent as well.
  for (int y = 0; y < size && y < bitmap->Height(); ++y)
    for (int x = 0; x < size && x < bitmap->Width(); ++x) corner.Set(x, y, bitmap->At(x, y));
  return gfx::Icon::FromKeyedBitmap(corner, gfx::ToColor(kMagenta));
}

}  // namespace

ItemResources& TheItemResources() {
  // Created at the first call and shared by all callers from then on.
  static ItemResources resources;
  return resources;
}

void LoadGroupPictures(const LauncherConfig& config, ItemResources& resources) {
  for (size_t i = 0; i < LauncherConfig::kGroupCount; ++i) {
    const LauncherGroup& g = config.Groups[i];
    GroupPictures& p = resources.pictures[i];
    // A background has no built-in substitute; without a readable file the bitmap stays invalid
    // and the painter skips it.
    p.background.DeleteObject();
    LoadPictureFile(p.background, g.BackBmpFile);
    LoadPicture(p.tabScroll, g.ArrowBmpFile, kTabScrollPicture);
    LoadPicture(p.nextPage, g.ArrowBmpFile2, kNextPagePicture);
    LoadPicture(p.previousPage, g.ArrowBmpFile3, kPreviousPagePicture);
    LoadPicture(p.settings, g.SettingBmpFile, kSettingsPicture);
  }
}

// One image is added per item, in item order, because the painter uses the item's index as the
// image index.
void LoadGroupIcons(const LauncherConfig& config, ItemResources& resources) {
  for (size_t i = 0; i < LauncherConfig::kGroupCount; ++i) {
    const std::vector<LauncherItem>& items = config.Groups[i].Items;
    CImageList& large = resources.largeIcons[i];
    CImageList& small = resources.smallIcons[i];
    large.DeleteImageList();
    small.DeleteImageList();
    large.Create(32, 32, ILC_MASK | ILC_COLOR32, int(items.size()), 1);
    small.Create(16, 16, ILC_MASK | ILC_COLOR32, int(items.size()), 1);
    for (const LauncherItem& item : items) {
      large.Add(ResolveItemIcon(item, 32));
      small.Add(ResolveItemIcon(item, 16));
    }
  }
  // Set after the last group, so the painter shows labels alone until the lists are complete.
  resources.iconsLoaded = true;
}

void ReleaseItemResources(ItemResources& resources) {
  for (size_t i = 0; i < LauncherConfig::kGroupCount; ++i) {
    resources.largeIcons[i].DeleteImageList();
    resources.smallIcons[i].DeleteImageList();
    GroupPictures& p = resources.pictures[i];
    for (CBitmap* b : {&p.background, &p.tabScroll, &p.nextPage, &p.previousPage, &p.settings})
      b->DeleteObject();
  }
  // Cleared with the lists, so a later paint does not draw from them.
  resources.iconsLoaded = false;
  resources.font.DeleteObject();
  resources.currentTabFont.DeleteObject();
}

// Both fonts get the same height and weight; they remain separate objects because the painter
// selects one for the current tab and the other elsewhere.
void CreateItemFonts(ItemResources& resources) {
  for (CFont* font : {&resources.font, &resources.currentTabFont}) {
    font->DeleteObject();
    LOGFONT lf{};
    lf.lfHeight = 13;
    lf.lfWeight = FW_BOLD;
    font->CreateFontIndirect(&lf);
  }
}

// Tries the item's own icon file, or else a numbered icon in its program, then the desktop icon of
// the file it opens, then the default program icon. A step that fails falls through to the next.
gfx::Icon ResolveItemIcon(const LauncherItem& item, int size) {
  if (!item.IconPath.empty()) {
    auto path = EntryHostPath(item.IconPath);
    // With an error code, exists reports failure as false instead of throwing.
    std::error_code error;
    if (path && std::filesystem::exists(*path, error)) {
      if (auto icon = LoadIconResource(*path, item.IconResource, size)) return *icon;
      if (auto icon = IconFromBitmapFile(*path, size)) return *icon;
    }
  } else if (item.IconResource != 0) {
    if (auto path = EntryHostPath(item.FileName))
      if (auto icon = LoadIconResource(*path, item.IconResource, size)) return *icon;
  }
  // A lone backslash, the device's root, is looked up as \windows instead.
  if (auto path = EntryHostPath(item.FileName == L"\\" ? L"\\windows" : item.FileName)) {
    std::error_code error;
    if (std::filesystem::exists(*path, error))
      if (auto icon = DesktopIconForFile(*path, size)) return *icon;
  }
  if (auto icon = gfx::LoadResourceIcon(kDefaultProgramIcon, size)) return *icon;
  // A blank icon as the last resort still gives the lists an image, which keeps their indexes in
  // step with the items.
  return gfx::Icon(size, size);
}

}  // namespace today
