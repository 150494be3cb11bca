// CDC: text output, measuring and DrawText's layout (alignment, word break, ellipsis).
#include <algorithm>

#include "gfx/DcPainter.h"
#include "gfx/FontFace.h"

namespace {

// Where a line's glyphs go: the first pen position and the width of the line. Unlike
// GDI, the extent also covers ink that overhangs the advances (a first glyph reaching
// left of its pen, a last one reaching past its advance), so text drawn at x lies in
// [x, x + extent) and alignment and clipping never cut a glyph.
struct LineLayout {
  // Distance from the line's left edge to the first pen position; above zero only when the first
  // glyph's ink reaches left of its pen.
  int penStart = 0;
  int width = 0;
};

// Measuring and drawing both use this, so they agree on where a line begins and ends. For a single
// glyph with left -2, width 6 and advance 5, penStart is 2, the ink ends at 2 - 2 + 6 = 6, the pen
// at 7, and the width is 7. Empty text gives zeros and never reaches text[0].
LineLayout Layout(gfx::FontFace& face, const std::wstring& text) {
  LineLayout l;
  if (text.empty()) return l;
  const gfx::Glyph& first = face.GetGlyph(char32_t(text[0]));
  if (first.width > 0 && first.left < 0) l.penStart = -first.left;
  int pen = l.penStart, right = 0;
  for (wchar_t c : text) {
    const gfx::Glyph& g = face.GetGlyph(char32_t(c));
    // The furthest ink is kept over all glyphs, since a wide overhang may come from one before the
    // last. Glyphs without ink, such as blanks, count only through their advance.
    if (g.width > 0) right = std::max(right, pen + g.left + g.width);
    pen += g.advance;
  }
  l.width = std::max(pen, right);
  return l;
}

int Width(gfx::FontFace& face, const std::wstring& text) { return Layout(face, text).width; }

// GDI's mnemonic prefixes: "&x" draws x underlined, "&&" draws "&".
std::wstring StripPrefix(const std::wstring& text, int* underlineIndex) {
  // "&Open && Close" becomes "Open & Close" with index 0. A lone "&" at the end is dropped, and
  // when several characters are marked the last one wins.
  std::wstring out;
  *underlineIndex = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) {
      ++i;
      // Taken before the character is appended, the output's size is that character's index in the
      // stripped text.
      if (text[i] != L'&') *underlineIndex = int(out.size());
    } else if (text[i] == L'&') {
      continue;
    }
    out += text[i];
  }
  return out;
}

struct Line {
  std::wstring text;
  int underline = -1;  // index in text, or -1
};

// Breaks one paragraph into lines no wider than maxWidth at blanks, as (start, length)
// in the paragraph. A word wider than maxWidth stands alone on its line; blanks at a
// break are dropped; the paragraph's leading blanks stay on its first line.
std::vector<std::pair<size_t, size_t>> BreakParagraph(gfx::FontFace& face, const std::wstring& para,
                                                      int maxWidth) {
  std::vector<std::pair<size_t, size_t>> words;  // [start, end)
  for (size_t i = 0; i < para.size();) {
    if (para[i] == L' ') {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < para.size() && para[i] != L' ') ++i;
    words.emplace_back(start, i);
  }
  std::vector<std::pair<size_t, size_t>> lines;
  // A paragraph that is empty or all blanks still yields one empty line, so it keeps its height in
  // the layout.
  if (words.empty()) {
    lines.emplace_back(0, 0);
    return lines;
  }
  size_t k = 0;
  while (k < words.size()) {
    const size_t start = lines.empty() ? 0 : words[k].first;
    // Each line takes at least one word before any width is tested, so a word that is too wide
    // cannot stall the loop. With room for five equal characters, "aa bb cc" gives (0, 5) and (6,
    // 2).
    size_t j = k + 1;
    while (j < words.size() && Width(face, para.substr(start, words[j].second - start)) <= maxWidth) ++j;
    lines.emplace_back(start, words[j - 1].second - start);
    k = j;
  }
  return lines;
}

// The longest prefix followed by "..." that fits maxWidth (just "..." when none does).
std::wstring EndEllipsis(gfx::FontFace& face, const std::wstring& text, int maxWidth) {
  if (Width(face, text) <= maxWidth) return text;
  // One character is dropped at a time and the whole candidate measured again, dots included. At n
  // = 0 the dots are returned even if they are too wide themselves.
  size_t n = text.size();
  while (n > 0 && Width(face, text.substr(0, n) + L"...") > maxWidth) --n;
  return text.substr(0, n) + L"...";
}

}  // namespace

CSize CDC::GetTextExtent(const std::wstring& text) const {
  gfx::FontFace& face = *state_.font.Face();
  return CSize(Width(face, text), face.Height());
}

