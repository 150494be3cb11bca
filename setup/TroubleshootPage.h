#pragma once
// CTroubleshootPage: the debug recording switch ("Enable debug file output") and the
// storage the receiver records to (internal memory or storage card). While the receiver
// is recording, the storage cannot be changed here. A recording that is switched on but
// not writing when the page opens is switched off. After switching recording on, OK
// waits five seconds and checks that the receiver really records; if not, recording is
// switched off again and "Error recording debug data" is shown.
#include <cstdint>

#include "ui/AfxWin.h"

class CGnssReceiver;
class CTroubleshootSheet;

class CTroubleshootPage : public CPropertyPage {
 public:
  // The receiver is not owned; it outlives the page.
  explicit CTroubleshootPage(CGnssReceiver* receiver);

  static constexpr uint32_t kRecordingCheckDelayMs = 5000;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CTroubleshootSheet* Sheet() const;
  // The box checked when the receiver is writing its debug data right now.
  bool LoadRecordingState(CGnssReceiver& receiver);

  CGnssReceiver* receiver_;
  CButton debug_;
  CComboBox storage_;
};
