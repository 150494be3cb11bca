#pragma once
// CSignalPage: the third page of the GNSS status sheet. A signal-level chart fills the
// page; once a second the page reads the satellites in view, sorts them into the GPS and
// SBAS list, the GLONASS list and one list per further system, and redraws the chart.
#include "receiver/ReceiverRecords.h"
#include "status/ReceiverFreshness.h"
#include "status/SignalBarCtrl.h"
#include "ui/AfxControls.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CSignalPage : public CPropertyPage {
 public:
  explicit CSignalPage(CGnssReceiver* receiver);

  // One refresh from the receiver (the timer's work).
  void Refresh();
  // The receiver's port as the user knows it, named while the values are old.
  void SetReceiverPort(std::wstring port) { port_ = std::move(port); }
  const CSignalBarCtrl& SignalBars() const { return signalBars_; }

  static constexpr UINT_PTR kRefreshTimer = 1;
  static constexpr UINT kRefreshMs = 1000;

 protected:
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;

 private:
  CGnssReceiver* receiver_;
  CSignalBarCtrl signalBars_;
  SatelliteTable satellites_{};
  int count_ = 0;
  status::ReceiverFreshness freshness_;
  std::wstring port_;
  CStatic noReceiver_;  // over the chart while its values are old
};
