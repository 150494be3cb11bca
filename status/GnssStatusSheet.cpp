/*
 * Owns the pages as members and adds those that the run has a source for. All five are constructed
 * in any case, with null pointers where recordings or monitor are missing, and only AddPage
 * decides what the user sees.
 */
#include "status/GnssStatusSheet.h"

#include "platform/Process.h"

CGnssStatusSheet::CGnssStatusSheet(CGnssReceiver* receiver, toolbase::Recordings* recordings,
                                   corrections::CorrectionMonitor* monitor)
    : CGnssStatusSheet(receiver, platform::MeasurementSystemIsUS(), recordings, monitor) {}

CGnssStatusSheet::CGnssStatusSheet(CGnssReceiver* receiver, bool imperial, toolbase::Recordings* recordings,
                                   corrections::CorrectionMonitor* monitor)
    : CPropertySheet(L"", nullptr, 0),
      receiver_(receiver),
      position_(receiver, imperial),
      satellites_(receiver),
      signal_(receiver),
      recording_(recordings),
      corrections_(receiver, monitor) {
  // The order here is the tab number: the corrections page is tab 3 without recordings and tab 4
  // with them.
  AddPage(&position_);
  AddPage(&satellites_);
  AddPage(&signal_);
  if (recordings) AddPage(&recording_);
  // After the others, so that the pages of a run without it keep their places.
  if (monitor) AddPage(&corrections_);
}

void CGnssStatusSheet::SetReceiverPort(const std::wstring& port) {
  position_.SetReceiverPort(port);
  satellites_.SetReceiverPort(port);
  signal_.SetReceiverPort(port);
}
