/*
 * Finds the baud rate of a plain NMEA line by trying rates in turn, then keeps a worker thread
 * running that fills state_, from which the queries answer. Open sets up port, rate and reader
 * together; Close and Reopen stop the reader before they touch the port. writeMutex_ keeps
 * correction frames off the port meanwhile, and lineRate_ is 0 while the rates are being tried.
 */
#include "nmea/CNmeaReceiver.h"

#include <algorithm>
#include <utility>

#include "platform/Text.h"
#include "platform/WaitCut.h"
#include "receiver/ReceiverCodes.h"

// The initializers rely on the declaration order in the class: ownPort_, then port_, then state_,
// each made from the one before.
CNmeaReceiver::CNmeaReceiver()
    : ownPort_(std::make_unique<SerialPort>()), port_(ownPort_.get()), state_(port_) {}

CNmeaReceiver::CNmeaReceiver(SerialPort* port) : port_(port), state_(port) {}

CNmeaReceiver::~CNmeaReceiver() { Close(); }

void CNmeaReceiver::StartReader() {
  // state_ outlives each worker, so a stop asked of the last one is cleared before a new one runs
  // on it.
  state_.ClearStop();
  reader_ = std::make_unique<WorkerThread>(&state_);
}

void CNmeaReceiver::StopReader() {
  if (!reader_) return;
  reader_->RequestStop();
  reader_->Wait(kWaitInfinite);
  reader_.reset();
}

int CNmeaReceiver::Open(const wchar_t* portName) {
  // A reader whose thread has ended still counts here, so a lost link has to go through Reopen or
  // Close.
  if (reader_) return 0;  // already open
  // Corrections wait for the line to be found: none go out at a rate being tried.
  std::lock_guard<std::mutex> writes(writeMutex_);
  openedName_ = portName != nullptr ? portName : L"";
  port_->Open(openedName_);
  if (!port_->IsOpen()) return 0;
  std::vector<uint32_t> rates(std::begin(kSearchRates), std::end(kSearchRates));
  // The rate that worked before (on this port last time, or before a lost link) first.
  const uint32_t first = lineRate_ != 0 ? lineRate_ : firstRate_;
  // With 38400 as first the order becomes 38400, 4800, 9600, 115200, 57600, 19200; a rate not in
  // the list, such as 0, changes nothing.
  if (auto found = std::find(rates.begin(), rates.end(), first); found != rates.end())
    std::rotate(rates.begin(), found, found + 1);
  lineRate_ = 0;
  ratesTried_.clear();
  // Taken and cleared in one step, so a search that fails uses it up too; 0 matches no rate in the
  // list.
  const uint32_t justHeard = std::exchange(rateJustHeard_, 0);
  for (uint32_t rate : rates) {
    ratesTried_.push_back(rate);
    if (!port_->SetBaudRate(rate)) continue;
    port_->Purge();  // bytes that came at the rate before would read as garbage here
    state_.sentenceArrived.Reset();
    if (rate == justHeard) {
      StartReader();
      if (reader_->IsRunning()) {
        lineRate_ = rate;
        return 1;
      }
      StopReader();
      continue;
    }
    // Judging is switched on before the reader starts so that it covers the first bytes; a
    // sentence heard is not enough if the rate was judged wrong.
    state_.JudgeLineRate(true);
    StartReader();
    const bool heard = platform::WaitOrCut(state_.sentenceArrived, timings_.listenMs);
    state_.JudgeLineRate(false);
    if (heard && !state_.LineAtWrongRate() && reader_->IsRunning()) {
      lineRate_ = rate;
      return 1;
    }
    // No reader may be running when the next round changes the rate and purges the port.
    StopReader();
  }
  port_->Close();
  return 0;
}

int CNmeaReceiver::Close() {
  StopReader();
  state_.Recorder().Stop();
  std::lock_guard<std::mutex> writes(writeMutex_);
  if (!port_->IsOpen()) return 0;
  return port_->Close();
}

