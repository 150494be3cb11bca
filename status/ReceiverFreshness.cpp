/*
 * Decides at each refresh whether the receiver's values are current, by remembering the position
 * held when the reader was first seen stopped.
 */
#include "status/ReceiverFreshness.h"

#include "receiver/GnssReceiver.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace status {

bool ReceiverFreshness::Live(CGnssReceiver& receiver) {
  PositionRecord position;
  receiver.GetPosition(&position);
  return Live(receiver.IsReaderRunning() != 0, position);
}

bool ReceiverFreshness::Live(bool readerRunning, const PositionRecord& position) {
  if (!readerRunning) {
    // Only the first look after a loss stores the position; later looks must not replace the one
    // that new data is compared with.
    if (!old_) atLoss_ = position;
    old_ = true;
    return false;
  }
  if (old_ && position == atLoss_) return false;  // back, but nothing new yet
  old_ = false;
  return true;
}

std::wstring NoReceiverText(const std::wstring& port) {
  return resources::FormatString(IDS_NO_RECEIVER, {port.empty() ? L"?" : port});
}

}  // namespace status
