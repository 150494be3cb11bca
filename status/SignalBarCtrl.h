#pragma once
// CSignalBarCtrl: the signal-level chart (status/SignalBars.h) as a child window that
// paints itself. Every redraw paints the whole chart off-screen and copies it in one
// transfer, so the window never shows half a chart.
#include "status/SignalBars.h"
#include "ui/AfxWin.h"

class CSignalBarCtrl : public CWnd {
 public:
  CSignalBarCtrl();

  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetGroupFlags(int flags) { chart_.groupFlags = flags; }
  // The satellites of the next redraw: both lists and the counts with a signal.
  status::SignalBarChart& Chart() { return chart_; }
  const status::SignalBarChart& Chart() const { return chart_; }
  // Draws now, on the window's own context.
  void Redraw();

  static constexpr const wchar_t* kClassName = L"OmbrelSignalBars";

 protected:
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnPaint() override;

 private:
  status::SignalBarChart chart_;
};
