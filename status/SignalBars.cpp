#include "status/SignalBars.h"

#include <algorithm>
#include <cwchar>

#include "gfx/GdiObjects.h"
#include "status/NumberFormat.h"

namespace status {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kSbasBar = RGB(255, 128, 128);
constexpr UINT kLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

// Empty entries have PRN 0 and therefore sort to the front of the list.
void SortByPrn(SignalBarList& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const SignalBar& a, const SignalBar& b) { return a.prn < b.prn; });
}

bool HasSignal(const SignalBar& e) { return e.prn != 0 && e.snr != 0; }

// The box a single-line text takes when drawn centred in `area`, cut to the area.
CRect CentredTextBox(CDC& dc, const std::wstring& text, const CRect& area) {
  const CSize extent = dc.GetTextExtent(text);
  const int left = area.left + (area.Width() - extent.cx) / 2;
  const int top = area.top + (area.Height() - extent.cy) / 2;
  CRect box(left, top, left + extent.cx, top + extent.cy);
  box.IntersectRect(box, area);
  return box;
}

// The largest label font from `fontSize` down to 4 points in which every PRN of the
// chart fits its cell with a blank column on either side, so that neighbouring numbers
// stay apart; 4 points when none does (the labels are then cut to their cells).
int LabelFontSize(CDC& dc, const std::vector<SignalBar>& order, int fontSize, int cellWidth) {
  constexpr int kSmallest = 40;
  for (int size = fontSize; size > kSmallest; size -= 5) {
    CFont font;
    font.CreatePointFont(size, L"Arial");
    CFont* old = dc.SelectObject(&font);
    bool fits = true;
    for (const SignalBar& e : order)
      if (HasSignal(e) && dc.GetTextExtent(std::to_wstring(e.prn)).cx > cellWidth - 4) fits = false;
    dc.SelectObject(old);
    if (fits) return size;
  }
  return kSmallest;
}

std::wstring TwoDigits(int value) {
  wchar_t buffer[16];
  std::swprintf(buffer, 16, L"%02d", value);
  return buffer;
}

}  // namespace

void SignalBarChart::Draw(CDC& dc, const RECT& client) {
  lastCharts_.clear();
  const int wl = client.left + 10, wt = client.top + 10, wr = client.right - 10, wb = client.bottom - 30;
  const int h = wb - wt;

  LOGFONT header;
  header.lfHeight = 86;
  header.lfWeight = 600;
  header.lfFaceName = L"Arial";
  CFont headerFont;
  headerFont.CreatePointFontIndirect(&header);
  CFont* oldFont = dc.SelectObject(&headerFont);
  dc.SetBkMode(TRANSPARENT);

  const CRect headerBand(wl, wt, wr, wt + 15);
  dc.FillSolidRect(headerBand, kWhite);
  dc.SetTextColor(colours.windowText);
  dc.DrawText(texts.header, headerBand, DT_CENTER | kLine);

  // The charts under the header: GPS and SBAS, then GLONASS and each further system
  // that has a signal.
  struct LowerChart {
    SignalBarList* list;
    std::wstring count;
  };
  std::vector<LowerChart> lower;
  if ((groupFlags & kSignalShowGlonass) && glonassWithSignal != 0)
    lower.push_back({&listB, InsertNumber(texts.glonassCount, glonassWithSignal)});
  if (groupFlags & kSignalShowFurtherSystems)
    for (size_t system = 0; system < furtherLists.size(); ++system)
      if (furtherWithSignal[system] != 0)
        lower.push_back(
            {&furtherLists[system], InsertNumber(texts.furtherCounts[system], furtherWithSignal[system])});

  // GPS and SBAS keep the upper half and a second chart the lower half. More charts share
  // the space under the header evenly, down into the margin kept under two charts, each
  // with a narrower count band and a small gap below it.
  const int slots = 1 + std::max<int>(1, int(lower.size()));
  const bool halves = slots == 2;
  const int rowsTop = wt + 18, rowsBottom = client.bottom - 10;
  const int rowHeight = (rowsBottom - rowsTop) / slots, bandHeight = halves ? 15 : 13;
  auto bandTop = [&](int slot) { return halves ? wt + slot * (h / 2) + 25 : rowsTop + slot * rowHeight; };
  auto barsBottom = [&](int slot) {
    if (halves) return slot == 0 ? wb - h / 2 : wb;
    return slot == slots - 1 ? rowsBottom : bandTop(slot) + rowHeight - 4;
  };
  auto drawChart = [&](int slot, SignalBarList& list, const std::wstring& count,
                       const std::wstring& rightCount) {
    const CRect band(wl, bandTop(slot), wr, bandTop(slot) + bandHeight);
    DrawCounts(dc, band, count, rightCount);
    DrawBars(dc, list, CRect(wl, band.bottom, wr, barsBottom(slot)));
    lastCharts_.back().countText = count;
  };
  if (groupFlags & kSignalShowGpsSbas)
    drawChart(0, listA, InsertNumber(texts.gpsCount, gpsWithSignal),
              sbasWithSignal != 0 ? InsertNumber(texts.sbasCount, sbasWithSignal) : std::wstring());
  for (size_t i = 0; i < lower.size(); ++i) drawChart(int(i) + 1, *lower[i].list, lower[i].count, {});
  dc.SelectObject(oldFont);
}

