#pragma once
// A scripted SiRF chip behind a SerialPort, for the receiver's tests: it talks only when
// the port's rate equals its own, switches to binary on a "$PSRF100" with the right
// checksum and back to NMEA on Switch To NMEA, answers every binary input message with
// 11 (or 12 / nothing, as scripted), sends 19 on a poll, and a position (41) and tracker
// data (4) every few milliseconds in binary, GGA in NMEA.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/SerialPort.h"
#include "sirf/SirfCommands.h"
#include "sirf/SirfFrame.h"
#include "sirf/SirfFrameReader.h"
#include "sirf/SirfTestFrames.h"

namespace sirf::test {

class ChipPort : public SerialPort {
 public:
  enum class Mode { Nmea, Binary };

  ChipPort(Mode mode, uint32_t baud) : mode_(mode), chipBaud_(baud) {}

  // Script.
  std::set<int> nak, ignore;  // input messages answered with 12 / not at all
  bool openFails = false;
  bool lineNoiseAtWrongRate = false;  // A0 A2 and junk when the rates differ
  uint32_t driverRate = 0;            // the port's rate before the receiver sets one
  int dgpsSource = 0, dgpsMode = 0, maskTenths = 75;
  Geodetic geodetic;  // set before Open; while the chip talks, through SetGeodetic
  std::vector<Channel> channels{{2, 100, 91, 45}, {5, 20, 60, 40}};
  std::chrono::milliseconds period{20};

  // The reader's thread reads the record for every periodic frame.
  void SetGeodetic(const Geodetic& g) {
    std::lock_guard lock(mutex_);
    geodetic = g;
  }
  void Mute(bool muted) {
    std::lock_guard lock(mutex_);
    muted_ = muted;
  }
  Mode ChipMode() {
    std::lock_guard lock(mutex_);
    return mode_;
  }
  uint32_t ChipBaud() {
    std::lock_guard lock(mutex_);
    return chipBaud_;
  }
  // Binary payloads and sentences the chip understood, in order.
  std::vector<std::vector<uint8_t>> Payloads() {
    std::lock_guard lock(mutex_);
    return payloads_;
  }
  std::vector<std::string> Sentences() {
    std::lock_guard lock(mutex_);
    return sentences_;
  }
  std::vector<uint32_t> RatesSet() {
    std::lock_guard lock(mutex_);
    return ratesSet_;
  }
  void ClearRecord() {
    std::lock_guard lock(mutex_);
    payloads_.clear();
    sentences_.clear();
  }

  void Open(const std::wstring& name) override {
    if (openFails) return;
    std::lock_guard lock(mutex_);
    open_ = true;
    portName_ = name;
    portBaud_ = driverRate;
  }
  bool IsOpen() const override {
    std::lock_guard lock(mutex_);
    return open_;
  }
  int Close() override {
    std::lock_guard lock(mutex_);
    open_ = false;
    return 1;
  }
  int SetBaudRate(uint32_t rate) override {
    std::lock_guard lock(mutex_);
    // The chip went on talking while the port was at its old rate.
    if (open_ && portBaud_ == chipBaud_ && !muted_) Periodic();
    portBaud_ = rate;
    ratesSet_.push_back(rate);
    return open_ ? 1 : 0;
  }
  void Purge() override {
    std::lock_guard lock(mutex_);
    output_.clear();
  }

  int Write(const void* bytes, uint32_t count, uint32_t* written) override {
    std::lock_guard lock(mutex_);
    *written = 0;
    if (!open_) return 0;
    *written = count;
    if (portBaud_ != chipBaud_) return 1;  // framing errors at the chip
    auto* b = static_cast<const uint8_t*>(bytes);
    for (uint32_t i = 0; i < count; ++i) {
      if (reader_.Push(b[i]) != FrameReader::Step::FrameComplete) continue;
      auto frame = reader_.Frame();
      if (reader_.IsBinary())
        OnPayload(std::vector<uint8_t>(frame.begin() + 4, frame.end() - 4));
      else
        OnSentence(std::string(frame.begin(), frame.end()));
    }
    cv_.notify_all();
    return 1;
  }

  int Read(void* buffer, uint32_t count, uint32_t* read, uint32_t timeoutMs) override {
    std::unique_lock lock(mutex_);
    *read = 0;
    if (!open_) return 0;
    auto now = std::chrono::steady_clock::now();
    if (output_.empty() && !muted_ && now - lastOutput_ >= period) {
      lastOutput_ = now;
      Periodic();
    }
    // Returning early with nothing is a time-out as far as the reader is concerned.
    auto wait = std::min<std::chrono::milliseconds>(std::chrono::milliseconds(timeoutMs), period / 2);
    cv_.wait_for(lock, wait, [this] { return !output_.empty() || !open_; });
    if (!open_) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    while (*read < count && !output_.empty()) {
      out[(*read)++] = output_.front();
      output_.pop_front();
    }
    return 1;
  }

 private:
  void Queue(const std::vector<uint8_t>& bytes) {
    if (portBaud_ == chipBaud_) {
      output_.insert(output_.end(), bytes.begin(), bytes.end());
    } else if (lineNoiseAtWrongRate) {
      for (uint8_t b : {0xA0, 0xA2, 0x81, 0x00, 0x24, 0x47, 0xFE}) output_.push_back(b);
    }
  }
  void QueueFrame(const std::vector<uint8_t>& payload) { Queue(BuildFrame(payload)); }
  void QueueText(const std::string& text) { Queue(std::vector<uint8_t>(text.begin(), text.end())); }

  void Periodic() {
    if (mode_ == Mode::Nmea) {
      QueueText("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
    } else {
      QueueFrame(GeodeticPayload(geodetic));
      QueueFrame(TrackerPayload(channels));
    }
  }

  void OnSentence(const std::string& s) {
    sentences_.push_back(s);
    if (mode_ != Mode::Nmea ||
        !NmeaSentenceChecksumOk({reinterpret_cast<const uint8_t*>(s.data()), s.size()}))
      return;
    unsigned protocol = 0, baud = 0;
    if (std::sscanf(s.c_str(), "$PSRF100,%u,%u,8,1,0*", &protocol, &baud) == 2 && protocol == 0) {
      mode_ = Mode::Binary;
      chipBaud_ = baud;
      output_.clear();
    }
  }

  void OnPayload(const std::vector<uint8_t>& p) {
    payloads_.push_back(p);
    if (mode_ != Mode::Binary || p.empty()) return;
    int id = p[0];
    if (ignore.count(id)) return;
    if (nak.count(id)) {
      QueueFrame({12, p[0]});
      return;
    }
    QueueFrame({11, p[0]});
    switch (id) {
      case 129:
        mode_ = Mode::Nmea;
        chipBaud_ = (p[22] << 8) | p[23];
        break;
      case 133:
        dgpsSource = p[1];
        break;
      case 138:
        dgpsMode = p[1];
        break;
      case 139:
        maskTenths = static_cast<int16_t>((p[3] << 8) | p[4]);
        break;
      case 152:
        QueueFrame(NavigationParametersPayload(dgpsSource, dgpsMode, maskTenths));
        break;
      default:
        break;
    }
  }

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
  bool muted_ = false;
  Mode mode_;
  uint32_t chipBaud_;
  uint32_t portBaud_ = 0;
  std::deque<uint8_t> output_;
  std::chrono::steady_clock::time_point lastOutput_{};
  FrameReader reader_;
  std::vector<std::vector<uint8_t>> payloads_;
  std::vector<std::string> sentences_;
  std::vector<uint32_t> ratesSet_;
};

}  // namespace sirf::test
