/*
 * Hosts the launcher on the Today screen: it creates the child window, turns its messages into
 * ItemController calls and answers the controller's requests through ItemServices. The controller,
 * bubble and entry starter are function-local statics, so they outlive a single window.
 * CreateItemWindow has to store the instance and load the configuration before the window exists,
 * because WM_CREATE uses both. The host's refresh query then supplies the height and starts the
 * icon timer, so painting can begin before the icons are loaded.
 */
#include "today/ItemWindow.h"

#include "resources/ResourceIds.h"
#include "today/EntryLauncher.h"
#include "today/EntryPaths.h"
#include "today/ItemController.h"
#include "today/ItemPainter.h"
#include "today/ItemResources.h"
#include "today/LauncherConfigStore.h"
#include "today/NameBubble.h"
#include "today/TodayItemExports.h"

namespace today {
namespace {

HINSTANCE& Instance() {
  static HINSTANCE instance = nullptr;
  return instance;
}

NameBubble& Bubble() {
  static NameBubble bubble;
  return bubble;
}

EntryStarter& Starter() {
  static EntryStarter starter = [](const std::wstring& file, const std::wstring& arguments) {
    LaunchEntryOnDesktop(file, arguments);
  };
  return starter;
}

// Reads the window handle from the shared state at each call, so one object keeps serving after
// the window is destroyed and made anew.
class WindowServices : public ItemServices {
 public:
  void StartEntry(const std::wstring& file, const std::wstring& arguments) override {
    Starter()(file, arguments);
  }
  bool IsFolder(const std::wstring& file) override { return EntryIsFolder(file); }
  void OpenOptionsDialog() override { OpenOptionsFromItem(TheItemState().window); }
  bool RecognizeHold() override { return RecognizeTapAndHold(TheItemState().window); }
  void ShowBubble(const std::wstring& text, int penX, int penY) override {
    POINT pen{penX, penY};
    // The pen arrives in client coordinates but the bubble is placed on the screen: with the
    // window's top at 40, a pen at y 30 becomes 70.
    ClientToScreen(TheItemState().window, &pen);
    Bubble().SetText(text);
    Bubble().ShowNear(pen);
  }
  void HideBubble() override { Bubble().Hide(); }
  void CapturePen() override { SetCapture(TheItemState().window); }
  void ReleasePen() override { ReleaseCapture(); }
  void Redraw() override {
    InvalidateRect(TheItemState().window, nullptr, FALSE);
    // Paints at once instead of waiting for the message loop to find the queue empty.
    UpdateWindow(TheItemState().window);
  }
};

ItemController& Controller() {
  static WindowServices services;
  static ItemController controller(TheLauncherConfig(), TheItemState(), services);
  return controller;
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC screen = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  // The window starts with zero size. Drawing is skipped then, but BeginPaint and EndPaint still
  // run, since an area left invalid would bring WM_PAINT again and again.
  if (w > 0 && h > 0) {
    gfx::Bitmap offScreen(w, h, gfx::Rgb(255, 255, 255));
    CDC dc(offScreen);
    const HWND parent = GetParent(window);
    PaintContext context;
    context.textColor = COLORREF(SendMessage(parent, TODAYM_GETCOLOR, TODAYCOLOR_TEXT, 0));
    context.highlightColor = GetSysColor(COLOR_HIGHLIGHT);
    context.drawWatermark = [&](CDC& target) {
      TODAYDRAWWATERMARKINFO info;
      info.hdc = &target;
      info.rc = client;
      info.hwnd = window;
      SendMessage(parent, TODAYM_DRAWWATERMARK, 0, LPARAM(&info));
    };
    PaintItem(dc, TheLauncherConfig(), Controller(), TheItemState(), TheItemResources(), context);
    const RECT& r = ps.rcPaint;
    screen->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &dc, r.left, r.top, SRCCOPY);
  }
  EndPaint(window, &ps);
}

}  // namespace

void SetEntryStarter(EntryStarter starter) { Starter() = std::move(starter); }

void OpenOptionsFromItem(HWND item) {
  ItemState& state = TheItemState();
  // The stored handle can outlast a closed dialog, so IsWindow decides whether it still counts as
  // open.
  if (state.optionsWindow && IsWindow(state.optionsWindow)) {
    BringWindowToTop(state.optionsWindow);
    return;
  }
  state.optionsWindow =
      CreateDialogParam(Instance(), IDD_TODAY_PROGRAM_LIST, item, CustomItemOptionsDlgProc, 0);
}

LRESULT ItemWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ItemState& state = TheItemState();
  switch (message) {
    case WM_CREATE:
      state.window = window;
      Bubble().Create(window, Instance());
      CreateItemFonts();
      LoadGroupPictures();
      Controller().KeepEnabledGroupOrSelectFirst();
      return 0;
    case WM_DESTROY: {
      Bubble().Destroy();
      ReleaseItemResources();
      for (LauncherGroup& group : TheLauncherConfig().Groups) group.Items.clear();
      // A newer window may already have stored its own handle here, which must survive the end of
      // this one.
      if (state.window == window) state.window = nullptr;
      return 0;
    }
    case WM_TODAYCUSTOM_CLEARCACHE:
      return 0;
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE: {
      auto* item = reinterpret_cast<TODAYLISTITEM*>(lParam);
      DWORD height = 0;
      // With no refresh pending the answer is 0, and neither the height nor the timer is touched.
      if (!Controller().QueryRefresh(height)) return 0;
      if (item) item->cyp = height;
      // An IconDelay of 2 gives 1000 ms; a negative one counts as 0.
      SetTimer(window, kIconTimer, UINT(std::max(0, TheLauncherConfig().IconDelay)) * 500u, nullptr);
      return 1;
    }
    case WM_TIMER:
      if (wParam != kIconTimer) break;
      LoadGroupIcons();
      // Timers repeat, so this one is stopped after a single load.
      KillTimer(window, kIconTimer);
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased: Paint covers it from the off-screen bitmap, which avoids
      // flicker.
      return 1;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_LBUTTONDOWN:
      Controller().PenDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    case WM_LBUTTONUP:
      Controller().PenUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

HWND CreateItemWindow(TODAYLISTITEM* item, HWND parent) {
  if (!item || !item->fEnabled) return nullptr;
  Instance() = item->hinstDLL;
  LoadLauncherConfig();
  // Destroying a window leaves its class registered, and registering the same name again would
  // fail.
  UnregisterClass(kItemWindowClass, Instance());
  // Static because the class keeps a pointer to the brush after this function returns.
  static CBrush white(RGB(255, 255, 255));
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ItemWindowProc;
  wc.hInstance = Instance();
  wc.hbrBackground = &white;
  wc.lpszClassName = kItemWindowClass;
  RegisterClass(&wc);
  TheItemState().refreshPending = true;
  return CreateWindowEx(0, kItemWindowClass, L"Ombrel", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                        Instance(), nullptr);
}

}  // namespace today
