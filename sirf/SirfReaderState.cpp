/*
 * Turns received bytes into dispatched frames and shared state. Run passes each byte it keeps to
 * ProcessByte, and a completed frame reaches OnFrame, which settles protocol detection, calls the
 * handler from kActions, then serves the observer, the sentence sink and the recorder. Handlers
 * store their result before they signal an event, so a woken thread finds the new data. Working
 * records are filled without a lock by the thread that feeds the bytes, then copied under one for
 * readers. Message 41 leaves behind the list of used satellites that message 4 needs for its
 * flags.
 */
#include "sirf/SirfReaderState.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "receiver/ReceiverCodes.h"
#include "sirf/SirfFrame.h"
#include "sirf/SirfNmeaSentences.h"

using sirf::FrameType;

// The action of each frame type, in the order of sirf::FrameType.
const SirfReaderState::Action SirfReaderState::kActions[sirf::kFrameTypeCount] = {
    &SirfReaderState::Ignore,                  // GGA
    &SirfReaderState::Ignore,                  // GLL
    &SirfReaderState::Ignore,                  // GSA
    &SirfReaderState::Ignore,                  // GSV
    &SirfReaderState::Ignore,                  // GST
    &SirfReaderState::Ignore,                  // VTG
    &SirfReaderState::OnAck,                   // "$PQVRR,ACK" or message 11
    &SirfReaderState::OnNak,                   // "$PQVRR,NAK" or message 12
    &SirfReaderState::OnOkToSend,              // message 18, byte 1 not 0
    &SirfReaderState::OnNotOkToSend,           // message 18, byte 1 equal to 0
    &SirfReaderState::OnGeodeticNavigation,    // message 41
    &SirfReaderState::OnNavigationParameters,  // message 19
    &SirfReaderState::OnMeasuredTracker,       // message 4
    &SirfReaderState::Ignore,                  // message 7
    &SirfReaderState::Ignore,                  // message 28
    &SirfReaderState::Ignore,                  // message 15
    &SirfReaderState::OnSoftwareVersion,       // message 6
    &SirfReaderState::Ignore,                  // anything else
};

// A null port is allowed: Run then ends at once and WriteFrame returns false, while ProcessByte
// and ProcessBytes still work.
SirfReaderState::SirfReaderState(SerialPort* port) : port_(port), recorder_(platform::GetTickCount()) {}

uint32_t SirfReaderState::Run() {
  while (true) {
    uint8_t byte = 0;
    uint32_t read = 0;
    if (!port_ || !port_->Read(&byte, 1, &read, kReadTimeoutMs)) break;
    // Tested only after Read returns, so a stop request waits for the current read, and a byte
    // that came with it is dropped.
    if (stop_) break;
    // A successful read of nothing means a quiet line, not a failure; the recorder still gets its
    // turn.
    if (read == 0) {
      recorder_.Idle();
      continue;
    }
    if (judging_ && rateJudge_.OnByte(byte)) {
      judging_ = false;
      // Set before the event, so that the thread it wakes already sees LineAtWrongRate() as true.
      wrongRate_ = true;
      protocolDetected.Set();  // with no protocol: the search goes on to the next rate
      break;
    }
    ProcessByte(byte);
  }
  recorder_.CloseFile();
  // Cleared on the way out, not on entry: a stop requested before Run begins still ends it after
  // the first read.
  stop_ = false;
  return 0;
}

void SirfReaderState::OnFrame() {
  std::span<const uint8_t> frame = reader_.Frame();
  bool binary = reader_.IsBinary();
  FrameType type = reader_.Type();
  // A sentence that fails this test proves no protocol but is still dispatched and relayed.
  // "$PQVRR,ACK" carries no checksum and has to reach OnAck.
  if (binary || sirf::NmeaSentenceChecksumOk(frame)) {
    detectedProtocol_ = binary ? sirf::Protocol::SirfBinary : sirf::Protocol::Nmea;
    protocolDetected.Set();
  }
  (this->*kActions[type])(frame);
  if (observer_) observer_(type, frame);
  if (!binary)
    if (auto* sink = sink_.load(std::memory_order_acquire))
      sink->Offer(std::string_view(reinterpret_cast<const char*>(frame.data()), frame.size()));
  // Idle, the recorder has nothing to do: no request and no file.
  if (!recorder_.Requested() && !recorder_.FileOpen()) return;
  // The recorder works on a plain int, and the value left in it is stored back. Load and store may
  // be separate because only the thread feeding the bytes writes this counter.
  int count = positionMessageCount_;
  recorder_.AfterFrame(frame, binary, fixValid_, count, platform::GetTickCount(),
                       [this](const std::vector<uint8_t>& poll) { WriteFrame(poll); });
  positionMessageCount_ = count;
}

