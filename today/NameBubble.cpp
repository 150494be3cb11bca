/*
 * Shows one text in a small topmost popup sized to fit it. Create makes the window hidden and
 * passes it the object's pointer, through which the window procedure finds the text to paint.
 * SetText measures, resizes and hides, and ShowNear then places and shows the popup. The window
 * keeps that pointer, so the object must outlive it.
 */
#include "today/NameBubble.h"

#include "platform/Text.h"

namespace today {
namespace {

constexpr const wchar_t* kBubbleClass = L"cOmbrelNameBubble";
constexpr int kPadding = 6;
constexpr size_t kMaxText = 255;

// Made on first use and shared by measuring and painting, so the size SetText works out fits what
// WM_PAINT draws.
CFont& BubbleFont() {
  static CFont font;
  if (!font.IsValid()) {
    LOGFONT lf{};
    lf.lfHeight = 13;
    font.CreateFontIndirect(&lf);
  }
  return font;
}

}  // namespace

LRESULT NameBubble::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<NameBubble*>(GetWindowLongPtr(window, GWL_USERDATA));
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
      // Messages that arrive before WM_CREATE find no pointer here, hence the test of `self` when
      // painting.
      SetWindowLongPtr(window, GWL_USERDATA, LONG_PTR(create->lpCreateParams));
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased; WM_PAINT fills the whole client area itself, which
      // avoids flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT client;
      GetClientRect(window, &client);
      dc->FillSolidRect(client, RGB(255, 255, 255));
      dc->SelectObject(&BubbleFont());
      dc->SetBkMode(OPAQUE);
      dc->SetBkColor(RGB(255, 255, 255));
      dc->SetTextColor(RGB(0, 0, 0));
      if (self) dc->TextOut(2, 2, self->text_);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      ShowWindow(window, SW_HIDE);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

bool NameBubble::Create(HWND owner, HINSTANCE instance) {
  // A handle whose window is already gone, for example destroyed with its owner, does not count,
  // and a new window is made.
  if (window_ && IsWindow(window_)) return true;
  WNDCLASS wc;
  wc.lpfnWndProc = Procedure;
  wc.hInstance = instance;
  wc.lpszClassName = kBubbleClass;
  UnregisterClass(kBubbleClass, instance);
  RegisterClass(&wc);
  window_ = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kBubbleClass, L"", WS_POPUP, 0, 0, 1, 1, owner,
                           nullptr, instance, this);
  return window_ != nullptr;
}

void NameBubble::Destroy() {
  if (window_) DestroyWindow(window_);
  window_ = nullptr;
}

void NameBubble::SetText(const std::wstring& text) {
  text_ = platform::CutWide(text, kMaxText);
  gfx::Bitmap scratch(1, 1);
  CDC dc(scratch);
  dc.SelectObject(&BubbleFont());
  // An empty text is measured as a space to keep a usable size.
  const CSize extent = dc.GetTextExtent(text_.empty() ? std::wstring(L" ") : text_);
  TEXTMETRIC metrics;
  dc.GetTextMetrics(&metrics);
  size_ = {extent.cx + kPadding, std::max<LONG>(extent.cy, metrics.tmHeight) + kPadding};
  if (window_) {
    SetWindowText(window_, text_.c_str());  // front-ends and tests read it from there
    ShowWindow(window_, SW_HIDE);
    SetWindowPos(window_, nullptr, 0, 0, size_.cx, size_.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, FALSE);
  }
}

void NameBubble::ShowNear(POINT screenPoint) {
  if (!window_) return;
  // With a 46 by 19 bubble, the point (100, 50) gives (44, 21); at x = 30 the result would be -26,
  // so 0 is used.
  const int x = std::max<int>(0, screenPoint.x - 10 - size_.cx);
  const int y = std::max<int>(0, screenPoint.y - 10 - size_.cy);
  SetWindowPos(window_, HWND_TOPMOST, x, y, size_.cx, size_.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
}

void NameBubble::Hide() {
  if (window_) ShowWindow(window_, SW_HIDE);
}

}  // namespace today
