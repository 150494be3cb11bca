#pragma once
// CCorrectionsPage: the page of the GNSS status sheet that watches the correction link,
// in a run with a correction monitor. Once a second it shows the link's state, the
// reference station with its baseline, the age of the corrections, the data rate and
// volume since connect, frames and bad frames, a table per RTCM 3 message type (count,
// rate, last seen) and the hints when the fix does not come. It reads the rover's
// position and satellites from the receiver and sends it nothing.
#include "corrections/CorrectionMonitor.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CCorrectionsPage : public CPropertyPage {
 public:
  // Neither is owned; both outlive the page.
  CCorrectionsPage(CGnssReceiver* receiver, corrections::CorrectionMonitor* monitor);

  void Refresh();
  static constexpr UINT_PTR kRefreshTimer = 1;
  static constexpr UINT kRefreshMs = 1000;

 protected:
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;

 private:
  CGnssReceiver* receiver_;
  corrections::CorrectionMonitor* monitor_;
  CStatic link_, station_, age_, frames_, hints_;
  CListCtrl types_;
};
