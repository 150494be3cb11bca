#pragma once
// CSkyPlotCtrl: the sky plot (status/SkyPlot.h) as a child window that paints itself.
// The background erase lays out the plot, a paint draws the grid and every symbol, and
// an update draws only the symbols that changed, at once, on the window's own context.
#include "status/SkyPlot.h"
#include "ui/AfxWin.h"

class CSkyPlotCtrl : public CWnd {
 public:
  CSkyPlotCtrl();

  // A visible child window of parent; the text plays no part in the drawing.
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetGroupFlags(int flags);
  void SetSymbolBitmaps(int gpsUsed, int otherUsed, int gpsUsedNoSnr, int otherUsedNoSnr, int gpsNotUsed,
                        int otherNotUsed);
  void SetFontSize(int tenthsOfPoint);
  void SetRingStep(int degrees);
  void SetSpokeStep(int degrees);
  void SetLabelFormat(const std::wstring& format);
  // Takes the satellites of both groups; with redraw the changed symbols are drawn now,
  // otherwise at the next paint.
  void Update(const status::SkyPlotTable& table, bool redraw);

  const status::SkyPlot& Plot() const { return plot_; }

  // The registered class of the control's windows.
  static constexpr const wchar_t* kClassName = L"OmbrelSkyPlot";

 protected:
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnPaint() override;

 private:
  void Repaint();
  status::SkyPlot plot_;
};
