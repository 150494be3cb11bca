#pragma once
// CSatellitesPage: the second page of the GNSS status sheet. A sky plot fills the page;
// once a second the page reads the satellites in view and hands them to the plot in two
// groups (GPS; GLONASS and SBAS).
#include "receiver/ReceiverRecords.h"
#include "status/ReceiverFreshness.h"
#include "status/SkyPlotCtrl.h"
#include "ui/AfxControls.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CSatellitesPage : public CPropertyPage {
 public:
  explicit CSatellitesPage(CGnssReceiver* receiver);

  // One refresh from the receiver (the timer's work).
  void Refresh();
  // The receiver's port as the user knows it, named while the values are old.
  void SetReceiverPort(std::wstring port) { port_ = std::move(port); }
  const CSkyPlotCtrl& SkyPlot() const { return skyPlot_; }

  static constexpr UINT_PTR kRefreshTimer = 1;
  static constexpr UINT kRefreshMs = 1000;

 protected:
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;

 private:
  CGnssReceiver* receiver_;
  CSkyPlotCtrl skyPlot_;
  SatelliteTable satellites_{};
  int count_ = 0;
  status::ReceiverFreshness freshness_;
  std::wstring port_;
  CStatic noReceiver_;  // over the chart while its values are old
};
