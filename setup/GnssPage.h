#pragma once
// CGnssPage: the page of the GNSS settings sheet. When it opens it hides every row, then
// shows tracking mode and SBAS (empty when the receiver does not tell them), on the
// board handheld the elevation mask when the receiver tells it, and the external antenna
// model when the board's A2D status says an antenna input is there. On OK it sends the
// values in a fixed order: antenna, tracking mode, SBAS, elevation mask. A mask field that
// holds no whole number from 0 to 90 keeps the sheet open with a message, sending nothing.
// A receiver that does not answer a query at all is asked nothing more: the page says so,
// and the rows not asked for stay hidden and send nothing.
#include "ui/AfxWin.h"

class CGnssReceiver;

class CGnssPage : public CPropertyPage {
 public:
  // The receiver is not owned; it outlives the page.
  explicit CGnssPage(CGnssReceiver* receiver);

  // The antenna row is offered (the receiver's first A2D flag was set when the page opened).
  bool ExternalAntennaSelectable() const { return antennaSelectable_; }

 protected:
  BOOL OnInitDialog() override;
  // Refuses to leave (and so to apply) while the shown mask field holds no valid mask.
  BOOL OnKillActive() override;
  void OnOK() override;

 private:
  CGnssReceiver* Receiver() const { return receiver_; }
  void Show(std::initializer_list<int> ids);
  void LoadAntenna(CGnssReceiver& receiver);

  CGnssReceiver* receiver_;
  CComboBox tracking_;
  CButton sbas_;
  CEdit mask_;
  CComboBox antenna_;
  bool antennaSelectable_ = false;
  bool maskShown_ = false;  // the receiver told its mask, so the field holds something to send
  bool sbasShown_ = false;  // the SBAS box was shown (not after a silent receiver's first query)
  int deviceType_ = 0;
};
