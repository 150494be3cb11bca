#include "sim/common/SerialLine.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace sim {
namespace {
// What the program's port can hold before the simulator counts an overrun.
constexpr size_t kMaxPending = 64 * 1024;
}  // namespace

SerialLine::SerialLine(platform::PseudoTerminal& pty, uint32_t ownBaud, TrafficLog& log, uint32_t seed)
    : pty_(pty), ownBaud_(ownBaud), log_(log), random_(seed) {}

SerialLine::~SerialLine() {
  if (loop_ && noiseTimer_) loop_->Cancel(noiseTimer_);
}

void SerialLine::SetOwnBaud(uint32_t baud) {
  if (baud == ownBaud_) return;
  log_.Note("port rate " + std::to_string(ownBaud_) + " -> " + std::to_string(baud));
  ownBaud_ = baud;
}

bool SerialLine::RatesMatch() const { return pty_.PeerBaudRate() == ownBaud_; }

std::string SerialLine::Noise(size_t n) {
  // Bytes framed at the wrong rate come out with stray high bits; keeping them at
  // 0x80..0xFE means noise never forms "$" or a control character.
  std::uniform_int_distribution<int> byte(0x80, 0xFE);
  std::string out(n, '\0');
  for (auto& c : out) c = static_cast<char>(byte(random_));
  return out;
}

bool SerialLine::Send(std::string_view bytes) {
  if (!pty_.PeerPresent()) {
    DropPending();
    return false;
  }
  peerWasPresent_ = true;
  uint32_t peer = pty_.PeerBaudRate();
  bool match = peer == ownBaud_;
  if (!match && lastNotedMismatch_ != peer) {
    log_.Note("program at " + std::to_string(peer) + " baud, port at " + std::to_string(ownBaud_) +
              ": output reads as noise");
    lastNotedMismatch_ = peer;
  }
  if (match) lastNotedMismatch_ = 0;
  // One text longer than the port holds (a caster's whole source table) is taken when
  // nothing waits before it: it leaves as fast as the program reads.
  const size_t waiting = pending_.size() + onTheWire_.size();
  if (waiting != 0 && waiting + bytes.size() > kMaxPending) {
    if (!overrunNoted_) log_.Note("program is not reading: output dropped");
    overrunNoted_ = true;
    return false;
  }
  overrunNoted_ = false;
  if (match) {
    pending_ += onTheWire_;  // what is still on its way arrives first
    onTheWire_.clear();
    pending_.append(bytes);
  } else if (wrongRate_ == WrongRateOutput::kNoise && loop_) {
    onTheWire_.append(bytes);
    if (!noiseTimer_) ReleaseNoise();
  } else if (wrongRate_ == WrongRateOutput::kNoise) {
    pending_ += Noise(bytes.size());
  }
  Flush();
  return match;
}

void SerialLine::ReleaseNoise() {
  noiseTimer_ = 0;
  if (!pty_.PeerPresent()) {
    onTheWire_.clear();
    return;
  }
  if (RatesMatch()) {
    // The program listens at the right rate again: the rest of the burst reads as sent.
    pending_ += onTheWire_;
    onTheWire_.clear();
    Flush();
    return;
  }
  // Ten bits a byte; the fraction of a byte left over goes to the next tick.
  noiseBitCredit_ += static_cast<uint64_t>(ownBaud_) * static_cast<uint64_t>(kNoiseTick.count());
  const size_t n = std::min<size_t>(onTheWire_.size(), static_cast<size_t>(noiseBitCredit_ / 10000));
  noiseBitCredit_ %= 10000;
  onTheWire_.erase(0, n);
  pending_ += Noise(n);
  Flush();
  if (!onTheWire_.empty()) noiseTimer_ = loop_->After(kNoiseTick, [this] { ReleaseNoise(); });
}

void SerialLine::SendNoise(size_t n) {
  if (!pty_.PeerPresent()) return;
  pending_ += Noise(n);
  Flush();
}

void SerialLine::DropPending() {
  pending_.clear();
  peerWasPresent_ = false;
}

void SerialLine::Flush() {
  while (!pending_.empty()) {
    ssize_t n = write(pty_.MasterFd(), pending_.data(), pending_.size());
    if (n > 0) {
      pending_.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // EAGAIN: the rest goes when the master is writable again; EIO: peer gone
  }
}

short SerialLine::PollEvents() {
  if (!pty_.PeerPresent()) {
    DropPending();
    return 0;
  }
  return static_cast<short>(POLLIN | (pending_.empty() ? 0 : POLLOUT));
}

void SerialLine::OnReady(short revents, std::string* received, bool* framingError) {
  if (revents & POLLOUT) Flush();
  if (revents & POLLIN) {
    char buffer[4096];
    ssize_t n = read(pty_.MasterFd(), buffer, sizeof buffer);
    if (n > 0) {
      uint32_t peer = pty_.PeerBaudRate();
      if (peer == ownBaud_) {
        received->append(buffer, static_cast<size_t>(n));
      } else {
        *framingError = true;
        log_.Note(std::to_string(n) + " bytes at " + std::to_string(peer) + " baud, port at " +
                  std::to_string(ownBaud_) + ": framing errors, discarded");
      }
    }
  }
  if (revents & POLLHUP) DropPending();
}

}  // namespace sim
