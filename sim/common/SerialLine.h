#pragma once
// Serial line emulation over the pseudo-terminal.
//
// A UART only understands bytes sent at its own rate. The simulator keeps its own
// port rate; the program's rate is read from the slave side each time bytes cross.
// When the two differ, what the simulator sends arrives as noise (bytes with the
// high bit set, never "$"), or nothing, and what it receives is discarded as framing
// errors. Output is dropped while nobody has the slave open, and when the program
// stops reading (an overrun), so the simulator never blocks on the line.
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "platform/PseudoTerminal.h"
#include "sim/common/EventLoop.h"
#include "sim/common/TrafficLog.h"

namespace sim {

enum class WrongRateOutput { kNoise, kSilence };

class SerialLine {
 public:
  SerialLine(platform::PseudoTerminal& pty, uint32_t ownBaud, TrafficLog& log, uint32_t seed);
  ~SerialLine();

  uint32_t OwnBaud() const { return ownBaud_; }
  void SetOwnBaud(uint32_t baud);  // takes effect for bytes sent after the call
  void SetWrongRateOutput(WrongRateOutput mode) { wrongRate_ = mode; }
  // From now on output sent at a wrong rate crosses as the bytes would cross the wire:
  // at most what the simulator's own rate carries (10 bits a byte), released by timers
  // of `loop`, so that a burst keeps the line busy as long as it would on a real line.
  // Each byte reads as noise while the rates differ and as itself once the program is at
  // the right rate, as the rest of a burst does for a receiver that starts listening
  // halfway. Without it, noise crosses at once.
  void PaceNoise(EventLoop& loop) { loop_ = &loop; }

  // True when the program has the port open at the simulator's rate.
  bool RatesMatch() const;
  bool PeerPresent() const { return pty_.PeerPresent(); }

  // Queues bytes for the program. Returns false when they were dropped or turned to
  // noise (no peer, wrong rate, overrun).
  bool Send(std::string_view bytes);
  // Queues n random bytes as they are, whatever the rate (the noise fault).
  void SendNoise(size_t n);

  // Poll support: events to wait for on MasterFd(), and the handler of what poll
  // reported. Received bytes at the right rate are appended to *received; bytes at a
  // wrong rate are dropped and *framingError is set.
  // PollEvents is 0 while nobody has the slave open (the master then reports a
  // hang-up all the time): the caller polls again a little later.
  int MasterFd() const { return pty_.MasterFd(); }
  short PollEvents();
  void OnReady(short revents, std::string* received, bool* framingError);

 private:
  std::string Noise(size_t n);
  void Flush();
  void DropPending();
  void ReleaseNoise();  // the paced noise of one tick

  static constexpr auto kNoiseTick = std::chrono::milliseconds(10);

  platform::PseudoTerminal& pty_;
  uint32_t ownBaud_;
  TrafficLog& log_;
  std::mt19937 random_;
  WrongRateOutput wrongRate_ = WrongRateOutput::kNoise;
  std::string pending_;
  bool peerWasPresent_ = false;
  bool overrunNoted_ = false;
  uint32_t lastNotedMismatch_ = 0;
  EventLoop* loop_ = nullptr;
  std::string onTheWire_;        // paced output not yet released
  uint64_t noiseBitCredit_ = 0;  // in thousandths of a bit: what a tick left short of a whole byte
  EventLoop::TimerId noiseTimer_ = 0;
};

// Splits received bytes into lines. A line ends at LF and keeps its terminator as
// received; a line longer than maxLength is dropped whole.
class LineAssembler {
 public:
  explicit LineAssembler(size_t maxLength = 1024) : maxLength_(maxLength) {}
  // Appends bytes; calls onLine(line) for every complete line.
  template <typename OnLine>
  void Feed(std::string_view bytes, OnLine&& onLine) {
    for (char c : bytes) {
      if (overlong_) {
        if (c == '\n') overlong_ = false;
        continue;
      }
      partial_ += c;
      if (c == '\n') {
        std::string line;
        line.swap(partial_);
        onLine(line);
      } else if (partial_.size() > maxLength_) {
        partial_.clear();
        overlong_ = true;
      }
    }
  }
  void Reset() {
    partial_.clear();
    overlong_ = false;
  }
  const std::string& Partial() const { return partial_; }

 private:
  size_t maxLength_;
  std::string partial_;
  bool overlong_ = false;
};

}  // namespace sim