// The lock keeps frames from different threads from mixing on the line. True means that the port
// took every byte, not that the receiver answered; a short write counts as failure.
bool SirfReaderState::WriteFrame(const std::vector<uint8_t>& frame) {
  if (!port_) return false;
  std::lock_guard lock(writeMutex_);
  uint32_t written = 0;
  return port_->Write(frame.data(), static_cast<uint32_t>(frame.size()), &written) && written == frame.size();
}

void SirfReaderState::OnAck(std::span<const uint8_t> frame) {
  // The SiRF check applies to binary only, since the NMEA form of the answer has no SiRF framing
  // to test.
  if (reader_.IsBinary() && !sirf::IsValidFrame(frame)) return;
  answer_ = true;
  commandAnswered.Set();
}

// Signals the same event as OnAck. After ClearAnswer the flag is false too, so only the result of
// the wait tells a refusal from no answer.
void SirfReaderState::OnNak(std::span<const uint8_t> frame) {
  if (reader_.IsBinary() && !sirf::IsValidFrame(frame)) return;
  answer_ = false;
  commandAnswered.Set();
}

void SirfReaderState::OnOkToSend(std::span<const uint8_t> frame) {
  if (!sirf::IsValidFrame(frame)) return;
  okToSend_ = true;
  okToSendEvent.Set();
}

void SirfReaderState::OnNotOkToSend(std::span<const uint8_t> frame) {
  if (!sirf::IsValidFrame(frame)) return;
  // No event is signalled here; a thread that needs this state reads OkToSend().
  okToSend_ = false;
}

void SirfReaderState::OnGeodeticNavigation(std::span<const uint8_t> frame) {
  if (!sirf::IsValidFrame(frame)) return;
  auto nav = sirf::DecodeGeodeticNavigation(sirf::PayloadOf(frame));
  if (!nav) return;
  // Read once, so both heights lose the same amount even if SetAntennaHeight is called meanwhile.
  double antenna = antennaHeight_;
  PositionRecord& p = workingPosition_;
  p.latitude = nav->latitude * 1e-7;
  p.longitude = nav->longitude * 1e-7;
  p.ellipsoidHeight = nav->heightEllipsoid * 0.01 - antenna;
  p.altitude = nav->heightMsl * 0.01 - antenna;
  p.gpsWeek = nav->gpsWeek;
  p.timeOfWeek = nav->timeOfWeekMs * 0.001;
  p.utcYear = nav->utcYear;
  p.utcMonth = nav->utcMonth;
  p.utcDay = nav->utcDay;
  p.utcHour = nav->utcHour;
  p.utcMinute = nav->utcMinute;
  // Milliseconds within the minute are split: 45678 becomes 45 s and 678 ms.
  p.utcSecond = static_cast<uint16_t>(nav->utcSecondMs / 1000);
  p.utcMillisecond = static_cast<uint16_t>(nav->utcSecondMs % 1000);
  // From cm/s to km/h: 250 gives 9.0.
  p.speed = nav->speed * 0.036;
  p.course = nav->course * 0.01;
  p.horizontalError = p.horizontalError2 = static_cast<float>(nav->horizontalError * 0.01);
  p.verticalError = p.verticalError2 = static_cast<float>(nav->verticalError * 0.01);
  p.satellitesUsed = nav->satellitesUsed;
  p.hdop = static_cast<float>(nav->hdop * 0.2);
  // With no satellites PDOP is left alone, and as the working record lives on between messages, it
  // keeps its last value.
  if (p.satellitesUsed != 0) {
    double h = p.hdop;
    // The vertical DOP is estimated by scaling HDOP with the ratio of the errors. HDOP 1.8 with
    // errors 6.0 and 3.5 gives about 3.09, and so a PDOP of about 3.57. A zero horizontal error
    // would divide by zero, hence the 0.
    p.pdop =
        p.horizontalError == 0
            ? 0.0f
            : static_cast<float>(std::sqrt(h * h + std::pow(h * p.verticalError / p.horizontalError, 2)));
  }
  p.fixMode = nav->SbasDifferential() ? receiver::kFixSbas : receiver::kFixAutonomous;

  // Bit n stands for PRN n + 1: mask 0x80000011 lists 1, 5 and 32. Entries past usedCount_ are
  // leftovers of earlier messages.
  usedCount_ = 0;
  for (int bit = 0; bit < 32; ++bit)
    if (nav->satelliteMask & (1u << bit)) usedList_[usedCount_++] = bit + 1;

  {
    CriticalSectionLock::Guard guard(positionLock_);
    publishedPosition_ = p;
  }
  // Follows the publishing above, so that a thread woken by newFix reads this position and not the
  // one before.
  fixValid_ = p.satellitesUsed != 0;
  if (fixValid_) newFix.Set();
  // Counts messages without a fix as well.
  ++positionMessageCount_;
  // Loaded once, so the pointer tested is the one used even if SetSentenceSink changes it
  // meanwhile.
  if (auto* sink = sink_.load(std::memory_order_acquire)) {
    const int mode = nav->navType & 7;  // 4: four or more satellites, 6: 3-D least squares
    const sirf::RelayFix fix{p, fixValid_, mode == 4 || mode == 6, nav->SbasDifferential(),
                             std::span<const int>(usedList_.data(), static_cast<size_t>(usedCount_))};
    for (const auto& sentence : sirf::FixSentences(fix)) sink->Offer(sentence);
  }
}