void SignalBarChart::DrawCounts(CDC& dc, const CRect& band, const std::wstring& count,
                                const std::wstring& rightCount) {
  dc.FillSolidRect(band, kWhite);
  dc.SetTextColor(colours.windowText);
  dc.DrawText(count, CRect(band.left + 5, band.top, band.right, band.bottom), DT_LEFT | kLine);
  if (!rightCount.empty()) dc.DrawText(rightCount, band, DT_RIGHT | kLine);
}

void SignalBarChart::DrawBars(CDC& dc, SignalBarList& list, const CRect& box) {
  SortByPrn(list);

  const int fontSize = std::max(60, box.Width() / 3);
  CFont font;
  font.CreatePointFont(fontSize, L"Arial");
  CFont* oldFont = dc.SelectObject(&font);
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  const int textHeight = tm.tmHeight;

  SignalBarChartLayout layout;
  layout.box = box;
  layout.textHeight = textHeight;
  layout.frame = CRect(box.left, box.top, box.right, box.bottom + 1 - textHeight);
  // A control too small for its margins gets no chart here.
  if (layout.frame.Height() < 2 || layout.frame.Width() < 2) {
    dc.SelectObject(oldFont);
    lastCharts_.push_back(layout);
    return;
  }

  CPen grey(PS_SOLID, 1, kGrey);
  CBrush white(kWhite);
  CPen* oldPen = dc.SelectObject(&grey);
  CBrush* oldBrush = dc.SelectObject(&white);
  dc.Rectangle(layout.frame);
  const int band = layout.frame.Height() / 5;
  for (int i = 0; i < 5; ++i) {
    const int y = layout.frame.bottom - 1 - i * band;
    dc.MoveTo(layout.frame.left, y);
    dc.LineTo(layout.frame.right, y);
  }
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);

  for (const SignalBar& e : list) {
    if (e.snr == 0) continue;
    highestSeen = std::max(highestSeen, e.snr);
    lowestSeen = std::min(lowestSeen, e.snr);
  }
  if (automaticScale) {
    scaleTop = highestSeen;
    scaleBottom = lowestSeen;
  }

  // One cell width for every chart, so that the bars line up from chart to chart.
  int cells = std::max({gpsWithSignal + sbasWithSignal, glonassWithSignal, 1});
  for (int further : furtherWithSignal) cells = std::max(cells, further);
  const int w = box.Width() / cells;
  layout.cellWidth = w;

  // Satellites with a signal take the first cells, in list order; the others follow.
  std::vector<SignalBar> order;
  for (const SignalBar& e : list)
    if (HasSignal(e)) order.push_back(e);
  for (const SignalBar& e : list)
    if (!HasSignal(e)) order.push_back(e);

  const int areaTop = box.top + 1, areaBottom = box.bottom - textHeight;
  const long long areaHeight = areaBottom - areaTop;
  layout.labelFontSize = LabelFontSize(dc, order, fontSize, w);
  CFont labelFont;
  labelFont.CreatePointFont(layout.labelFontSize, L"Arial");
  for (size_t i = 0; i < order.size(); ++i) {
    const SignalBar& e = order[i];
    SignalBarCell cell;
    cell.entry = e;
    const int x1 = box.left + int(i) * w + 1, x2 = box.left + (int(i) + 1) * w - 1;
    if (HasSignal(e)) {
      int height = 1;
      if (scaleTop > scaleBottom) {
        const int s = std::min(std::max(e.snr, scaleBottom), scaleTop);
        height = int(areaHeight * (s - scaleBottom) / (scaleTop - scaleBottom));
        if (height == 0) height = 1;
      }
      cell.bar = CRect(x1, areaBottom - height, x2, areaBottom);
      const COLORREF fill = IsSbasPrn(e.prn) ? kSbasBar : e.used == 1 ? colours.highlight : colours.grayText;
      dc.FillSolidRect(cell.bar, fill);
      cell.snrText = TwoDigits(e.snr);
      // The value stands at the top of the bar, inside it; a bar lower than the text
      // carries it just above, in the text colour, so that the PRN's cell below never
      // cuts it.
      const bool inside = cell.bar.Height() >= textHeight;
      const int snrTop = inside ? cell.bar.top : std::max(areaTop, cell.bar.top - textHeight);
      const CRect snrArea(x1, snrTop, x2, snrTop + textHeight);
      dc.SetTextColor(inside ? colours.highlightText : colours.windowText);
      dc.DrawText(cell.snrText, snrArea, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
      const CSize extent = dc.GetTextExtent(cell.snrText);
      const int left = x1 + (snrArea.Width() - extent.cx) / 2;
      cell.snrRect = CRect(left, snrTop, left + extent.cx, snrTop + extent.cy);
      cell.snrRect.IntersectRect(cell.snrRect, snrArea);
    }
    cell.labelCell = CRect(x1, box.bottom - textHeight + 2, x2 + 1, box.bottom + 2);
    dc.FillSolidRect(cell.labelCell, kWhite);
    if (HasSignal(e)) {
      cell.prnText = std::to_wstring(e.prn);
      dc.SetTextColor(colours.windowText);
      CFont* barFont = dc.SelectObject(&labelFont);
      // Cut to the bar's width, so that a number never runs into its neighbour's.
      const CRect textArea(x1, cell.labelCell.top, x2, cell.labelCell.bottom);
      dc.DrawText(cell.prnText, textArea, DT_CENTER | kLine);
      cell.prnRect = CentredTextBox(dc, cell.prnText, textArea);
      dc.SelectObject(barFont);
    }
    layout.cells.push_back(cell);
  }
  dc.SelectObject(oldFont);
  lastCharts_.push_back(std::move(layout));
}

void SignalBarChart::Render(CDC& target, const RECT& client) {
  const int width = client.right - client.left, height = client.bottom - client.top;
  // Returns before Draw, so LastCharts still describes the previous drawing.
  if (width <= 0 || height <= 0) return;
  CBitmap offScreen;
  offScreen.CreateCompatibleBitmap(&target, width, height);
  // Declared after the bitmap and so destroyed before it, while the bitmap is still selected.
  CDC mem;
  mem.CreateCompatibleDC(&target);
  mem.SelectObject(&offScreen);
  mem.FillSolidRect(0, 0, width, height, kWhite);
  // Draws at the origin of the bitmap; the copy below moves the result to the client's place on
  // the target.
  Draw(mem, CRect(0, 0, width, height));
  target.BitBlt(client.left, client.top, width, height, &mem, 0, 0, SRCCOPY);
}

}  // namespace status