CSize CDC::GetTextExtent(const wchar_t* text, int count) const {
  // Nothing to measure still reports the height of a line, with no width.
  if (!text || count <= 0) return CSize(0, state_.font.Face()->Height());
  return GetTextExtent(std::wstring(text, size_t(count)));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
  if (!tm) return FALSE;
  gfx::FontFace& face = *state_.font.Face();
  const LOGFONT& lf = face.LogFont();
  tm->tmHeight = face.Height();
  tm->tmAscent = face.Ascent();
  tm->tmDescent = face.Descent();
  tm->tmInternalLeading = face.InternalLeading();
  tm->tmExternalLeading = 0;
  tm->tmAveCharWidth = face.AveCharWidth();
  tm->tmMaxCharWidth = face.MaxCharWidth();
  tm->tmWeight = lf.lfWeight;
  tm->tmItalic = lf.lfItalic;
  tm->tmUnderlined = lf.lfUnderline;
  tm->tmStruckOut = lf.lfStrikeOut;
  return TRUE;
}

// Draws one line with its cell's top-left at logical (x, y): background when opaque,
// then the glyphs blended by coverage, then underline/strike-out.
void CDC::DrawTextLine(int x, int y, const std::wstring& text, int underlineIndex) {
  gfx::FontFace& face = *state_.font.Face();
  const LineLayout layout = Layout(face, text);
  const int width = layout.width;
  // The background spans the full cell height and the same width that Width reports. Like the
  // glyphs and bars below, it ignores the context's drawing mode.
  if (state_.bkMode == OPAQUE) {
    const gfx::Color bk = gfx::ToColor(state_.bkColor);
    for (int row = y; row < y + face.Height(); ++row)
      Painter::PaintSpan(*this, row, x, x + width - 1, bk, R2_COPYPEN);
  }
  const gfx::Color fg = gfx::ToColor(state_.textColor);
  const int fr = (fg >> 16) & 0xFF, fgG = (fg >> 8) & 0xFF, fb = fg & 0xFF;
  const int baseline = y + face.Ascent();
  int penX = x + layout.penStart;
  // An end before the start means that there is no mnemonic to underline.
  int underlineX0 = 0, underlineX1 = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    const gfx::Glyph& g = face.GetGlyph(char32_t(text[i]));
    if (int(i) == underlineIndex) underlineX0 = penX, underlineX1 = penX + g.advance - 1;
    // The glyph loop writes to the surface directly, so the viewport origin is added here;
    // PaintSpan adds it by itself.
    const int gx = penX + g.left + state_.origin.x, gy = baseline - g.top + state_.origin.y;
    for (int row = 0; row < g.height; ++row) {
      const int dy = gy + row;
      if (dy < state_.clip.top || dy >= state_.clip.bottom) continue;
      gfx::Color* dst = surface_->Row(dy);
      const uint8_t* cov = g.coverage.data() + size_t(row) * g.width;
      // The columns of the glyph inside the clip: with clip.left = 10 and gx = 7, c0 is 3, which
      // lands on device column 10. A glyph wholly outside gives c0 >= c1 and the loop does not
      // run.
      const int c0 = std::max(0, int(state_.clip.left) - gx),
                c1 = std::min(g.width, int(state_.clip.right) - gx);
      for (int col = c0; col < c1; ++col) {
        const int a = cov[col];
        if (a == 0) continue;
        gfx::Color& d = dst[gx + col];
        if (a == 255) {
          d = fg;
          continue;
        }
        const int dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
        // Each channel moves from background to text colour by a / 255. Going from 200 to 0 at a =
        // 128 gives 200 - 100 = 100. The result stays between the two values, so the cast cannot
        // wrap.
        d = gfx::Rgb(uint8_t(dr + (fr - dr) * a / 255), uint8_t(dg + (fgG - dg) * a / 255),
                     uint8_t(db + (fb - db) * a / 255));
      }
    }
    penX += g.advance;
  }
  // One pixel up to an em of 27, two from 28 on.
  const int thickness = std::max(1, face.PixelEm() / 14);
  const LOGFONT& lf = face.LogFont();
  auto bar = [&](int x0, int x1, int top) {
    for (int k = 0; k < thickness; ++k) Painter::PaintSpan(*this, top + k, x0, x1, fg, R2_COPYPEN);
  };
  if (lf.lfUnderline && width > 0) bar(x, x + width - 1, baseline + 1);
  if (lf.lfStrikeOut && width > 0) bar(x, x + width - 1, baseline - face.Ascent() / 3);
  // An underlined font already draws this bar under the whole line, so the mnemonic's own is left
  // out.
  if (underlineX1 >= underlineX0 && !lf.lfUnderline) bar(underlineX0, underlineX1, baseline + 1);
}

