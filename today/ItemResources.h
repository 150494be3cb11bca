#pragma once
// What the item draws with, per library instance: per group the icon lists (32 x 32 and
// 16 x 16, one image per item) and the pictures (background, tab-scroll, next-page,
// previous-page and settings), and the two fonts.
#include <array>
#include <optional>

#include "gfx/GdiObjects.h"
#include "gfx/Icon.h"
#include "gfx/ImageList.h"
#include "today/LauncherConfig.h"

namespace today {

constexpr int kDefaultProgramIcon = 102;
constexpr int kPreviousPagePicture = 109;
constexpr int kNextPagePicture = 110;
constexpr int kTabScrollPicture = 111;
constexpr int kSettingsPicture = 114;

struct GroupPictures {
  CBitmap background;  // not loaded when the group has none or it cannot be read
  CBitmap tabScroll, nextPage, previousPage, settings;
};

struct ItemResources {
  std::array<CImageList, LauncherConfig::kGroupCount> largeIcons, smallIcons;
  bool iconsLoaded = false;  // after the icon delay
  std::array<GroupPictures, LauncherConfig::kGroupCount> pictures;
  CFont font;            // icon labels and the other tabs
  CFont currentTabFont;  // the current group's tab (the same face)
};

ItemResources& TheItemResources();

// Every group's pictures from their files, falling back to the built-in ones.
void LoadGroupPictures(const LauncherConfig& config = TheLauncherConfig(),
                       ItemResources& resources = TheItemResources());
// Every group's icon lists, one image per item in item order.
void LoadGroupIcons(const LauncherConfig& config = TheLauncherConfig(),
                    ItemResources& resources = TheItemResources());
void ReleaseItemResources(ItemResources& resources = TheItemResources());
// The system font at 13 pixels, bold.
void CreateItemFonts(ItemResources& resources = TheItemResources());

// The icon of an entry at `size` pixels (16 or 32): its icon resource, its icon file as a
// bitmap, the desktop's icon of its file, else the default program icon.
gfx::Icon ResolveItemIcon(const LauncherItem& item, int size);

}  // namespace today
