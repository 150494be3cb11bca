#pragma once
// Test support: plays a recorded NMEA stream into a pseudo-terminal as a receiver at a
// given rate would send it: one epoch (the lines from one GGA to the next) per interval,
// over and over, each burst taking the time the wire takes at that rate. While the
// program's side of the line runs at another rate, the bytes arrive as the noise a UART
// makes of them (bytes with the high bit set).
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PseudoTerminal.h"

namespace nmea::testing {

class NmeaLinePlayer {
 public:
  // The first burst goes `phase` after construction, then one each interval: a program
  // opening the port lands somewhere in the receiver's cycle.
  NmeaLinePlayer(const std::string& capture, uint32_t baud, std::chrono::milliseconds interval,
                 std::chrono::milliseconds phase = std::chrono::milliseconds(0))
      : baud_(baud), interval_(interval), phase_(phase) {
    std::istringstream lines(capture);
    std::string line, epoch;
    while (std::getline(lines, line)) {
      if (line.empty() || line[0] == '#') continue;
      if (line.back() == '\r') line.pop_back();
      if ((line.rfind("$GPGGA", 0) == 0 || line.rfind("$GNGGA", 0) == 0) && !epoch.empty()) {
        epochs_.push_back(epoch);
        epoch.clear();
      }
      epoch += line + "\r\n";
    }
    if (!epoch.empty()) epochs_.push_back(epoch);
    std::string error;
    if (!pty_.Open(&error)) return;
    thread_ = std::thread([this] { Play(); });
  }
  ~NmeaLinePlayer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  NmeaLinePlayer(const NmeaLinePlayer&) = delete;
  NmeaLinePlayer& operator=(const NmeaLinePlayer&) = delete;

  const std::string& SlavePath() const { return pty_.SlavePath(); }
  std::wstring SlaveName() const { return std::wstring(SlavePath().begin(), SlavePath().end()); }
  size_t EpochsSent() const { return sent_; }

 private:
  // Each burst crosses the wire at the player's rate (10 bits a byte), so that a reader
  // that changes its rate during a burst reads the rest of it at the new rate.
  void Play() {
    size_t next = 0;
    std::string wire;
    auto last = std::chrono::steady_clock::now();
    auto due = last + phase_;
    double credit = 0;  // bytes the wire could have carried since the last tick
    while (!stop_) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= due && !epochs_.empty()) {
        due += interval_;
        if (pty_.PeerPresent()) {
          wire += epochs_[next++ % epochs_.size()];
          ++sent_;
        }
      }
      credit += std::chrono::duration<double>(now - last).count() * baud_ / 10.0;
      last = now;
      if (wire.empty()) credit = 0;
      const size_t n = std::min(wire.size(), static_cast<size_t>(credit));
      if (n > 0) {
        std::string bytes = wire.substr(0, n);
        wire.erase(0, n);
        credit -= static_cast<double>(n);
        if (pty_.PeerBaudRate() != baud_) {
          // At another rate a UART makes framing noise of each byte.
          for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(0x80 | ((i * 37 + next) & 0x7F));
        }
        if (pty_.PeerPresent()) [[maybe_unused]]
          const ssize_t written = write(pty_.MasterFd(), bytes.data(), bytes.size());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  platform::PseudoTerminal pty_;
  uint32_t baud_;
  std::chrono::milliseconds interval_;
  std::chrono::milliseconds phase_;
  std::vector<std::string> epochs_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> sent_{0};
};

}  // namespace nmea::testing
