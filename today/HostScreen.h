#pragma once
// The Today screen of ombrel-today: a window over the handheld's work area that shows
// its watermark picture, hosts the item's window at the top, asks the item every 2 s
// (and at once after the settings change 0xF2) whether it needs a refresh and gives it
// the height it reports, and has a "Settings" entry in a menu strip at the bottom of the
// work area (the page's own menu bar lies below it) that runs the item's options dialog
// modally.
#include <optional>

#include "gfx/Bitmap.h"
#include "today/TodayScreen.h"

namespace today::host {

// What the screen takes from the item's library.
struct ItemEntryPoints {
  HWND (*initialize)(TODAYLISTITEM* item, HWND parent) = nullptr;
  DLGPROC options = nullptr;  // none when the library has no options dialog
  HINSTANCE instance = nullptr;
};

struct ScreenLook {
  std::optional<gfx::Bitmap> watermark;  // the built-in picture when empty
  COLORREF textColor = RGB(0, 0, 0);
};

constexpr UINT kRefreshMs = 2000;
constexpr int kSettingsButtonId = 1;

// The built-in watermark: a quiet gradient of the work area's size.
gfx::Bitmap DefaultWatermark(int width, int height);

class TodayScreen {
 public:
  TodayScreen(ItemEntryPoints item, ScreenLook look) : entry_(item), look_(std::move(look)) {}
  ~TodayScreen();
  TodayScreen(const TodayScreen&) = delete;
  TodayScreen& operator=(const TodayScreen&) = delete;

  // The screen window and the item; false when the screen cannot be made (an item that
  // declines leaves the screen without it).
  bool Create();
  HWND Window() const { return window_; }
  HWND Item() const { return item_; }
  const TODAYLISTITEM& ListItem() const { return listItem_; }

  void QueryRefresh();
  void OpenSettings();

 private:
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void LoadItem();
  void DrawWatermark(TODAYDRAWWATERMARKINFO& info);

  ItemEntryPoints entry_;
  ScreenLook look_;
  TODAYLISTITEM listItem_;
  HWND window_ = nullptr;
  HWND item_ = nullptr;
  HWND settings_ = nullptr;
};

}  // namespace today::host
