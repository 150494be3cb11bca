#include "status/GnssStatusSheet.h"

#include "platform/Process.h"

CGnssStatusSheet::CGnssStatusSheet(CGnssReceiver* receiver)
    : CGnssStatusSheet(receiver, platform::MeasurementSystemIsUS()) {}

CGnssStatusSheet::CGnssStatusSheet(CGnssReceiver* receiver, bool imperial)
    : CPropertySheet(L"", nullptr, 0),
      receiver_(receiver),
      position_(receiver, imperial),
      satellites_(receiver),
      signal_(receiver) {
  AddPage(&position_);
  AddPage(&satellites_);
  AddPage(&signal_);
}

void CGnssStatusSheet::SetReceiverPort(const std::wstring& port) {
  position_.SetReceiverPort(port);
  satellites_.SetReceiverPort(port);
  signal_.SetReceiverPort(port);
}
