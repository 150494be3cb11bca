/*
 * Counts bytes since the last two-byte start; once the count reaches the bound the verdict is
 * latched, and later starts cannot undo it before Reset.
 */
#include "receiver/LineRateJudge.h"

namespace receiver {

void LineRateJudge::Reset() {
  count_ = 0;
  previous_ = 0;
  wrong_ = false;
}

bool LineRateJudge::OnByte(uint8_t byte) {
  if (wrong_) return true;
  const bool start =
      (previous_ == '$' && (byte == 'P' || byte == 'G')) || (previous_ == 0xA0 && byte == 0xA2);
  previous_ = byte;
  if (start) {
    count_ = 0;
    return false;
  }
  wrong_ = ++count_ >= maxBytes_;
  return wrong_;
}

}  // namespace receiver
