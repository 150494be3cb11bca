/*
 * Draws satellites on a polar sky chart and moves them without repainting the grid.
 * EraseBackground computes the geometry and must run before Paint, which lays down grid, legend
 * and symbols in that order. Update takes a new table, picks each shown entry's colour and bitmap,
 * and compares it with the table of what is on screen. Symbols are combined with the screen by
 * exclusive-or, so drawing one a second time removes it; this works only while font, label format,
 * geometry and look are the same both times.
 */
#include "status/SkyPlot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "status/NumberFormat.h"

namespace status {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

double Radians(int degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

// PRN 0 marks an empty slot. Azimuth 0 together with elevation 0 counts as no position, yet
// azimuth 0 with elevation 1 is shown.
bool IsVisible(const SkyPlotEntry& e) {
  return e.prn != 0 && e.elevation <= 90 && !(e.azimuth == 0 && e.elevation == 0);
}

SkyPlot::SkyPlot() { SetFontSize(fontSize_); }

// The first index is the group, 0 for GPS and 1 for the others; the second is the state: used with
// signal, used without, not used.
void SkyPlot::SetSymbolBitmaps(int gpsUsed, int otherUsed, int gpsUsedNoSnr, int otherUsedNoSnr,
                               int gpsNotUsed, int otherNotUsed) {
  bitmaps_[0][0] = gpsUsed;
  bitmaps_[1][0] = otherUsed;
  bitmaps_[0][1] = gpsUsedNoSnr;
  bitmaps_[1][1] = otherUsedNoSnr;
  bitmaps_[0][2] = gpsNotUsed;
  bitmaps_[1][2] = otherNotUsed;
}

// Symbols already on screen no longer cancel out once the font differs, so a full repaint must
// come before the next Update that draws.
void SkyPlot::SetFontSize(int tenthsOfPoint) {
  fontSize_ = tenthsOfPoint;
  font_.DeleteObject();
  font_.CreatePointFont(tenthsOfPoint, L"Arial");
}

// Zero and negative steps are ignored, since the grid loops advance by this value and would not
// end.
void SkyPlot::SetRingStep(int degrees) {
  if (degrees > 0) ringStep_ = degrees;
}

void SkyPlot::SetSpokeStep(int degrees) {
  if (degrees > 0) spokeStep_ = degrees;
}

// Both bounds are inclusive. With neither flag set the GPS group is still shown.
std::pair<int, int> SkyPlot::GroupRange() const {
  const bool gps = (groupFlags_ & kSkyPlotShowGps) != 0;
  const bool other = (groupFlags_ & kSkyPlotShowGlonassSbas) != 0;
  if (gps && other) return {0, 1};
  if (other) return {1, 1};
  return {0, 0};
}

// A client of 240 by 268 gives a legend band from y 248 to 268 and a plot area of 226 by 244,
// hence a radius of 113 around (120, 124).
void SkyPlot::EraseBackground(CDC& dc, const RECT& client) {
  CRect field(client);
  field.left += 5;
  field.right -= 5;
  field.bottom -= 20;
  CBrush white(kWhite);
  CPen noOutline(PS_NULL, 1, kWhite);
  CPen* oldPen = dc.SelectObject(&noOutline);
  CBrush* oldBrush = dc.SelectObject(&white);
  dc.Rectangle(field);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);

  legendBand_ = CRect(field.left, field.bottom, field.right, client.bottom);
  dc.FillSolidRect(legendBand_, kWhite);

  plotRect_ = field;
  plotRect_.DeflateRect(2, 2);
  const int width = plotRect_.Width(), height = plotRect_.Height();
  centreX_ = plotRect_.left + width / 2.0;
  centreY_ = plotRect_.top + height / 2.0;
  radius_ = std::min(width, height) / 2.0;
  // A control too small for its margins has no disc to draw on.
  hasGeometry_ = radius_ > 0;
}

// Elevation 90 lies at the centre and 0 on the rim; azimuth runs clockwise from the top. With
// radius 90, azimuth 90 and elevation 30 the point is 60 pixels right of the centre.
CPoint SkyPlot::PolarPoint(int azimuth, int elevation) const {
  const double distance = (90 - elevation) * radius_ / 90;
  const double a = Radians(azimuth);
  return CPoint(int(centreX_) + int(distance * std::sin(a)), int(centreY_) - int(distance * std::cos(a)));
}

void SkyPlot::Paint(CDC& dc) {
  if (!hasGeometry_) return;
  DrawGrid(dc);
  DrawLegend(dc);  // before the symbols: their exclusive-or drawing must find it in place
  const auto [first, last] = GroupRange();
  for (int g = first; g <= last; ++g)
    for (const SkyPlotEntry& e : current_[g])
      if (IsVisible(e)) DrawSymbol(dc, e);
}

void SkyPlot::DrawGrid(CDC& dc) {
  CFont* oldFont = dc.SelectObject(&font_);
  dc.SetBkColor(disc);
  CPen pen(PS_SOLID, 1, gridPen);
  CBrush brush(disc);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.SetTextColor(gridText);

  const int cx = int(centreX_), cy = int(centreY_);
  // The ellipses are filled, so the largest must come first or it would cover the smaller ones.
  // With radius 90 and a step of 30 the radii are 90, 60 and 30. The spokes follow for the same
  // reason.
  for (int d = 0; d <= 89; d += ringStep_) {
    const int r = int(radius_ - d * radius_ / 90);
    dc.Ellipse(cx - r, cy - r, cx + r, cy + r);
  }
  for (int a = 0; a < 360; a += spokeStep_) {
    dc.MoveTo(cx, cy);
    dc.LineTo(int(centreX_ + radius_ * std::sin(Radians(a))), int(centreY_ - radius_ * std::cos(Radians(a))));
  }
  // Opaque text in the disc colour blanks the grid lines behind each label, so the labels come
  // after all lines.
  dc.SetBkMode(OPAQUE);
  for (int a = 0; a < 360; a += spokeStep_) {
    std::wstring text;
    switch (a) {
      case 0:
        text = compass_.north;
        break;
      case 90:
        text = compass_.east;
        break;
      case 180:
        text = compass_.south;
        break;
      case 270:
        text = compass_.west;
        break;
      default:
        text = std::to_wstring(a);
    }
    const CPoint p = PolarPoint(a, labelElevation_);
    const CSize extent = dc.GetTextExtent(text);
    dc.TextOut(p.x - extent.cx / 2, p.y - extent.cy / 2, text);
  }
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldFont);
}

