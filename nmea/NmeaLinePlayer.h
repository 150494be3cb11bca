#pragma once
// Test support: plays a recorded NMEA stream into a pseudo-terminal as a receiver at a
// given rate would send it: one epoch (the lines from one GGA to the next) per interval,
// over and over. While the program's side of the line runs at another rate, each burst
// arrives as the noise a UART makes of it (bytes with the high bit set).
#include <unistd.h>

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
  NmeaLinePlayer(const std::string& capture, uint32_t baud, std::chrono::milliseconds interval)
      : baud_(baud), interval_(interval) {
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
  void Play() {
    size_t next = 0;
    auto due = std::chrono::steady_clock::now();
    while (!stop_) {
      if (std::chrono::steady_clock::now() >= due && !epochs_.empty()) {
        due += interval_;
        if (pty_.PeerPresent()) {
          std::string burst = epochs_[next++ % epochs_.size()];
          if (pty_.PeerBaudRate() != baud_) {
            // Each byte at the wrong rate: fewer of them at a slower reader, all noise.
            const size_t keep = burst.size() / 2;
            burst.assign(keep, '\0');
            for (size_t i = 0; i < keep; ++i) burst[i] = static_cast<char>(0x80 | ((i * 37 + next) & 0x7F));
          }
          if (write(pty_.MasterFd(), burst.data(), burst.size()) > 0) ++sent_;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  platform::PseudoTerminal pty_;
  uint32_t baud_;
  std::chrono::milliseconds interval_;
  std::vector<std::string> epochs_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> sent_{0};
};

}  // namespace nmea::testing
