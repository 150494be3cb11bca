#pragma once
// ReceiverState: everything the board receiver's reader thread writes, and the thread
// body itself. The reader thread (Run) reads the serial port in pieces, feeds them to
// the framer (receiver::SentenceFramer), and dispatches each whole sentence (Dispatch):
// its parser turns it into a record without touching the state, the apply step writes
// the record into the working and published records and raises the reply-arrived
// flags, and Dispatch then signals the three events.
//
// How the command side (user-interface thread) uses it:
//   Prepare:      state.ResetReplyEvent(); state.ClearReplyState();
//   Send:         writes the command to the serial port itself (the reader never writes)
//   Wait:         state.WaitReply(ms)  -> false on time-out, or at once when no reader
//                                         runs (the events do not exist then)
//   Judge a set:  state.Acknowledgement() == 1
//   Judge query:  state.ReplyArrived(receiver::ReplyFlag::kElevationMask), then copy the record out with
//                 state.published.elevationMask.Get()  (a copy made under its lock)
//   Two-stage:    after an ACK, Prepare again, WaitReply, then state.Status() == 1
//   Position:     state.WaitEpoch(1500); state.published.position.Get()
//   Open:         state.ResetSentenceStartEvent() before starting a reader, then
//                 state.WaitSentenceStart(5000)
//   Source table: state.WithSourceTable([](std::string_view text) { parse(text); })
//   Recording:    state.RecordingStopped() / state.ClearRecordingStopped()
// Locks are never nested and never held while waiting; a Get copies and releases.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CriticalSectionLock.h"
#include "platform/Event.h"
#include "platform/SerialPort.h"
#include "platform/WorkerThread.h"
#include "receiver/BoardRecords.h"
#include "receiver/LineRateJudge.h"
#include "receiver/ReceiverRecords.h"
#include "receiver/ReplyRecords.h"
#include "receiver/SentenceFramer.h"
#include "receiver/SentenceSink.h"
#include "receiver/SentenceTypes.h"

namespace receiver {

// The sentence buffer: one complete sentence, zero-terminated; "$" sentences keep
// their CR LF. A sentence or banner is at most kSentenceBufferSize - 1 bytes; a source
// table may grow the buffer up to kSourceTableLimit bytes of text (ReadSentence sizes
// it, so an empty buffer may be handed in).
inline constexpr size_t kSentenceBufferSize = 32768;
using SentenceBuffer = std::vector<char>;

// One published record and its own lock. Get copies the record out under the lock.
template <class Record>
class Published {
 public:
  Record Get() const {
    CriticalSectionLock::Guard guard(lock_);
    return value_;
  }
  void Set(const Record& value) {
    CriticalSectionLock::Guard guard(lock_);
    value_ = value;
  }
  // Runs f(record&) under the lock (for a partial copy or an in-place change).
  template <class F>
  decltype(auto) With(F&& f) const {
    CriticalSectionLock::Guard guard(lock_);
    return f(value_);
  }
  template <class F>
  decltype(auto) Modify(F&& f) {
    CriticalSectionLock::Guard guard(lock_);
    return f(value_);
  }

