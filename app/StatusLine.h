#pragma once
// The status line that every page of the program keeps in sight (the front-end draws it
// from the snapshot's statusLine): the solution quality in words and colour, the
// satellites used, the age of corrections and the correction link with its state. It
// says when the receiver or the link is back, for a few seconds.
#include <cstdint>
#include <optional>
#include <vector>

#include "corrections/CorrectionMonitor.h"
#include "receiver/ReceiverRecords.h"
#include "ui/Snapshot.h"

namespace app {

struct StatusLineInputs {
  bool receiverLive = false;  // the reader runs and what it published is new since a loss
  PositionRecord position;
  std::optional<corrections::CorrectionMonitorView> link;  // none: the run has no monitor
};

class StatusLine {
 public:
  static constexpr uint64_t kBackShownMs = 5000;

  // The items for this moment; "back" notes come when the receiver is live again after
  // it was lost, or the link up again after it had been up and went down.
  std::vector<ui::StatusLineItem> Update(const StatusLineInputs& in, uint64_t nowMs);

 private:
  bool receiverLost_ = false;
  std::optional<uint64_t> receiverBackUntil_;
  bool linkWasUp_ = false, linkDown_ = false;
  std::optional<uint64_t> linkBackUntil_;
};

}  // namespace app
