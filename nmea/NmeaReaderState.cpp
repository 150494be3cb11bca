/*
 * Drains a serial port on the reader thread and turns its bytes into a position, a satellite list
 * and line statistics that other threads can copy. Run hands each read to ProcessBytes; the framer
 * cuts sentences from it, OnText parses them into the epoch, and Publish copies what the epoch
 * reports ready into members. Three locks guard those members, and no two are held at once. A stop
 * request, a wrong-rate verdict or a failed read ends Run.
 */
#include "nmea/NmeaReaderState.h"

#include "receiver/SatelliteNumbering.h"

NmeaReaderState::NmeaReaderState(SerialPort* port) : port_(port) {}

// The flag is set before the wake, so the reader finds it at its next loop test. Without the wake,
// a quiet line could hold the thread for the rest of its 1000 ms read.
void NmeaReaderState::RequestStop() {
  stop_.store(true, std::memory_order_relaxed);
  if (port_ != nullptr) port_->WakeReader();
}

uint32_t NmeaReaderState::Run() {
  if (port_ == nullptr || !port_->IsOpen()) return 1;
  char input[256];
  wholeEpochNext_ = false;
  // Read, feed, dispatch.
  while (!stop_.load(std::memory_order_relaxed) && !wrongRate_.load(std::memory_order_acquire)) {
    uint32_t got = 0;
    if (!port_->ReadSome(input, sizeof input, &got, kReadTimeoutMs)) break;
    // A read can succeed with nothing; the loop then tests both flags again.
    if (got == 0) continue;
    recorder_.Append(std::string_view(input, got));
    ProcessBytes(std::string_view(input, got));
  }
  framer_.Reset();
  stop_.store(false, std::memory_order_relaxed);
  return 0;
}

namespace {
// NMEA text never holds a byte with the high bit set; a line at a wrong rate delivers
// little else.
constexpr uint32_t kBinaryBytesAtWrongRate = 24;
}  // namespace

// Counters are cleared before judging_ goes up. Switching off leaves the verdict readable.
void NmeaReaderState::JudgeLineRate(bool on) {
  if (on) {
    rateJudge_.Reset();
    binaryBytes_ = 0;
    wrongRate_.store(false, std::memory_order_release);
  }
  judging_.store(on, std::memory_order_release);
}

void NmeaReaderState::ProcessBytes(std::string_view bytes) {
  for (char c : bytes) {
    if (judging_.load(std::memory_order_relaxed)) {
      if (static_cast<unsigned char>(c) >= 0x80) ++binaryBytes_;
      if (rateJudge_.OnByte(static_cast<uint8_t>(c)) || binaryBytes_ >= kBinaryBytesAtWrongRate) {
        judging_.store(false, std::memory_order_relaxed);
        // The verdict is stored before the event is set, so a woken waiter must check
        // LineAtWrongRate() to tell it from a sentence.
        wrongRate_.store(true, std::memory_order_release);
        sentenceArrived.Set();
        return;
      }
    }
    if (framer_.Feed(c)) OnText(framer_.Text());
  }
  CriticalSectionLock::Guard guard(reportLock_);
  report_.framer = framer_.Counts();
}

void NmeaReaderState::Flush() { Publish(epoch_.Flush()); }

void NmeaReaderState::OnText(std::string_view text) {
  if (auto* sink = sink_.load(std::memory_order_acquire)) sink->Offer(text);
  receiver::nmea::Record record;
  const receiver::nmea::Rejection rejection = receiver::nmea::ParseSentence(text, &record);
  // Checksum and parse are judged apart: a rejected sentence with a good checksum still clears
  // binaryBytes_ and wakes waiters.
  const bool checksummed = receiver::nmea::IsChecksummedSentence(text);
  {
    CriticalSectionLock::Guard guard(reportLock_);
    if (rejection != receiver::nmea::Rejection::kNone) ++report_.rejected[static_cast<size_t>(rejection)];
    if (checksummed) ++report_.checksummedSentences;
  }
  if (checksummed) {
    binaryBytes_ = 0;
    sentenceArrived.Set();
  }
  if (rejection != receiver::nmea::Rejection::kNone) return;
  Publish(epoch_.Apply(record));
}

void NmeaReaderState::Publish(const receiver::nmea::NmeaEpoch::Outcome& outcome) {
  if (outcome.satellitesReady) {
    CriticalSectionLock::Guard guard(satelliteLock_);
    sky_ = epoch_.Satellites();
  }
  if (outcome.positionReady) {
    CriticalSectionLock::Guard guard(positionLock_);
    position_ = epoch_.Position();
    solution_ = epoch_.Solution();
  }
  {
    CriticalSectionLock::Guard guard(reportLock_);
    report_.summary = epoch_.Summary();
  }
  // The first epoch after the reader starts began before it listened: its satellites may
  // be missing, so a wait for a position wakes at the first whole epoch.
  if (outcome.positionReady && wholeEpochNext_) positionPublished.Set();
  // Raised after the test above: once Run has cleared it, the first ready position sets only the
  // flag and the second one signals.
  if (outcome.positionReady) wholeEpochNext_ = true;
  // No lock is held here, so the observer may call the getters.
  if ((outcome.positionReady || outcome.satellitesReady) && observer_) observer_(outcome);
}

PositionRecord NmeaReaderState::Position() const {
  CriticalSectionLock::Guard guard(positionLock_);
  return position_;
}

receiver::nmea::SolutionState NmeaReaderState::Solution() const {
  CriticalSectionLock::Guard guard(positionLock_);
  return solution_;
}

std::vector<receiver::nmea::SatelliteInSky> NmeaReaderState::Sky() const {
  CriticalSectionLock::Guard guard(satelliteLock_);
  return sky_;
}

// Satellites whose interface id is 0 are skipped without leaving a gap: ids 5, 0, 7 fill records 0
// and 1 and return 2.
int NmeaReaderState::Satellites(SatelliteTable* out) const {
  CriticalSectionLock::Guard guard(satelliteLock_);
  *out = {};
  int count = 0;
  for (const auto& s : sky_) {
    const int32_t id = receiver::nmea::InterfaceId(s.id);
    if (id == 0 || count == static_cast<int>(kMaxSatellites)) continue;
    SatelliteRecord& r = (*out)[static_cast<size_t>(count++)];
    r.id = id;
    r.elevation = s.elevation;
    r.azimuth = s.azimuth;
    r.snr = s.BestSnr();
    r.used = s.used ? 1 : 0;
  }
  return count;
}

nmea::LineReport NmeaReaderState::Report() const {
  CriticalSectionLock::Guard guard(reportLock_);
  return report_;
}
