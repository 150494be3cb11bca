#pragma once
// CPortSettingsPage: the page of "Serial Port Settings": the handheld port ("COM1" to
// "COM9") that the other device is attached to and its baud rate. The position in the
// baud list is the receiver's rate code (0 = 300 ... 9 = 115200). Sends nothing; a port
// name the receiver's line cannot carry keeps the sheet open with a message.
#include <string>

#include "ui/AfxWin.h"

class CGnssReceiver;

class CPortSettingsPage : public CPropertyPage {
 public:
  explicit CPortSettingsPage(CGnssReceiver* receiver);

  std::wstring portName = L"COM5";
  int baudIndex = 0;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnOK() override;

 private:
  [[maybe_unused]] CGnssReceiver* receiver_;
  CComboBox port_;
  CComboBox baud_;
};
