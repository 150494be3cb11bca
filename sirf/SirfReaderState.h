#pragma once
// The reader side of the basic GPS receiver: its Run is the reader thread. It reads the
// port one byte at a time, frames NMEA sentences and SiRF binary frames, dispatches each
// frame by type, keeps the working and published position and satellite records, hands
// command answers and polled data to the waiting command through events, and lets the
// raw data recorder see every frame.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "platform/CriticalSectionLock.h"
#include "platform/Event.h"
#include "platform/SerialPort.h"
#include "platform/WorkerThread.h"
#include "receiver/LineRateJudge.h"
#include "receiver/ReceiverRecords.h"
#include "receiver/SentenceSink.h"
#include "sirf/SirfDecoders.h"
#include "sirf/SirfFrameReader.h"
#include "sirf/SirfFrameTypes.h"
#include "sirf/SirfRawRecorder.h"

class SirfReaderState : public Runnable {
 public:
  static constexpr uint32_t kReadTimeoutMs = 1000;

  explicit SirfReaderState(SerialPort* port);

  uint32_t Run() override;
  // A read waiting on the line is woken at once.
  void RequestStop() override {
    stop_ = true;
    if (port_ != nullptr) port_->WakeReader();
  }

  // Feeds one received byte through the frame reader, the dispatch table and the
  // recorder: what Run does with every byte it reads. Tools and tests call it directly.
  void ProcessByte(uint8_t byte) {
    if (reader_.Push(byte) == sirf::FrameReader::Step::FrameComplete) OnFrame();
  }
  void ProcessBytes(std::span<const uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size();) {
      i += reader_.Absorb(bytes.subspan(i));
      if (i < bytes.size()) ProcessByte(bytes[i++]);
    }
  }

  // Called on the reader thread after each frame has been dispatched.
  using FrameObserver = std::function<void(sirf::FrameType type, std::span<const uint8_t> frame)>;
  void SetFrameObserver(FrameObserver observer) { observer_ = std::move(observer); }

  // The NMEA relay (nullptr: none): NMEA sentences go to it as received, and each
  // position and satellite message in binary as the NMEA sentences made from it.
  void SetSentenceSink(receiver::SentenceSink* sink) { sink_.store(sink, std::memory_order_release); }

  // Protocol detection during Open. The event is signalled, and the protocol latched,
  // at the first complete frame that proves the protocol: a SiRF frame whose checksum
  // and end bytes are right, or an NMEA sentence whose checksum is right.
  platform::Event protocolDetected;
  void ResetDetection() {
    protocolDetected.Reset();
    detectedProtocol_ = sirf::Protocol::None;
  }
  sirf::Protocol DetectedProtocol() const { return detectedProtocol_; }
  // While judging, Run hands every byte to a receiver::LineRateJudge; at its verdict (a
  // chip sending at another rate) Run ends by itself and signals protocolDetected with
  // no protocol, so that the search leaves the rate at once. On forgets an old verdict.
  void JudgeLineRate(bool on) {
    if (on) {
      rateJudge_.Reset();
      wrongRate_ = false;
    }
    judging_ = on;
  }
  bool LineAtWrongRate() const { return wrongRate_; }

  // Command answers (11 / 12, or "$PQVRR,ACK" / "$PQVRR,NAK").
  platform::Event commandAnswered;
  bool AnswerAcknowledged() const { return answer_; }
  void ClearAnswer() { answer_ = false; }

  platform::Event newFix;
  platform::Event okToSendEvent;
  platform::Event navigationParametersReceived;
  platform::Event softwareVersionReceived;
  bool OkToSend() const { return okToSend_; }

  // Copies made under the records' locks.
  PositionRecord Position();
  int Satellites(SatelliteTable* out);  // the published count
  sirf::NavigationParameters NavigationParameters();
  sirf::SoftwareVersion SoftwareVersion();
  bool FixValid() const { return fixValid_; }
  int PositionMessageCount() const { return positionMessageCount_; }

  // Subtracted from both heights of every position from now on.
  void SetAntennaHeight(double metres) { antennaHeight_ = metres; }

  // Writes a whole frame; the user-interface thread's commands and the recorder's
  // ephemeris polls share the port through this.
  bool WriteFrame(const std::vector<uint8_t>& frame);

  sirf::RawRecorder& Recorder() { return recorder_; }
  uint64_t DroppedFrames() const { return reader_.DroppedFrames(); }

 private:
  using Action = void (SirfReaderState::*)(std::span<const uint8_t> frame);
  static const Action kActions[sirf::kFrameTypeCount];

  void OnFrame();
  void Ignore(std::span<const uint8_t>) {}
  void OnAck(std::span<const uint8_t> frame);
  void OnNak(std::span<const uint8_t> frame);
  void OnOkToSend(std::span<const uint8_t> frame);
  void OnNotOkToSend(std::span<const uint8_t> frame);
  void OnGeodeticNavigation(std::span<const uint8_t> frame);
  void OnNavigationParameters(std::span<const uint8_t> frame);
  void OnMeasuredTracker(std::span<const uint8_t> frame);
  void OnSoftwareVersion(std::span<const uint8_t> frame);

  SerialPort* port_;
  std::atomic<bool> stop_{false};
  sirf::FrameReader reader_;
  std::atomic<sirf::Protocol> detectedProtocol_{sirf::Protocol::None};
  std::atomic<bool> judging_{false};
  std::atomic<bool> wrongRate_{false};
  receiver::LineRateJudge rateJudge_{receiver::kChipBytesWithoutStart};  // reader thread only, while judging_
  std::atomic<bool> answer_{false};
  std::atomic<bool> okToSend_{false};
  std::atomic<bool> fixValid_{false};
  std::atomic<int> positionMessageCount_{0};
  std::atomic<double> antennaHeight_{0.0};

  PositionRecord workingPosition_;
  PositionRecord publishedPosition_;
  CriticalSectionLock positionLock_;
  SatelliteTable workingSatellites_{};
  SatelliteTable publishedSatellites_{};
  int publishedSatelliteCount_ = 0;
  CriticalSectionLock satelliteLock_;
  std::array<int, kMaxSatellites> usedList_{};
  int usedCount_ = 0;

  std::mutex dataMutex_;  // navigation parameters and software version
  sirf::NavigationParameters navigationParameters_{};
  sirf::SoftwareVersion softwareVersion_{};

  std::mutex writeMutex_;
  sirf::RawRecorder recorder_;
  FrameObserver observer_;
  std::atomic<receiver::SentenceSink*> sink_{nullptr};  // not owned
};
