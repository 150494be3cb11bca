/*
 * Paints one header item: face, then title, then the sort triangle, with a clip that confines
 * drawing to the item. A quarter of the item height, h, sets the side margins and the size of the
 * mark. The title is shortened to the width these leave.
 */
#include "status/SortHeaderPainter.h"

namespace status {

std::wstring ShortenedTitle(const CDC& dc, const std::wstring& title, int width) {
  auto fits = [&](const std::wstring& text) { return dc.GetTextExtent(text).cx <= width; };
  if (fits(title)) return title;
  for (size_t n = title.size(); n-- > 0;) {
    std::wstring candidate = title.substr(0, n) + L"...";
    if (fits(candidate)) return candidate;
  }
  for (const wchar_t* dots : {L"..", L"."})
    if (fits(dots)) return dots;
  return {};
}

void PaintHeaderItem(CDC& dc, const CRect& item, const HeaderItemLook& look, const HeaderColours& colours) {
  const int saved = dc.SaveDC();
  dc.IntersectClipRect(item);
  dc.FillSolidRect(item, colours.face);

  const int h = (item.bottom - item.top) / 4;
  CRect text = item;
  if (look.pressed) text.OffsetRect(1, 2);
  text.left += h;
  text.right -= h;
  // For an item 80 wide and 20 high, h is 5: the text runs from 5 to 75, or to 60 with a mark,
  // whose leftmost pixel is at 64.
  if (look.mark != SortMark::kNone) text.right -= 3 * h;
  if (text.right > text.left) {
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(colours.text);
    dc.DrawText(ShortenedTitle(dc, look.title, text.Width()), text,
                look.textAlign | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }

  if (look.mark != SortMark::kNone) {
    const int r = item.right, t = item.top, b = item.bottom;
    CPen highlight(PS_SOLID, 1, colours.highlight);
    CPen shadow(PS_SOLID, 1, colours.shadow);
    CPen* old = dc.SelectObject(&highlight);
    if (look.mark == SortMark::kAscending) {
      // Pointing up: the right side and the base in highlight, the left side in shadow.
      dc.MoveTo(r - 2 * h, t + h);
      dc.LineTo(r - h, b - h - 1);
      // LineTo leaves out its end point, so aiming one pixel further left draws the base up to r -
      // 3h - 1.
      dc.LineTo(r - 3 * h - 2, b - h - 1);
      dc.SelectObject(&shadow);
      dc.MoveTo(r - 3 * h - 1, b - h - 1);
      dc.LineTo(r - 2 * h, t + h - 1);
    } else {
      // Pointing down: the right side in highlight, the left side and the top in shadow.
      dc.MoveTo(r - h - 1, t + h);
      dc.LineTo(r - 2 * h - 1, b - h);
      dc.SelectObject(&shadow);
      dc.MoveTo(r - 2 * h - 2, b - h);
      dc.LineTo(r - 3 * h - 1, t + h);
      dc.LineTo(r - h - 1, t + h);
    }
    // The pens are destroyed at the end of this block and must not be selected then.
    dc.SelectObject(old);
  }
  dc.RestoreDC(saved);
}

}  // namespace status
