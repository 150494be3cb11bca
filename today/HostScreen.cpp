/*
 * Runs the screen window that hosts the item. Create makes the window, loads the item as its child
 * and starts the timer; timer ticks and the reload setting change both end in QueryRefresh, which
 * asks the item for its height and resizes it. Settings runs the options dialog and then replaces
 * the item. The item in turn sends messages to the screen for its colours and for the piece of
 * watermark behind it, which DrawWatermark copies from the same picture the screen paints itself
 * with.
 */
#include "today/HostScreen.h"

#include <algorithm>

#include "resources/ResourceIds.h"
#include "ui/Window.h"

namespace today::host {
namespace {

constexpr const wchar_t* kScreenClass = L"cOmbrelTodayScreen";
constexpr UINT_PTR kRefreshTimer = 1;

}  // namespace

gfx::Bitmap DefaultWatermark(int width, int height) {
  gfx::Bitmap picture(std::max(width, 1), std::max(height, 1));
  for (int y = 0; y < picture.Height(); ++y) {
    // The shade falls from 255 in the top row to 215 in the bottom one. The divisor is at least 1,
    // so a picture one row high does not divide by zero.
    const int shade = 255 - 40 * y / std::max(1, picture.Height() - 1);
    for (int x = 0; x < picture.Width(); ++x)
      picture.Set(x, y, gfx::Rgb(uint8_t(shade - 10), uint8_t(shade - 4), 255));
  }
  return picture;
}

TodayScreen::~TodayScreen() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

bool TodayScreen::Create() {
  WNDCLASS wc;
  wc.lpfnWndProc = Procedure;
  wc.lpszClassName = kScreenClass;
  // An earlier screen in this process may have left the class registered, so it is dropped before
  // being registered again.
  UnregisterClass(kScreenClass, nullptr);
  RegisterClass(&wc);
  const CRect area = ui::WorkArea();
  // The work area: the page's own menu bar covers the screen below it, so the screen's
  // "Settings" entry sits in a strip of the menu bar's height at the work area's bottom.
  const int height = area.Height();
  if (!look_.watermark) look_.watermark = DefaultWatermark(area.Width(), height);
  // The object travels as the creation parameter; Procedure stores it in the window at WM_CREATE.
  window_ = CreateWindowEx(0, kScreenClass, L"Today", WS_POPUP | WS_VISIBLE, area.left, area.top,
                           area.Width(), height, nullptr, nullptr, nullptr, this);
  if (!window_) return false;
  settings_ = CreateWindowEx(0, WC_BUTTON, L"Settings", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 2,
                             height - ui::kMenuBarHeight + 2, 70, ui::kMenuBarHeight - 4, window_,
                             reinterpret_cast<HMENU>(intptr_t(kSettingsButtonId)), nullptr, nullptr);
  EnableWindow(settings_, entry_.options != nullptr);
  // Needs window_, the item's parent, and fills in the first height without waiting for a timer
  // tick.
  LoadItem();
  SetTimer(window_, kRefreshTimer, kRefreshMs, nullptr);
  return true;
}

void TodayScreen::LoadItem() {
  // The old item goes before the new one is made, and the list entry starts from its defaults, so
  // no height or handle of the old item carries over.
  if (item_ && IsWindow(item_)) DestroyWindow(item_);
  item_ = nullptr;
  listItem_ = TODAYLISTITEM();
  listItem_.hinstDLL = entry_.instance;
  if (entry_.initialize) item_ = entry_.initialize(&listItem_, window_);
  listItem_.hwndCustom = item_;
  QueryRefresh();
}

void TodayScreen::QueryRefresh() {
  if (!item_ || !IsWindow(item_)) return;
  // A nonzero answer means the item has updated listItem_. Its height is then cut to the room
  // above the Settings strip, so a tall item cannot cover the button.
  if (SendMessage(item_, WM_TODAYCUSTOM_QUERYREFRESHCACHE, 0, LPARAM(&listItem_))) {
    RECT client;
    GetClientRect(window_, &client);
    const int room = client.bottom - ui::kMenuBarHeight;
    MoveWindow(item_, 0, 0, client.right, std::min<int>(int(listItem_.cyp), room), TRUE);
    InvalidateRect(item_, nullptr, FALSE);  // a refreshed item shows its new set-up even at the same size
  }
}

void TodayScreen::OpenSettings() {
  if (!entry_.options) return;
  // Returns when the dialog has closed. The item is reloaded whatever the result, even after a
  // cancel.
  DialogBoxParam(entry_.instance, IDD_TODAY_PROGRAM_LIST, window_, entry_.options, 0);
  // As the Today screen does after its settings: the item is made anew from what was saved.
  LoadItem();
}

void TodayScreen::DrawWatermark(TODAYDRAWWATERMARKINFO& info) {
  if (!info.hdc || !look_.watermark) return;
  // The offset from the target window to the screen window. For a child at (0, 20), its pixel (5,
  // 3) takes the picture's (5, 23), so the background runs on unbroken. Without a window the
  // offset stays zero.
  POINT origin{0, 0};
  if (info.hwnd) {
    ClientToScreen(info.hwnd, &origin);
    ScreenToClient(window_, &origin);
  }
  // Straight into the target's pixels: the item asks for this at every paint.
  const gfx::Bitmap& picture = *look_.watermark;
  gfx::Bitmap& target = info.hdc->Surface();
  for (int y = std::max<int>(info.rc.top, 0); y < info.rc.bottom && y < target.Height(); ++y)
    for (int x = std::max<int>(info.rc.left, 0); x < info.rc.right && x < target.Width(); ++x) {
      const int sx = x + origin.x, sy = y + origin.y;
      // Pixels beyond the picture's edges keep what the target already held.
      if (sx >= 0 && sy >= 0 && sx < picture.Width() && sy < picture.Height())
        target.Set(x, y, picture.At(sx, sy));
    }
}

LRESULT TodayScreen::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
    SetWindowLong(window, GWL_USERDATA, LONG_PTR(create->lpCreateParams));
    // CreateWindowEx has not returned yet, so window_ is set here for Handle, which works through
    // it from this message on.
    reinterpret_cast<TodayScreen*>(create->lpCreateParams)->window_ = window;
  }
  auto* self = reinterpret_cast<TodayScreen*>(GetWindowLong(window, GWL_USERDATA));
  if (!self) return DefWindowProc(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT TodayScreen::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window_, &ps);
      TODAYDRAWWATERMARKINFO info;
      info.hdc = dc;
      GetClientRect(window_, &info.rc);
      DrawWatermark(info);
      EndPaint(window_, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased; WM_PAINT draws the watermark over it, which avoids a
      // flash.
      return 1;
    case WM_TIMER:
      if (wParam == kRefreshTimer) QueryRefresh();
      return 0;
    case WM_WININICHANGE:
      if (wParam == SETTINGCHANGE_TODAY_RELOAD) QueryRefresh();
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kSettingsButtonId && HIWORD(wParam) == BN_CLICKED) OpenSettings();
      return 0;
    case TODAYM_GETCOLOR:
      return wParam == TODAYCOLOR_TEXT ? LRESULT(look_.textColor) : LRESULT(GetSysColor(COLOR_HIGHLIGHT));
    case TODAYM_DRAWWATERMARK:
      DrawWatermark(*reinterpret_cast<TODAYDRAWWATERMARKINFO*>(lParam));
      return 1;
    case WM_DESTROY:
      KillTimer(window_, kRefreshTimer);
      // Cleared after the timer is stopped, which needs the handle; the destructor then has no
      // window left to destroy.
      window_ = nullptr;
      return 0;
    default:
      return DefWindowProc(window_, message, wParam, lParam);
  }
}

}  // namespace today::host
