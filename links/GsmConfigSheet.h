#pragma once
// CGsmConfigSheet: "GSM Modem Settings", one page (CGsmSettingsPage) that collects the
// phone number to call and the SIM PIN. The sheet sends nothing; the Differential Mode
// page sets the values before it runs the sheet and takes them back after OK. Building
// the sheet reads the saved GSM list; destroying it writes the list back.
#include <string>

#include "links/GsmSettingsPage.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CGsmConfigSheet : public CPropertySheet {
 public:
  // The receiver is not owned; it outlives the sheet.
  CGsmConfigSheet(CGnssReceiver* receiver, const std::wstring& caption);

  void SetValues(const std::wstring& pin, const std::wstring& phone, bool isExternalGps) {
    page_.SetValues(pin, phone, isExternalGps);
  }
  const std::wstring& Pin() const { return page_.Pin(); }
  const std::wstring& Phone() const { return page_.Phone(); }

 private:
  [[maybe_unused]] CGnssReceiver* receiver_;
  CGsmSettingsPage page_;
};
