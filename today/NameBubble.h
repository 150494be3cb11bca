#pragma once
// The name bubble: a borderless popup over everything, shown without activation, that
// holds one text of up to 255 characters. It is a window of its own class (it paints
// itself) rather than a dialog, so that front-ends draw its pixels.
#include <string>

#include "ui/WinApi.h"

namespace today {

class NameBubble {
 public:
  NameBubble() = default;
  NameBubble(const NameBubble&) = delete;
  NameBubble& operator=(const NameBubble&) = delete;

  bool Create(HWND owner, HINSTANCE instance);
  void Destroy();
  HWND Window() const { return window_; }

  // Measures the text and sizes the popup to it (plus 6 pixels each way); stays hidden.
  void SetText(const std::wstring& text);
  const std::wstring& Text() const { return text_; }
  // Shows it with its right edge 10 pixels left of the point and its bottom edge 10
  // pixels above it (screen coordinates; never left of or above 0).
  void ShowNear(POINT screenPoint);
  void Hide();

 private:
  static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  std::wstring text_;
  SIZE size_{0, 0};
};

}  // namespace today
