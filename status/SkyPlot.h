#pragma once
// The polar sky plot drawn on a device context: a black disc with elevation rings and
// azimuth spokes, compass labels, and one symbol (a dot bitmap and a number) per
// satellite. Symbols are drawn in exclusive-or from a small off-screen bitmap, so drawing
// one twice at the same place removes it again; an update therefore erases and draws
// only the entries that changed. CSkyPlotCtrl puts this on a window.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "gfx/DeviceContext.h"
#include "gfx/GdiObjects.h"
#include "win32/Types.h"

namespace status {

// One satellite as the plot shows it.
struct SkyPlotEntry {
  int prn = 0;             // 0: empty
  int azimuth = 0;         // degrees, clockwise from north
  int elevation = 0;       // degrees above the horizon
  int used = 0;            // 1: used in the solution
  COLORREF textColor = 0;  // chosen by the plot
  int bitmap = 0;          // symbol bitmap resource, chosen by the plot; 0: a cross instead
  int snr = 0;             // only zero or not matters
  bool operator==(const SkyPlotEntry&) const = default;
};

inline constexpr int kSkyPlotGroups = 2;      // 0: GPS; 1: GLONASS and SBAS
inline constexpr int kSkyPlotGroupSize = 20;  // entries per group
using SkyPlotGroup = std::array<SkyPlotEntry, kSkyPlotGroupSize>;
using SkyPlotTable = std::array<SkyPlotGroup, kSkyPlotGroups>;

// Group flags.
inline constexpr int kSkyPlotShowGps = 0x10;
inline constexpr int kSkyPlotShowGlonassSbas = 0x20;

// The compass letters of the spokes at 0, 90, 180 and 270 degrees.
struct CompassLabels {
  std::wstring north = L"N", east = L"E", south = L"S", west = L"W";
};

// An entry is drawn when it has a PRN, stands at most 90 degrees high and is not at
// azimuth 0 and elevation 0 together (which receivers report for "position unknown").
bool IsVisible(const SkyPlotEntry& entry);

// The legend under the disc: what the dots' colours mean.
struct SkyPlotLegendTexts {
  std::wstring gps = L"GPS", glonassSbas = L"GLONASS/SBAS", notUsed = L"not used";
};
struct SkyPlotLegendItem {
  int bitmap = 0;  // the dot shown
  CRect dot;       // where it was drawn
  CRect text;      // the box of its label
  std::wstring label;
};

class SkyPlot {
 public:
  SkyPlot();

  void SetGroupFlags(int flags) { groupFlags_ = flags; }
  int GroupFlags() const { return groupFlags_; }
  // Symbol bitmaps in this order: group 0 used with SNR, group 1 used with SNR, group 0
  // used without SNR, group 1 used without SNR, group 0 not used, group 1 not used.
  void SetSymbolBitmaps(int gpsUsed, int otherUsed, int gpsUsedNoSnr, int otherUsedNoSnr, int gpsNotUsed,
                        int otherNotUsed);
  void SetFontSize(int tenthsOfPoint);
  // Steps of 0 or less would never end a ring or spoke loop; they are ignored.
  void SetRingStep(int degrees);
  void SetSpokeStep(int degrees);
  void SetLabelElevation(int degrees) { labelElevation_ = degrees; }
  // The label of a satellite: its "%d" is the PRN (see NumberFormat.h).
  void SetLabelFormat(std::wstring format) { labelFormat_ = std::move(format); }
  void SetCompassLabels(CompassLabels labels) { compass_ = std::move(labels); }
  void SetLegendTexts(SkyPlotLegendTexts texts) { legendTexts_ = std::move(texts); }

  // The background of the client rectangle: a white field, and from it the plot
  // rectangle, the centre and the radius.
  void EraseBackground(CDC& dc, const RECT& client);
  // The grid and every visible entry of the shown groups of the current table.
  void Paint(CDC& dc);
  // Takes a new table. With a context, erases the symbols of the entries that changed
  // and draws their new ones; without one (or before the first background), the table
  // is only recorded and the next paint shows it.
  void Update(const SkyPlotTable& table, CDC* dc);

  // Where a point of the sky lies on the plot (north up, east right).
  CPoint PolarPoint(int azimuth, int elevation) const;
  const CRect& PlotRect() const { return plotRect_; }
  double Radius() const { return radius_; }
  double CentreX() const { return centreX_; }
  double CentreY() const { return centreY_; }
  bool HasGeometry() const { return hasGeometry_; }
  const SkyPlotTable& Current() const { return current_; }
  const SkyPlotTable& Drawn() const { return drawn_; }
  // The size of a symbol's off-screen bitmap: five widest characters by three lines.
  CSize SymbolSize() const;
  // The legend as the last paint drew it, in the band below the disc.
  const std::vector<SkyPlotLegendItem>& Legend() const { return legend_; }

  // Colours (COLORREF).
  COLORREF gridPen = RGB(128, 0, 255);
  COLORREF disc = RGB(0, 0, 0);
  COLORREF gridText = RGB(255, 255, 255);
  COLORREF usedText[kSkyPlotGroups] = {RGB(255, 255, 0), RGB(0, 240, 60)};
  COLORREF notUsedText[kSkyPlotGroups] = {RGB(192, 192, 192), RGB(192, 192, 192)};
  COLORREF markPen = RGB(0, 255, 0);

 private:
  void ChooseLook(int group, SkyPlotEntry& entry) const;
  void DrawGrid(CDC& dc);
  void DrawLegend(CDC& dc);
  void DrawSymbol(CDC& dc, const SkyPlotEntry& entry);
  CBitmap* SymbolBitmap(int id);
  std::pair<int, int> GroupRange() const;

  CRect plotRect_;
  double centreX_ = 0, centreY_ = 0, radius_ = 0;
  bool hasGeometry_ = false;
  SkyPlotTable current_{};
  SkyPlotTable drawn_{};
  int groupFlags_ = kSkyPlotShowGps;
  int fontSize_ = 90;
  int labelElevation_ = 15;
  int ringStep_ = 15;
  int spokeStep_ = 30;
  std::wstring labelFormat_ = L"PRN:%d";
  // [group][0 used with SNR, 1 used without SNR, 2 not used]
  int bitmaps_[kSkyPlotGroups][3] = {};
  CompassLabels compass_;
  SkyPlotLegendTexts legendTexts_;
  CRect legendBand_;  // the strip under the white field
  std::vector<SkyPlotLegendItem> legend_;
  CFont font_;
  std::map<int, CBitmap> loadedBitmaps_;
};

}  // namespace status
