#pragma once
// How the sortable list's header draws one of its items: the face, the title in the
// space the sort mark leaves (shortened with "..." when it does not fit) and, on the sort
// column, a hollow triangle drawn with a highlight and a shadow pen.
#include <string>

#include "gfx/DeviceContext.h"

namespace status {

enum class SortMark { kNone, kAscending, kDescending };

struct HeaderColours {
  COLORREF face = RGB(192, 192, 192);
  COLORREF text = RGB(0, 0, 0);
  COLORREF highlight = RGB(255, 255, 255);
  COLORREF shadow = RGB(128, 128, 128);
};

struct HeaderItemLook {
  std::wstring title;
  UINT textAlign = DT_LEFT;  // DT_LEFT, DT_CENTER or DT_RIGHT
  bool pressed = false;
  SortMark mark = SortMark::kNone;
};

// The title as it fits in `width` pixels: whole, or its first n characters and "..."
// for the largest n that fits; then "..", ".", nothing.
std::wstring ShortenedTitle(const CDC& dc, const std::wstring& title, int width);

// Draws the item into `item` (rectangle L, T, R, B of the header's surface).
void PaintHeaderItem(CDC& dc, const CRect& item, const HeaderItemLook& look, const HeaderColours& colours);

}  // namespace status