 private:
  mutable CriticalSectionLock lock_;
  Record value_{};
};

// The reply-arrived flags (ReplyFlag) are in BoardRecords.h.

// Records that only the reader thread touches: the epoch under construction and the
// working copies the decoders fill before publishing.
struct WorkingRecords {
  PositionRecord position;
  SatelliteTable satellites{};
  std::array<int32_t, kMaxSatellites> usedSatellites{};  // 0 marks an empty entry
  RtkRecord rtk;
  ModemRecord modem;
  DirectIpRecord directIp;
  NtripParametersRecord ntripParameters;
  RadioRecord radio;
  NmeaOutputTable nmeaOutput{};
};

// The published records, each with its own lock (the source table has its own below).
struct PublishedRecords {
  Published<PositionRecord> position;
  Published<SatelliteView> satellites;
  Published<ModemRecord> modem;
  Published<DirectIpRecord> directIp;
  Published<RtkRecord> rtk;
  Published<RadioRecord> radio;
  Published<TextField<kMountPointSize>> mountPoint;
  Published<NtripParametersRecord> ntripParameters;
  Published<CurrentPortRecord> currentPort;
  Published<TextField<kBluetoothSize>> bluetooth;
  Published<NmeaOutputTable> nmeaOutput;
  Published<ObservationInfoRecord> observationInfo;
  Published<uint8_t> sbas;     // 1 on
  Published<uint8_t> glonass;  // 1 on
  Published<int32_t> gnssConfig;
  Published<int32_t> elevationMask;
  Published<A2DRecord> a2d;
  Published<AntennaHeightRecord> antennaHeight;
  Published<int32_t> antennaReduction;
  Published<TextField<kOwnAntennaSize>> ownAntenna;
  Published<BaseFormatsRecord> baseFormats;
  Published<TextField<kStationIdSize>> stationId;
  Published<double> rawDataInterval;  // seconds
  Published<uint8_t> recording;       // 1 recording
  Published<DebugRecordingRecord> debugRecording;
  Published<int32_t> rawDataStorage;
  Published<int32_t> timeToFix;  // seconds
  Published<VersionRecord> version;
  Published<NptRecord> npt;
  Published<TextField<kCurrentFileSize>> currentFile;
  Published<int32_t> linkFailure;  // LinkFailure of the last link step the receiver reported on
};

// What one dispatched sentence did.
enum class DecodeResult : uint8_t {
  kIgnored,              // no decoder for its type
  kRejected,             // the checksum did not match; nothing changed
  kDecoded,              // decoded into its record(s)
  kPositionPublished,    // VEC: the epoch's position was published
  kSatellitesPublished,  // last GSV of a set: the satellite table was published
};

}  // namespace receiver

class ReceiverState : public Runnable {
 public:
  explicit ReceiverState(SerialPort* port);
  ReceiverState(const ReceiverState&) = delete;
  ReceiverState& operator=(const ReceiverState&) = delete;
  ~ReceiverState() override;

  // The reader thread body: frames and dispatches sentences until ReadSentence returns 0
  // (stop requested or port read failure). Exit code 1 when the port is not open.
  uint32_t Run() override;
  // Asks Run (and a ReadSentence in progress) to end; a read waiting on the line is
  // woken at once.
  void RequestStop() override;
  bool StopRequested() const { return stop_.load(std::memory_order_relaxed); }

  // Reads and frames until one sentence is whole; it stays in Framed() until the next
  // call. False when stop was requested, the port read failed or the line rate was
  // judged wrong; a partial sentence is then forgotten.
  bool NextSentence();
  const receiver::SentenceFramer& Framed() const { return framer_; }
  // Frames one sentence from the port into `buffer` (zero-terminated). 1 with its type
  // in *type (and its length in *length when given); 0 when stop was requested or the
  // port read failed. *type keeps its value between calls (start it at 42).
  // A source table ends at the LF after its end line, after a second of silence, or
  // where a line of it begins with "$" (the receiver's next sentence; a "$" inside a
  // line is table text). A table beyond kSourceTableLimit keeps its first whole lines.
  int ReadSentence(int32_t* type, receiver::SentenceBuffer& buffer, size_t* length = nullptr);
  // Parses one framed sentence by its type, applies the record, and signals the reply
  // or epoch event as its type requires.
  receiver::DecodeResult Dispatch(int32_t type, std::string_view sentence);

  // --- events (auto-reset). They exist while Run runs; a wait without them fails at once.
  void CreateEvents();  // Run calls these; tools that drive ReadSentence/Dispatch
  void CloseEvents();   // themselves may too
  bool EventsExist() const { return eventsExist_.load(std::memory_order_acquire); }
  void ResetReplyEvent() { replyEvent_.Reset(); }
  void ResetSentenceStartEvent() { sentenceStartEvent_.Reset(); }
  bool WaitReply(uint32_t timeoutMs) { return WaitOn(replyEvent_, timeoutMs); }
  bool WaitEpoch(uint32_t timeoutMs) { return WaitOn(epochEvent_, timeoutMs); }
  bool WaitSentenceStart(uint32_t timeoutMs) { return WaitOn(sentenceStartEvent_, timeoutMs); }

