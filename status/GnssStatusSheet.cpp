#include "status/GnssStatusSheet.h"

#include "platform/Process.h"

CGnssStatusSheet::CGnssStatusSheet(CGnssReceiver* receiver, toolbase::Recordings* recordings)
    : CGnssStatusSheet(receiver, platform::MeasurementSystemIsUS(), recordings) {}

CGnssStatusSheet::CGnssStatusSheet(CGnssReceiver* receiver, bool imperial, toolbase::Recordings* recordings)
    : CPropertySheet(L"", nullptr, 0),
      receiver_(receiver),
      position_(receiver, imperial),
      satellites_(receiver),
      signal_(receiver),
      recording_(recordings) {
  AddPage(&position_);
  AddPage(&satellites_);
  AddPage(&signal_);
  if (recordings) AddPage(&recording_);
}

void CGnssStatusSheet::SetReceiverPort(const std::wstring& port) {
  position_.SetReceiverPort(port);
  satellites_.SetReceiverPort(port);
  signal_.SetReceiverPort(port);
}
