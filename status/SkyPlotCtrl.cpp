/*
 * Puts a sky plot in a child window: window messages and setters are passed to one plot object,
 * which holds all the state and does the drawing. Setters store a value and then request a full
 * repaint, while a table update can draw straight onto the window. The background erase must
 * precede the paint, because it sets the geometry the paint uses.
 */
#include "status/SkyPlotCtrl.h"

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

void RegisterSkyPlotClass() {
  // The static initialiser runs once, so later controls reuse the registered class.
  static const bool registered = [] {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = CSkyPlotCtrl::kClassName;
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
}

}  // namespace

CSkyPlotCtrl::CSkyPlotCtrl() {
  using resources::String;
  plot_.SetCompassLabels(
      status::CompassLabels{String(IDS_NORTH), String(IDS_EAST), String(IDS_SOUTH), String(IDS_WEST)});
  plot_.SetLegendTexts(status::SkyPlotLegendTexts{String(IDS_LEGEND_GPS), String(IDS_LEGEND_GLONASS_SBAS),
                                                  String(IDS_LEGEND_NOT_USED)});
}

BOOL CSkyPlotCtrl::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  RegisterSkyPlotClass();
  return CWnd::Create(kClassName, text, style | WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CSkyPlotCtrl::Repaint() {
  // Without a window the setting just waits in the plot; TRUE also requests the background erase.
  if (m_hWnd) Invalidate(TRUE);
}

void CSkyPlotCtrl::SetGroupFlags(int flags) {
  plot_.SetGroupFlags(flags);
  Repaint();
}

void CSkyPlotCtrl::SetSymbolBitmaps(int gpsUsed, int otherUsed, int gpsUsedNoSnr, int otherUsedNoSnr,
                                    int gpsNotUsed, int otherNotUsed) {
  plot_.SetSymbolBitmaps(gpsUsed, otherUsed, gpsUsedNoSnr, otherUsedNoSnr, gpsNotUsed, otherNotUsed);
  Repaint();
}

void CSkyPlotCtrl::SetFontSize(int tenthsOfPoint) {
  plot_.SetFontSize(tenthsOfPoint);
  Repaint();
}

void CSkyPlotCtrl::SetRingStep(int degrees) {
  plot_.SetRingStep(degrees);
  Repaint();
}

void CSkyPlotCtrl::SetSpokeStep(int degrees) {
  plot_.SetSpokeStep(degrees);
  Repaint();
}

void CSkyPlotCtrl::SetLabelFormat(const std::wstring& format) {
  plot_.SetLabelFormat(format);
  Repaint();
}

void CSkyPlotCtrl::Update(const status::SkyPlotTable& table, bool redraw) {
  // Only changed symbols are redrawn here, so nothing is invalidated.
  if (redraw && m_hWnd) {
    CClientDC dc(this);
    plot_.Update(table, &dc);
    return;
  }
  plot_.Update(table, nullptr);
  Repaint();
}

BOOL CSkyPlotCtrl::OnEraseBkgnd(CDC* dc) {
  if (!dc) return FALSE;
  CRect client;
  GetClientRect(&client);
  plot_.EraseBackground(*dc, client);
  // TRUE tells Windows the background is done.
  return TRUE;
}

void CSkyPlotCtrl::OnPaint() {
  // Constructing this triggers any pending background erase, before the grid is drawn.
  CPaintDC dc(this);
  plot_.Paint(dc);
}