void SirfReaderState::OnMeasuredTracker(std::span<const uint8_t> frame) {
  if (!sirf::IsValidFrame(frame)) return;
  auto tracker = sirf::DecodeMeasuredTracker(sirf::PayloadOf(frame));
  if (!tracker) return;
  // Cleared first, so a message with fewer channels leaves no satellites of the previous one
  // behind.
  workingSatellites_ = {};
  // The index relies on the decoder to keep channelCount within the table.
  for (int i = 0; i < tracker->channelCount; ++i) {
    const auto& c = tracker->channels[i];
    SatelliteRecord& s = workingSatellites_[i];
    s.id = c.prn;
    // The casts drop the fraction: a raw azimuth of 239 is 358.5 and becomes 358, a raw elevation
    // of 91 becomes 45.
    s.azimuth = static_cast<int32_t>(c.azimuth * 1.5);
    s.elevation = static_cast<int32_t>(c.elevation * 0.5);
    s.snr = c.lastCn0;
    // Compares with the latest accepted message 41, so before the first one no satellite is marked
    // used. PRN 0 never matches, as the list starts at 1.
    s.used =
        std::find(usedList_.begin(), usedList_.begin() + usedCount_, c.prn) != usedList_.begin() + usedCount_;
  }
  {
    // Count and table change under one lock, so Satellites() cannot return a count from one
    // message with the table of another.
    CriticalSectionLock::Guard guard(satelliteLock_);
    publishedSatelliteCount_ = tracker->channelCount;
    publishedSatellites_ = workingSatellites_;
  }
  if (auto* sink = sink_.load(std::memory_order_acquire)) {
    // Channels that track nothing (PRN 0) are not satellites in view.
    std::vector<SatelliteRecord> inView;
    for (int i = 0; i < tracker->channelCount; ++i)
      if (workingSatellites_[i].id != 0) inView.push_back(workingSatellites_[i]);
    for (const auto& sentence : sirf::SkySentences(inView)) sink->Offer(sentence);
  }
}

void SirfReaderState::OnNavigationParameters(std::span<const uint8_t> frame) {
  if (!sirf::IsValidFrame(frame)) return;
  auto params = sirf::DecodeNavigationParameters(sirf::PayloadOf(frame));
  if (!params) return;
  {
    std::lock_guard lock(dataMutex_);
    navigationParameters_ = *params;
  }
  // Signalled after the lock is released, so the woken thread can take it at once.
  navigationParametersReceived.Set();
}

void SirfReaderState::OnSoftwareVersion(std::span<const uint8_t> frame) {
  if (!sirf::IsValidFrame(frame)) return;
  {
    std::lock_guard lock(dataMutex_);
    softwareVersion_ = sirf::DecodeSoftwareVersion(sirf::PayloadOf(frame));
  }
  softwareVersionReceived.Set();
}

PositionRecord SirfReaderState::Position() {
  CriticalSectionLock::Guard guard(positionLock_);
  return publishedPosition_;
}

// The count includes channels with id 0, and out must point to a table.
int SirfReaderState::Satellites(SatelliteTable* out) {
  CriticalSectionLock::Guard guard(satelliteLock_);
  *out = publishedSatellites_;
  return publishedSatelliteCount_;
}

sirf::NavigationParameters SirfReaderState::NavigationParameters() {
  std::lock_guard lock(dataMutex_);
  return navigationParameters_;
}

sirf::SoftwareVersion SirfReaderState::SoftwareVersion() {
  std::lock_guard lock(dataMutex_);
  return softwareVersion_;
}
