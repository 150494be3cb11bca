#pragma once
// COtherConfigSheet: "Serial Port Settings" for the "Other External Device" link, one
// page (CPortSettingsPage). The sheet sends nothing; the Differential Mode page reads
// the port name and baud index after OK.
#include <string>

#include "links/PortSettingsPage.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class COtherConfigSheet : public CPropertySheet {
 public:
  COtherConfigSheet(CGnssReceiver* receiver, const std::wstring& caption);

  // "COM5" and 0 at construction.
  std::wstring& PortName() { return page_.portName; }
  int& BaudIndex() { return page_.baudIndex; }

 private:
  [[maybe_unused]] CGnssReceiver* receiver_;
  CPortSettingsPage page_;
};
