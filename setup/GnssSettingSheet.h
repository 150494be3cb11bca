#pragma once
// CGnssSettingSheet: the "GNSS Settings" tool, one page (CGnssPage) that shows and
// changes tracking mode, SBAS, elevation mask and the external antenna model. Nothing
// is sent to the receiver unless the sheet is confirmed.
#include "setup/GnssPage.h"
#include "ui/AfxWin.h"

class CGnssReceiver;

class CGnssSettingSheet : public CPropertySheet {
 public:
  // The receiver is not owned; it outlives the sheet.
  explicit CGnssSettingSheet(CGnssReceiver* receiver);

  CGnssReceiver* Receiver() const { return receiver_; }
  CGnssPage& Page() { return page_; }

 private:
  CGnssReceiver* receiver_;
  CGnssPage page_;
};
