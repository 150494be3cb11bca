#pragma once
// CAboutOmbrel: the program's version and, when the receiver answers, the firmware
// versions of the GNSS board and the version of the GNSS service.
#include "receiver/GnssReceiver.h"
#include "ui/AfxWin.h"

class CAboutOmbrel : public CDialog {
 public:
  explicit CAboutOmbrel(CGnssReceiver* receiver, CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;

 private:
  CGnssReceiver* receiver_;  // not owned
};