int CNmeaReceiver::Reopen() {
  if (openedName_.empty()) return 0;
  StopReader();
  {
    // The lock is dropped before Open, which takes the same non-recursive mutex. Closing just the
    // port, not through Close, lets a line recording go on.
    std::lock_guard<std::mutex> writes(writeMutex_);
    port_->Close();
  }
  return Open(openedName_.c_str());
}

int CNmeaReceiver::IsReaderRunning() { return reader_ && reader_->IsRunning() ? 1 : 0; }

int CNmeaReceiver::WaitForPositionUpdate() {
  if (!IsReaderRunning()) return 0;
  return platform::WaitOrCut(state_.positionPublished, timings_.positionWaitMs) ? 1 : 0;
}

int CNmeaReceiver::GetPosition(PositionRecord* out) {
  if (out != nullptr) *out = state_.Position();
  return 1;
}

int CNmeaReceiver::GetSatellites(SatelliteTable* out) {
  SatelliteTable table{};
  const int count = state_.Satellites(&table);
  if (out != nullptr) *out = table;
  return count;
}

int CNmeaReceiver::WriteCorrections(const char* bytes, int count) {
  if (bytes == nullptr || count <= 0) return 0;
  // The link's thread never waits for an open under way: the frame is dropped.
  std::unique_lock<std::mutex> lock(writeMutex_, std::try_to_lock);
  if (!lock || !port_->IsOpen() || lineRate_ == 0) return 0;
  uint32_t written = 0;
  // A frame written only in part counts as a failure.
  return port_->Write(bytes, static_cast<uint32_t>(count), &written) != 0 &&
                 written == static_cast<uint32_t>(count)
             ? 1
             : 0;
}

int CNmeaReceiver::GetLineBaudRate() {
  std::unique_lock<std::mutex> lock(writeMutex_, std::try_to_lock);
  return lock && port_->IsOpen() ? static_cast<int>(lineRate_) : 0;
}

uint32_t CNmeaReceiver::Capabilities() {
  return receiver::kCapabilityPosition | receiver::kCapabilitySatellites | receiver::kCapabilityLineRecording;
}

int CNmeaReceiver::SetDebugRecording(bool on) {
  if (!on) {
    state_.Recorder().Stop();
    return 1;
  }
  return state_.Recorder().Start(storage_ == 1) ? 1 : 0;
}

int CNmeaReceiver::QueryDebugRecordingState(DebugRecordingRecord* out) {
  if (out == nullptr) return 0;
  const bool recording = state_.Recorder().Recording();
  out->on = recording ? 1 : 0;
  // Whole KiB, rounded down: 1500 bytes show as 1.
  out->value = static_cast<int32_t>(state_.Recorder().BytesWritten() / 1024);
  out->flagR = recording ? 1 : 0;
  return 1;
}

int CNmeaReceiver::QueryDescription(receiver::ReceiverDescription* out) {
  if (out == nullptr) return 0;
  const nmea::LineReport report = state_.Report();
  out->kind = L"NMEA 0183 receiver";
  std::string talkers, sentences;
  for (const std::string& talker : report.summary.talkers) talkers += (talkers.empty() ? "" : ", ") + talker;
  for (int kind = 0; kind < receiver::nmea::kSentenceKindCount; ++kind) {
    if (report.summary.sentences[static_cast<size_t>(kind)] == 0) continue;
    if (!sentences.empty()) sentences += ", ";
    sentences += receiver::nmea::SentenceKindName(static_cast<receiver::nmea::SentenceKind>(kind));
  }
  out->talkers = platform::Utf8ToWide(talkers);
  out->sentences = platform::Utf8ToWide(sentences);
  out->lineRate = lineRate_;
  out->nmeaVersion = platform::Utf8ToWide(std::string(report.summary.JudgedVersion()));
  return 1;
}
