#pragma once
// CNtripStationDialog ("NTRIP Stations"): the stations of a caster's source table in a
// sortable list (Station, Name, Distance from the current fix), sorted by Station. OK
// returns the chosen station's mount point and identifier as the table stores them and
// its NMEA flag; Details... shows the station's whole record
// (CNtripStationDetailDialog).
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "links/StationTable.h"
#include "status/SortListCtrl.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CNtripStationDialog : public CDialog {
 public:
  // The receiver and the stations are not owned; they outlive the dialog.
  CNtripStationDialog(CGnssReceiver* receiver, const StationList& stations, CWnd* parent);
  // For the computer's correction link: besides the three columns, Format, Systems,
  // Login and NMEA; sorted by distance when there is a fix; Enter or a double tap on a
  // row chooses it; `caption` (when not empty) says the table came from the cache.
  struct ComputerLinkView {
    std::wstring caption;
  };
  CNtripStationDialog(CGnssReceiver* receiver, const StationList& stations, CWnd* parent,
                      ComputerLinkView view);

  const std::wstring& SelectedMountPoint() const { return mountPoint_; }
  const std::wstring& SelectedIdentifier() const { return identifier_; }
  int SelectedNmea() const { return nmea_; }

  static constexpr int kRowHeight = 18;
  static constexpr int kButtonStrip = 35;
  static constexpr int kButtonWidth = 95, kButtonHeight = 25, kButtonMargin = 5;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void OnDetails();
  // The station of the first selected row; nullptr without one.
  const StationRecord* SelectedStation(double* distance) const;

  CGnssReceiver* receiver_;
  const StationList& stations_;
  CSortListCtrl list_;
  links::DistanceUnit unit_;
  std::vector<links::StationRow> rows_;
  std::wstring mountPoint_, identifier_;
  int nmea_ = 0;
  std::optional<ComputerLinkView> computerLink_;
  static constexpr std::chrono::milliseconds kDoubleTap{600};
  int lastTapRow_ = -1;
  std::chrono::steady_clock::time_point lastTap_{};
};

// CNtripStationDetailDialog ("NTRIP Station Details"): the twelve rows of one station.
class CNtripStationDetailDialog : public CDialog {
 public:
  CNtripStationDetailDialog(const StationRecord& station, double distance, const links::DistanceUnit& unit,
                            CWnd* parent);

 protected:
  BOOL OnInitDialog() override;

 private:
  StationRecord station_;
  double distance_;
  links::DistanceUnit unit_;
  CSortListCtrl list_;
};
