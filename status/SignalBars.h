#pragma once
// The signal-level chart drawn on a device context: a header, the GPS and SBAS chart with
// its counts, and the GLONASS chart below it. Each satellite with a signal gets a bar
// with its SNR at the top and its PRN underneath. The scale follows the strongest and
// weakest signals seen since the chart was made and only ever widens. CSignalBarCtrl
// puts this on a window.
#include <array>
#include <string>
#include <vector>

#include "gfx/DeviceContext.h"
#include "win32/Types.h"

namespace status {

struct SignalBar {
  int prn = 0;  // 0: empty
  int snr = 0;
  int used = 0;  // 1: used in the solution
  bool operator==(const SignalBar&) const = default;
};

inline constexpr int kSignalBarListSize = 28;
using SignalBarList = std::array<SignalBar, kSignalBarListSize>;

// Group flags.
inline constexpr int kSignalShowGpsSbas = 0x10;
inline constexpr int kSignalShowGlonass = 0x20;

inline bool IsSbasPrn(int prn) { return prn >= 120 && prn <= 138; }

// System colours the chart uses (the window layer's scheme).
struct SignalBarColours {
  COLORREF windowText = RGB(0, 0, 0);
  COLORREF highlight = RGB(0, 0, 128);
  COLORREF highlightText = RGB(255, 255, 255);
  COLORREF grayText = RGB(128, 128, 128);
};

// Texts of the string table: the header and the count formats (each with one "%d").
struct SignalBarTexts {
  std::wstring header = L"Satellites tracked:";
  std::wstring gpsCount = L"GPS: %d";
  std::wstring sbasCount = L"SBAS: %d";
  std::wstring glonassCount = L"GLONASS: %d";
};

// Where the last drawing put one cell of a bar chart.
struct SignalBarCell {
  SignalBar entry;
  CRect bar;                      // empty for an entry without PRN or SNR
  CRect labelCell;                // cleared to white; holds the PRN of a bar
  std::wstring snrText, prnText;  // empty when not drawn
  CRect snrRect, prnRect;         // where those texts were drawn (the ink's box)
};
struct SignalBarChartLayout {
  CRect box;    // what the chart was given
  CRect frame;  // the grey frame around the bars
  int cellWidth = 0;
  int textHeight = 0;
  int labelFontSize = 0;             // tenths of a point: smaller than the bars' when the PRNs need it
  std::vector<SignalBarCell> cells;  // in cell order
};

class SignalBarChart {
 public:
  // The chart into the client rectangle of a context (its background is not touched).
  void Draw(CDC& dc, const RECT& client);
  // Off-screen: a white bitmap of the client size with the chart, copied to the target
  // in one block transfer.
  void Render(CDC& target, const RECT& client);

  int gpsWithSignal = 0;
  int sbasWithSignal = 0;
  int glonassWithSignal = 0;
  SignalBarList listA{};  // GPS and SBAS
  SignalBarList listB{};  // GLONASS
  int scaleTop = 0;
  int scaleBottom = 0;
  int highestSeen = -999;
  int lowestSeen = 999;
  bool automaticScale = true;
  int groupFlags = kSignalShowGpsSbas;
  SignalBarColours colours;
  SignalBarTexts texts;

  // The bar charts of the last drawing: the upper one first; the lower one only when it
  // was drawn.
  const std::vector<SignalBarChartLayout>& LastCharts() const { return lastCharts_; }

 private:
  void DrawBars(CDC& dc, SignalBarList& list, const CRect& box);

  std::vector<SignalBarChartLayout> lastCharts_;
};

}  // namespace status