  // --- reply bytes, written by the reader thread before it signals the reply event.
  // Clears the status byte, the acknowledgement byte and every reply-arrived flag.
  void ClearReplyState();
  bool ReplyArrived(receiver::ReplyFlag flag) const {
    return Flag(flag).load(std::memory_order_acquire) != 0;
  }
  uint8_t Acknowledgement() const { return acknowledgement_.load(std::memory_order_acquire); }  // 1 ACK
  uint8_t Status() const { return status_.load(std::memory_order_acquire); }  // 1 "OK", 0 "FAIL"
  // Set by a REC reply saying the recording is not running; cleared only here.
  bool RecordingStopped() const { return recordingStopped_.load(std::memory_order_acquire) != 0; }
  void ClearRecordingStopped() { recordingStopped_.store(0, std::memory_order_release); }

  // Runs f(std::string_view text) over the source-table text under its lock.
  template <class F>
  decltype(auto) WithSourceTable(F&& f) const {
    CriticalSectionLock::Guard guard(sourceTableLock_);
    return f(std::string_view(sourceTable_));
  }

  SerialPort* Port() const { return port_; }

  // Every sentence Run frames goes to `sink` too, before it is decoded (nullptr: none).
  void SetSentenceSink(receiver::SentenceSink* sink) { sink_.store(sink, std::memory_order_release); }

  // Published records: read them with Get (a copy under the record's lock).
  receiver::PublishedRecords published;
  // Reader-thread-only records. Nothing outside the decoders should touch them while a
  // reader runs.
  receiver::WorkingRecords working;

  // --- for the decoders (reader thread).
  void SetReplyFlag(receiver::ReplyFlag flag, bool on) {
    Flag(flag).store(on ? 1 : 0, std::memory_order_release);
  }
  void SetAcknowledgement(uint8_t value) { acknowledgement_.store(value, std::memory_order_release); }
  void SetStatus(uint8_t value) { status_.store(value, std::memory_order_release); }
  void SetRecordingStopped() { recordingStopped_.store(1, std::memory_order_release); }
  // Copies text into the source-table buffer (cut to receiver::kSourceTableLimit bytes).
  void StoreSourceTable(std::string_view text);
  // Bytes of source-table text framed so far, over the life of the state: a command
  // waiting for a long table sees it grow while the table is still arriving.
  uint64_t SourceTableBytesFramed() const { return sourceTableBytes_.load(std::memory_order_relaxed); }
  void SignalSentenceStart() { sentenceStartEvent_.Set(); }

  // --- the baud search of Open. While judging, every byte read goes to a
  // receiver::LineRateJudge; at its verdict the reader ends by itself (ReadSentence
  // returns 0) and wakes whoever waits on the reply or sentence-start event, so that
  // the search leaves the rate at once. Turning judging on forgets an earlier verdict.
  void JudgeLineRate(bool on);
  bool LineAtWrongRate() const { return wrongRate_.load(std::memory_order_acquire); }

 private:
  std::atomic<uint8_t>& Flag(receiver::ReplyFlag flag) { return flags_[static_cast<size_t>(flag)]; }
  const std::atomic<uint8_t>& Flag(receiver::ReplyFlag flag) const {
    return flags_[static_cast<size_t>(flag)];
  }
  bool WaitOn(platform::Event& event, uint32_t timeoutMs);

  SerialPort* port_;                                    // not owned
  std::atomic<receiver::SentenceSink*> sink_{nullptr};  // not owned
  std::atomic<bool> stop_{false};
  std::atomic<bool> eventsExist_{false};
  std::array<std::atomic<uint8_t>, receiver::kReplyFlagCount> flags_{};
  std::atomic<uint8_t> acknowledgement_{0};
  std::atomic<uint8_t> status_{0};
  std::atomic<uint8_t> recordingStopped_{0};

  mutable CriticalSectionLock sourceTableLock_;
  std::string sourceTable_;  // at most receiver::kSourceTableLimit bytes
  std::atomic<uint64_t> sourceTableBytes_{0};
  // Reader thread only: the framer, and bytes read but not yet fed to it.
  void Abandon();
  receiver::SentenceFramer framer_;
  char input_[256] = {};
  uint32_t inputStart_ = 0, inputEnd_ = 0;

  std::atomic<bool> judging_{false};
  std::atomic<bool> wrongRate_{false};
  receiver::LineRateJudge rateJudge_{
      receiver::kBoardBytesWithoutStart};  // reader thread only, while judging_

  platform::Event sentenceStartEvent_;
  platform::Event replyEvent_;
  platform::Event epochEvent_;
};
