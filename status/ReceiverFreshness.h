#pragma once
// Whether the values a status page shows are live. After the receiver link was lost (the
// reader ended), what the receiver published last stays in its records; a page must not
// show it as current. Its values are old from the loss until the receiver publishes a
// new position (the record changes with every epoch), also after the link is back.
#include <string>

#include "receiver/ReceiverRecords.h"

class CGnssReceiver;

namespace status {

class ReceiverFreshness {
 public:
  // One look per refresh, with the position the page read and whether the reader runs:
  // true when the values are live.
  bool Live(bool readerRunning, const PositionRecord& position);
  // The same, asking the receiver (GetPosition, then IsReaderRunning).
  bool Live(CGnssReceiver& receiver);

 private:
  bool old_ = false;
  PositionRecord atLoss_{};
};

// "No receiver on COM3: (/dev/ttyUSB0): the values are old" ("?" when no port is known).
std::wstring NoReceiverText(const std::wstring& port);

}  // namespace status