BOOL CDC::TextOut(int x, int y, const std::wstring& text) {
  gfx::FontFace& face = *state_.font.Face();
  const int width = Width(face, text);
  const UINT align = state_.textAlign;
  if (align & TA_UPDATECP) x = state_.currentPos.x, y = state_.currentPos.y;
  // TA_CENTER includes the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit. The combined value
  // must be tested first and in full, or centred text would be treated as right-aligned.
  if ((align & TA_CENTER) == TA_CENTER)
    x -= width / 2;
  else if (align & TA_RIGHT)
    x -= width;
  if ((align & TA_BASELINE) == TA_BASELINE)
    y -= face.Ascent();
  else if (align & TA_BOTTOM)
    y -= face.Height();
  DrawTextLine(x, y, text, -1);
  // The extent includes overhanging ink, so with left alignment the next call starts clear of this
  // text.
  if (align & TA_UPDATECP) state_.currentPos.x += width;
  return TRUE;
}

int CDC::DrawText(const std::wstring& text, const RECT& rect, UINT format) {
  RECT r = rect;
  // The caller's rectangle is constant, so a request to calculate it is masked out and the text is
  // drawn.
  return DrawText(text, &r, format & ~DT_CALCRECT);
}

int CDC::DrawText(const std::wstring& text, RECT* rect, UINT format) {
  if (!rect) return 0;
  gfx::FontFace& face = *state_.font.Face();
  const int lineHeight = face.Height();
  const CRect box(*rect);
  const int boxWidth = box.Width();

  // Paragraphs, then lines.
  std::vector<std::wstring> paragraphs;
  if (format & DT_SINGLELINE) {
    std::wstring one;
    for (wchar_t c : text)
      if (c != L'\r' && c != L'\n') one += c;
    paragraphs.push_back(one);
  } else {
    std::wstring cur;
    for (wchar_t c : text) {
      // Dropping the carriage return makes "\r\n" a single break.
      if (c == L'\r') continue;
      if (c == L'\n') {
        paragraphs.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    // The rest is added even when empty, so text ending in a newline has an empty last line.
    paragraphs.push_back(cur);
  }
  std::vector<Line> lines;
  for (const auto& para : paragraphs) {
    int underline = -1;
    // Prefixes are removed before lines are broken, so widths are measured on the text that is
    // drawn.
    std::wstring shown = (format & DT_NOPREFIX) ? para : StripPrefix(para, &underline);
    std::vector<std::pair<size_t, size_t>> pieces;
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
      pieces = BreakParagraph(face, shown, boxWidth);
    else
      pieces.emplace_back(0, shown.size());
    for (auto [start, length] : pieces) {
      // The index moves from the paragraph to the line holding it: 7 in a piece starting at 5
      // becomes 2. Other lines get -1.
      int local = underline >= int(start) && underline < int(start + length) ? underline - int(start) : -1;
      lines.push_back({shown.substr(start, length), local});
    }
  }
  // Empty text has produced one empty paragraph; clearing it makes the text height 0.
  if (text.empty()) lines.clear();
  if (format & DT_END_ELLIPSIS)
    for (auto& l : lines) {
      std::wstring cut = EndEllipsis(face, l.text, boxWidth);
      if (cut != l.text) {
        // The last three characters are now the dots, so a mnemonic at or beyond them has been cut
        // away. In "Fi..." only indexes 0 and 1 survive.
        if (l.underline >= int(cut.size()) - 3) l.underline = -1;
        l.text = cut;
      }
    }

  const int textHeight = int(lines.size()) * lineHeight;
  int y = box.top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = box.top + (box.Height() - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      y = box.bottom - lineHeight;
  }

  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const auto& l : lines) widest = std::max(widest, Width(face, l.text));
    // Only the right and bottom sides change, and the function returns before anything is drawn.
    rect->right = rect->left + widest;
    rect->bottom = rect->top + textHeight;
    return textHeight;
  }

  const bool clip = !(format & DT_NOCLIP);
  int saved = 0;
  if (clip) {
    // The narrowed clip must last for this text only, so the state is saved here and restored
    // after the last line.
    saved = SaveDC();
    IntersectClipRect(box);
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const int w = Width(face, lines[i].text);
    int x = box.left;
    if (format & DT_CENTER)
      x = box.left + (boxWidth - w) / 2;
    else if (format & DT_RIGHT)
      x = box.right - w;
    DrawTextLine(x, y + int(i) * lineHeight, lines[i].text, lines[i].underline);
  }
  if (clip) RestoreDC(saved);
  // The height counts from the top of the box: a 16-pixel line centred in a box of 40 starts at 12
  // and returns 28.
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return y - box.top + textHeight;
  return textHeight;
}
