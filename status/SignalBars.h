#pragma once
// The signal-level chart drawn on a device context: a header, the GPS and SBAS chart with
// its counts, the GLONASS chart below it, and below that a chart of its own for each
// further system with a signal (Galileo, BeiDou, QZSS, NavIC). Each satellite with a
// signal gets a bar with its SNR at the top and its PRN underneath. The scale follows the strongest and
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
inline constexpr int kSignalShowFurtherSystems = 0x40;

// The systems beyond GPS, SBAS and GLONASS, each with a chart of its own, in the order
// they are drawn.
enum SignalSystem : int { kSignalGalileo, kSignalBeidou, kSignalQzss, kSignalNavic };
inline constexpr int kFurtherSignalSystems = 4;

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
  std::array<std::wstring, kFurtherSignalSystems> furtherCounts = {L"Galileo: %d", L"BeiDou: %d", L"QZSS: %d",
                                                                   L"NavIC: %d"};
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
  CRect box;               // what the chart was given
  std::wstring countText;  // the count over it ("GLONASS: 5"; the SBAS count aside)
  CRect frame;             // the grey frame around the bars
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
  // Galileo, BeiDou, QZSS and NavIC (by SignalSystem): drawn when the flag is set and the
  // system has a signal.
  std::array<int, kFurtherSignalSystems> furtherWithSignal{};
  std::array<SignalBarList, kFurtherSignalSystems> furtherLists{};
  int scaleTop = 0;
  int scaleBottom = 0;
  int highestSeen = -999;
  int lowestSeen = 999;
  bool automaticScale = true;
  int groupFlags = kSignalShowGpsSbas;
  SignalBarColours colours;
  SignalBarTexts texts;

  // The bar charts of the last drawing, from the top: GPS and SBAS, then GLONASS and each
  // further system, only those that were drawn.
  const std::vector<SignalBarChartLayout>& LastCharts() const { return lastCharts_; }

 private:
  void DrawBars(CDC& dc, SignalBarList& list, const CRect& box);
  // The count band above a chart: `count` at the left, `rightCount` (if any) at the right.
  void DrawCounts(CDC& dc, const CRect& band, const std::wstring& count, const std::wstring& rightCount);

  std::vector<SignalBarChartLayout> lastCharts_;
};

}  // namespace status
