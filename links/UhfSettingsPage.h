#pragma once
// CUhfSettingsPage ("Settings"): the radio's own parameters. Each time it is shown it
// reads them from the receiver (and refuses to open for "None" or when the read fails);
// OK writes them, switching the radio on first or off afterwards as the "Turn on" box
// says where the box applies.
#include "links/UhfRadioChoice.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CUhfSettingsPage : public CPropertyPage {
 public:
  CUhfSettingsPage(CGnssReceiver* receiver, links::UhfRadioChoice& choice);

  bool ReadFailed() const { return readFailed_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  void OnOK() override;
  void OnHScroll(UINT code, UINT position, CWnd* control) override;

 private:
  void ShowRows(int type);
  void FillChannels(int type, int port);
  void FillSpeeds(int type, int protocolPosition, int speedPosition);
  void FillProtocols(int type);
  void OnProtocolChanged();
  void ShowSensitivityText();

  CGnssReceiver* receiver_;
  links::UhfRadioChoice& choice_;
  CComboBox channel_;
  CComboBox speed_;
  CComboBox protocol_;
  CSliderCtrl sensitivity_;
  CButton turnOn_;
  bool readFailed_ = false;
  bool turnOnShown_ = false;
};
