#include "receiver/NmeaRelay.h"

#include <unistd.h>

#include <cerrno>

#include "platform/Clock.h"
#include "receiver/RelayedSentences.h"

namespace receiver {
namespace {

// A run of drops is reported at most this often, so that a stalled reader cannot fill
// the log.
constexpr uint32_t kDropReportIntervalMs = 5000;

}  // namespace

bool NmeaRelay::Open(const std::string& path, std::string* error) { return pty_.OpenLinked(path, error); }

void NmeaRelay::Offer(std::string_view sentence) {
  if (IsRelayedSentence(sentence)) Write(sentence);
}

void NmeaRelay::Write(std::string_view sentence) {
  if (!IsOpen()) return;
  DiscardInput();
  if (!pty_.PeerPresent()) {
    // Nobody reads: the sentence has no one to go to, and the next reader starts afresh.
    pending_.clear();
    return;
  }
  if (!FlushPending()) {
    CountDrop();
    return;
  }
  const ssize_t n = ::write(pty_.MasterFd(), sentence.data(), sentence.size());
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) CountDrop();
    return;
  }
  if (static_cast<size_t>(n) < sentence.size()) pending_.assign(sentence.substr(static_cast<size_t>(n)));
  ++written_;
}

bool NmeaRelay::FlushPending() {
  if (pending_.empty()) return true;
  const ssize_t n = ::write(pty_.MasterFd(), pending_.data(), pending_.size());
  if (n > 0) pending_.erase(0, static_cast<size_t>(n));
  return pending_.empty();
}

void NmeaRelay::DiscardInput() {
  char scrap[512];
  while (::read(pty_.MasterFd(), scrap, sizeof scrap) > 0) {
  }
}

void NmeaRelay::CountDrop() {
  ++dropped_;
  const uint32_t now = platform::GetTickCount();
  if (!log_ || (droppedReported_ != 0 && now - lastReportTick_ < kDropReportIntervalMs)) return;
  log_("NMEA relay: the reader is not keeping up; " + std::to_string(dropped_.load()) +
       " sentences dropped so far");
  droppedReported_ = dropped_;
  lastReportTick_ = now;
}

}  // namespace receiver
