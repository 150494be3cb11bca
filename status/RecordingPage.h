#pragma once
// CRecordingPage: the fourth page of the GNSS status sheet, in a run that records. Two
// boxes start and stop the recordings of the receiver's line at once (they go on after
// the sheet closes): a GPX track and the NMEA log. Under each, the file being written and,
// for the track, its points so far, refreshed once a second.
#include "toolbase/Recordings.h"
#include "ui/AfxWin.h"

class CRecordingPage : public CPropertyPage {
 public:
  // The recordings are not owned; they outlive the page.
  explicit CRecordingPage(toolbase::Recordings* recordings);

  void Refresh();
  static constexpr UINT_PTR kRefreshTimer = 1;
  static constexpr UINT kRefreshMs = 1000;

 protected:
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;

 private:
  void Switch(toolbase::RecordingKind kind, CButton& box);

  toolbase::Recordings* recordings_;
  CButton track_, nmea_;
  CStatic trackFile_, nmeaFile_;
};