void SkyPlot::DrawLegend(CDC& dc) {
  legend_.clear();
  const auto [first, last] = GroupRange();
  if (first == 0) legend_.push_back({bitmaps_[0][0], {}, {}, legendTexts_.gps});
  if (last == 1) legend_.push_back({bitmaps_[1][0], {}, {}, legendTexts_.glonassSbas});
  // One entry stands for unused satellites of both groups, with the picture of the first group
  // shown.
  legend_.push_back({bitmaps_[first][2], {}, {}, legendTexts_.notUsed});
  if (legendBand_.Height() < 8) return;

  // The items side by side, centred; a smaller font when they do not fit the band.
  constexpr int kDot = 7, kAfterDot = 3, kBetween = 8;
  CFont font;
  int width = 0;
  // Sizes are tenths of a point, tried in half-point steps down to 5 points. If none fits, the
  // smallest tried stays selected and the labels are clipped to the band below.
  for (int size = fontSize_; size >= 50; size -= 5) {
    font.DeleteObject();
    font.CreatePointFont(size, L"Arial");
    CFont* old = dc.SelectObject(&font);
    width = 0;
    for (const SkyPlotLegendItem& item : legend_) width += kDot + kAfterDot + dc.GetTextExtent(item.label).cx;
    width += kBetween * int(legend_.size() - 1);
    dc.SelectObject(old);
    if (width <= legendBand_.Width()) break;
  }
  CFont* oldFont = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kBlack);
  // Labels 20, 60 and 50 wide make 176 with dots and gaps, so in a band of 230 the row starts 27
  // pixels in. A row wider than the band starts at its left edge.
  int x = legendBand_.left + std::max(0, (legendBand_.Width() - width) / 2);
  const int middle = legendBand_.top + legendBand_.Height() / 2;
  for (SkyPlotLegendItem& item : legend_) {
    item.dot = CRect(x, middle - kDot / 2, x + kDot, middle - kDot / 2 + kDot);
    if (CBitmap* bitmap = SymbolBitmap(item.bitmap)) {
      CDC picture;
      picture.CreateCompatibleDC(&dc);
      picture.SelectObject(bitmap);
      const CSize b = bitmap->GetBitmapDimension();
      dc.TransparentBlt(item.dot.left, item.dot.top, b.cx, b.cy, &picture, 0, 0, b.cx, b.cy, kWhite);
    }
    const CSize extent = dc.GetTextExtent(item.label);
    item.text = CRect(item.dot.right + kAfterDot, middle - extent.cy / 2,
                      item.dot.right + kAfterDot + extent.cx, middle - extent.cy / 2 + extent.cy);
    item.text.IntersectRect(item.text, legendBand_);
    RECT box = item.text;
    dc.DrawText(item.label, &box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    x = item.text.right + kBetween;
  }
  dc.SelectObject(oldFont);
}

CSize SkyPlot::SymbolSize() const {
  CDC measure;
  CFont font = font_;
  measure.SelectObject(&font);
  TEXTMETRIC tm;
  measure.GetTextMetrics(&tm);
  return CSize(5 * tm.tmMaxCharWidth, 3 * tm.tmHeight);
}

