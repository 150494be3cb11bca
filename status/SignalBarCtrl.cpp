/*
 * Puts the signal chart on a child window. The constructor loads the chart's texts and Create its
 * colours; the owner then fills the chart through Chart() and calls Redraw. Redraw and OnPaint
 * render the same chart_, so a later repaint shows the same satellites.
 */
#include "status/SignalBarCtrl.h"

#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace {

void RegisterSignalBarClass() {
  // The static runs the registration once, however many charts are created; Create needs the class
  // name to be known first.
  static const bool registered = [] {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = CSignalBarCtrl::kClassName;
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
}

}  // namespace

CSignalBarCtrl::CSignalBarCtrl() {
  using resources::String;
  chart_.texts = status::SignalBarTexts{
      String(IDS_SATELLITES_TRACKED),
      String(IDS_COUNT_GPS),
      String(IDS_COUNT_SBAS),
      String(IDS_COUNT_GLONASS),
      {String(IDS_COUNT_GALILEO), String(IDS_COUNT_BEIDOU), String(IDS_COUNT_QZSS), String(IDS_COUNT_NAVIC)}};
}

BOOL CSignalBarCtrl::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  RegisterSignalBarClass();
  chart_.colours = status::SignalBarColours{GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_HIGHLIGHT),
                                            GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_GRAYTEXT)};
  return CWnd::Create(kClassName, text, style | WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CSignalBarCtrl::Redraw() {
  // Before the window exists there is nothing to draw on; the data stays in chart_ for the first
  // paint.
  if (!m_hWnd) return;
  CClientDC dc(this);
  CRect client;
  GetClientRect(&client);
  chart_.Render(dc, client);
}

BOOL CSignalBarCtrl::OnEraseBkgnd(CDC* dc) {
  if (!dc) return FALSE;
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(client, RGB(255, 255, 255));
  // TRUE reports the background as erased.
  return TRUE;
}

void CSignalBarCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  chart_.Render(dc, client);
}
