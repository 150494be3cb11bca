#pragma once
// CGnssStatusSheet: what the receiver is doing right now, on three pages (Position,
// Satellites, Signal) that poll the receiver once a second, and in a run that records, a
// fourth (Record) that switches the recordings of the line, and in a run with a correction
// monitor, a page (Corrections) that watches the correction link. Nothing on them is sent
// to the receiver, so the sheet does nothing on OK or Cancel.
#include "status/CorrectionsPage.h"
#include "status/PositionPage.h"
#include "status/RecordingPage.h"
#include "status/SatellitesPage.h"
#include "status/SignalPage.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CGnssStatusSheet : public CPropertySheet {
 public:
  // The receiver is not owned; it outlives the sheet. Lengths are in feet when the
  // locale uses the US measurement system.
  explicit CGnssStatusSheet(CGnssReceiver* receiver, toolbase::Recordings* recordings = nullptr,
                            corrections::CorrectionMonitor* monitor = nullptr);
  // The same with the measurement system given rather than read from the locale.
  CGnssStatusSheet(CGnssReceiver* receiver, bool imperial, toolbase::Recordings* recordings = nullptr,
                   corrections::CorrectionMonitor* monitor = nullptr);

  CGnssReceiver* Receiver() const { return receiver_; }
  // The receiver's port as the user knows it, which the pages name while their values
  // are old (the link lost).
  void SetReceiverPort(const std::wstring& port);
  CPositionPage& PositionPage() { return position_; }
  CSatellitesPage& SatellitesPage() { return satellites_; }
  CSignalPage& SignalPage() { return signal_; }

 private:
  CGnssReceiver* receiver_;
  CPositionPage position_;
  CSatellitesPage satellites_;
  CSignalPage signal_;
  CRecordingPage recording_;
  CCorrectionsPage corrections_;
};
