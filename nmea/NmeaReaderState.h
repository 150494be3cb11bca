#pragma once
// The reader side of a plain NMEA 0183 receiver: its Run is the reader thread. It reads
// what has arrived, feeds the shared framer, parses each sentence into a record
// (receiver::nmea::ParseSentence, no shared state touched), applies the record to the
// epoch (receiver::nmea::NmeaEpoch), and publishes a whole epoch under its locks.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "nmea/LineRecorder.h"
#include "platform/CriticalSectionLock.h"
#include "platform/Event.h"
#include "platform/SerialPort.h"
#include "platform/WorkerThread.h"
#include "receiver/LineRateJudge.h"
#include "receiver/NmeaEpoch.h"
#include "receiver/NmeaParse.h"
#include "receiver/ReceiverRecords.h"
#include "receiver/SentenceFramer.h"
#include "receiver/SentenceSink.h"

namespace nmea {

// What the line has carried so far, for About and the logs.
struct LineReport {
  receiver::nmea::LineSummary summary;
  std::array<uint64_t, receiver::nmea::kRejectionCount> rejected{};  // by reason ([0] unused)
  receiver::FramerCounts framer;
  uint64_t checksummedSentences = 0;
};

}  // namespace nmea

class NmeaReaderState : public Runnable {
 public:
  static constexpr uint32_t kReadTimeoutMs = 1000;

  explicit NmeaReaderState(SerialPort* port);

  uint32_t Run() override;
  void RequestStop() override;  // a read waiting on the line is woken at once
  // Forgets a stop request that came after Run had ended (call while no thread runs).
  void ClearStop() { stop_.store(false, std::memory_order_relaxed); }

  // What Run does with the bytes it reads; tools and tests call it directly.
  void ProcessBytes(std::string_view bytes);
  // The input ended: hands out the epoch under construction.
  void Flush();

  // The troubleshooting recording of the raw line (every byte Run reads goes to it).
  nmea::LineRecorder& Recorder() { return recorder_; }

  // Called on the reader thread after each whole epoch (tools print from it).
  using EpochObserver = std::function<void(const receiver::nmea::NmeaEpoch::Outcome&)>;
  void SetEpochObserver(EpochObserver observer) { observer_ = std::move(observer); }
  // Every framed sentence goes to the sink too (the NMEA relay), as received.
  void SetSentenceSink(receiver::SentenceSink* sink) { sink_.store(sink, std::memory_order_release); }

  // While judging, a line that delivers bytes no NMEA receiver sends (binary bytes, or
  // runs without a sentence start: receiver::LineRateJudge) is at a wrong rate: Run
  // ends by itself and signals sentenceArrived, so that a search leaves the rate at
  // once. On forgets an old verdict.
  void JudgeLineRate(bool on);
  bool LineAtWrongRate() const { return wrongRate_.load(std::memory_order_acquire); }

  // Signalled at each published position (from the first whole epoch after Run began),
  // and at each sentence with a good checksum.
  platform::Event positionPublished;
  platform::Event sentenceArrived;

  // Copies made under the records' locks.
  PositionRecord Position() const;
  int Satellites(SatelliteTable* out) const;  // the first 32 in view; result their count
  std::vector<receiver::nmea::SatelliteInSky> Sky() const;
  receiver::nmea::SolutionState Solution() const;
  nmea::LineReport Report() const;

 private:
  void OnText(std::string_view text);
  void Publish(const receiver::nmea::NmeaEpoch::Outcome& outcome);

  SerialPort* port_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> judging_{false};
  std::atomic<bool> wrongRate_{false};
  receiver::LineRateJudge rateJudge_{receiver::kBoardBytesWithoutStart};  // reader thread, while judging
  uint32_t binaryBytes_ = 0;  // since the last sentence with a good checksum, while judging
  std::atomic<receiver::SentenceSink*> sink_{nullptr};
  EpochObserver observer_;
  // Reader thread only.
  receiver::SentenceFramer framer_{receiver::NmeaFramerSettings()};
  receiver::nmea::NmeaEpoch epoch_;
  nmea::LineRecorder recorder_;
  bool wholeEpochNext_ = true;  // false until the first epoch after Run began has ended

  mutable CriticalSectionLock positionLock_;
  PositionRecord position_;
  receiver::nmea::SolutionState solution_;
  mutable CriticalSectionLock satelliteLock_;
  std::vector<receiver::nmea::SatelliteInSky> sky_;
  mutable CriticalSectionLock reportLock_;
  nmea::LineReport report_;
};