// Loads a bitmap on first use and keeps it by id. A failed load is kept too, so it is not retried,
// and callers get null and draw without a picture.
CBitmap* SkyPlot::SymbolBitmap(int id) {
  if (id == 0) return nullptr;
  auto it = loadedBitmaps_.find(id);
  if (it == loadedBitmaps_.end()) {
    CBitmap bitmap;
    bitmap.LoadBitmap(UINT(id));
    it = loadedBitmaps_.emplace(id, std::move(bitmap)).first;
  }
  return it->second.IsValid() ? &it->second : nullptr;
}

void SkyPlot::DrawSymbol(CDC& dc, const SkyPlotEntry& entry) {
  const CSize size = SymbolSize();
  const int w = size.cx, h = size.cy;
  if (w <= 0 || h <= 0) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap offScreen;
  offScreen.CreateCompatibleBitmap(&dc, w, h);
  mem.SelectObject(&offScreen);
  mem.SelectObject(&font_);
  // Black is zero and leaves the screen unchanged under exclusive-or, so just the picture and the
  // label take effect.
  mem.FillSolidRect(0, 0, w, h, kBlack);

  int labelTop = 0, anchor = 0;
  if (CBitmap* bitmap = SymbolBitmap(entry.bitmap)) {
    const CSize b = bitmap->GetBitmapDimension();
    CDC picture;
    picture.CreateCompatibleDC(&dc);
    picture.SelectObject(bitmap);
    mem.TransparentBlt(w / 2 - b.cx / 2, 0, b.cx, b.cy, &picture, 0, 0, b.cx, b.cy, kWhite);
    labelTop = b.cy;
    anchor = b.cy / 2;
  } else {
    // Without a bitmap a small cross marks the place. LineTo omits its end point, so the cross
    // covers rows 0 to 4 and its middle is row 2, the anchor.
    TEXTMETRIC tm;
    mem.GetTextMetrics(&tm);
    CPen mark(PS_SOLID, 1, markPen);
    mem.SelectObject(&mark);
    mem.MoveTo(w / 2 - 2, 0);
    mem.LineTo(w / 2 + 3, 5);
    mem.MoveTo(w / 2 + 2, 0);
    mem.LineTo(w / 2 - 3, 5);
    labelTop = tm.tmHeight / 2;
    anchor = 2;
  }
  mem.SetTextColor(entry.textColor);
  mem.SetBkMode(TRANSPARENT);
  RECT box{0, labelTop, w, h};
  mem.DrawText(InsertNumber(labelFormat_, entry.prn), &box, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);

  const CPoint p = PolarPoint(entry.azimuth, entry.elevation);
  // The anchor row, not the middle of the whole block, lands on the satellite's position; the
  // label hangs below. Colours mix with what is there: yellow over white shows as blue.
  dc.BitBlt(p.x - w / 2, p.y - anchor, w, h, &mem, 0, 0, SRCINVERT);
}

void SkyPlot::ChooseLook(int group, SkyPlotEntry& e) const {
  if (e.used == 1) {
    e.textColor = usedText[group];
    e.bitmap = bitmaps_[group][e.snr > 0 ? 0 : 1];
  } else {
    e.textColor = notUsedText[group];
    e.bitmap = bitmaps_[group][2];
  }
}

// Passing no device context updates the tables alone, and a full paint must follow before the next
// Update that draws, because the drawn table then describes symbols not yet on screen.
void SkyPlot::Update(const SkyPlotTable& table, CDC* dc) {
  current_ = table;
  const auto [first, last] = GroupRange();
  for (int g = first; g <= last; ++g) {
    for (int i = 0; i < kSkyPlotGroupSize; ++i) {
      SkyPlotEntry& now = current_[g][i];
      // The look must be chosen before the comparison, which ignores SNR itself: 30 to 35 redraws
      // nothing, while a used satellite falling to 0 is redrawn if its bitmap differs.
      ChooseLook(g, now);
      SkyPlotEntry& shown = drawn_[g][i];
      if (dc == nullptr || !hasGeometry_) {
        shown = now;  // the next paint draws the current table
        continue;
      }
      if (now.prn == shown.prn && now.azimuth == shown.azimuth && now.elevation == shown.elevation &&
          now.textColor == shown.textColor && now.bitmap == shown.bitmap)
        continue;
      // Removal needs the old entry with its old colour and bitmap, so it comes before the entry
      // is overwritten. Overlapping symbols survive, as exclusive-or does not depend on order.
      if (IsVisible(shown)) DrawSymbol(*dc, shown);  // the same symbol again removes it
      if (IsVisible(now)) DrawSymbol(*dc, now);
      shown = now;
    }
  }
}

}  // namespace status
