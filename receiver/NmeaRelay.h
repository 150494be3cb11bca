#pragma once
// The NMEA relay: a pseudo-terminal, linked at a path of the user's choosing, on which
// the receiver's standard NMEA sentences come out for the desktop's programs (gpsd and
// its clients) while ombrel holds the receiver's own port alone.
//
// Read-only for the other side: whatever a reader writes to it is read and thrown away,
// so it reaches neither the receiver nor anything else. Writing never blocks the reader
// thread: with nobody reading, sentences are dropped quietly; when the reader falls
// behind and the line's buffer is full they are dropped whole and counted (a run of
// drops is reported on the log every few seconds), so a reader never sees half a
// sentence. A reader may close the line and open it again at any time.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/PseudoTerminal.h"
#include "receiver/SentenceSink.h"

namespace receiver {

class NmeaRelay : public SentenceSink {
 public:
  using Log = std::function<void(const std::string& line)>;
  explicit NmeaRelay(Log log = {}) : log_(std::move(log)) {}
  NmeaRelay(const NmeaRelay&) = delete;
  NmeaRelay& operator=(const NmeaRelay&) = delete;

  // Opens the pseudo-terminal and links it at `path` (an existing symbolic link there is
  // replaced; any other file is left alone and reported). The link goes with the relay.
  bool Open(const std::string& path, std::string* error);
  bool IsOpen() const { return pty_.MasterFd() >= 0; }
  const std::string& DevicePath() const { return pty_.SlavePath(); }

  // A sentence as the receiver sent it: passed on when it is one of the relayed kinds
  // (receiver/RelayedSentences.h), else ignored.
  void Offer(std::string_view sentence) override;
  // A sentence made here (from a binary protocol's fix), written as it is.
  void Write(std::string_view sentence);

  // Called on one thread at a time (the reader thread); the counts may be read anywhere.
  uint64_t Written() const { return written_; }
  uint64_t Dropped() const { return dropped_; }  // while a reader had the line open

 private:
  void DiscardInput();
  bool FlushPending();
  void CountDrop();

  Log log_;
  platform::PseudoTerminal pty_;
  std::string pending_;  // the unwritten end of a sentence the line took only in part
  std::atomic<uint64_t> written_{0};
  std::atomic<uint64_t> dropped_{0};
  uint64_t droppedReported_ = 0;
  uint32_t lastReportTick_ = 0;
};

}  // namespace receiver
