/*
 * Decides from received bytes alone which kind of receiver is on a line, and at which rate. Feed
 * passes each byte through a SiRF frame state machine, a sentence framer and the wrong-rate
 * counters; the first to set verdict_ ends the judging. ProbeReceiverKind gives each rate a fresh
 * KindJudge and moves on when the verdict names no kind. TimeUp settles a line that stayed
 * undecided for the whole listening time.
 */
#include "nmea/ReceiverKindProbe.h"

#include <algorithm>
#include <chrono>

#include "receiver/NmeaParse.h"
#include "receiver/WaitNames.h"

namespace nmea {
namespace {

// A line at a wrong rate delivers bytes with the high bit set and no whole sentence or
// frame among them. Bytes inside a SiRF frame in progress do not count: its payload is
// binary at the right rate too.
constexpr uint32_t kBinaryBytesAtWrongRate = 48;
constexpr uint32_t kMaxSirfPayload = 1023;

// Sentences a board never sends unasked: a talker other than GP, GL and GN, or RMC/GNS.
bool NotFromTheBoard(std::string_view text) {
  // The talker is characters 1 and 2, the type 3 to 5, so "$GNRMC" splits into GN and RMC. Shorter
  // text cannot be split and proves nothing.
  if (text.size() < 6) return false;
  const std::string_view talker = text.substr(1, 2), type = text.substr(3, 3);
  if (talker != "GP" && talker != "GL" && talker != "GN") return true;
  return type == "RMC" || type == "GNS";
}

}  // namespace

// Compares with the names ReceiverKindName gives, so both directions agree. Case matters: "Board"
// gives nullopt.
std::optional<ReceiverKind> ParseReceiverKind(std::string_view word) {
  for (ReceiverKind kind :
       {ReceiverKind::kAuto, ReceiverKind::kBoard, ReceiverKind::kSirf, ReceiverKind::kNmea})
    if (word == ReceiverKindName(kind)) return kind;
  return std::nullopt;
}

std::string_view ReceiverKindName(ReceiverKind kind) {
  switch (kind) {
    case ReceiverKind::kBoard:
      return "board";
    case ReceiverKind::kSirf:
      return "sirf";
    case ReceiverKind::kNmea:
      return "nmea";
    case ReceiverKind::kAuto:
      break;
  }
  return "auto";
}

void KindJudge::OnSentence(std::string_view text) {
  if (!receiver::nmea::IsChecksummedSentence(text)) return;
  binaryBytes_ = 0;
  // Tested before the 'P' rule below, which would otherwise swallow this sentence too.
  if (text.rfind("$PQVRR,", 0) == 0) {
    verdict_ = Verdict::kBoard;
    return;
  }
  if (text.size() > 1 && text[1] == 'P') return;  // another maker's sentence: says nothing yet
  ++nmeaSentences_;
  if (NotFromTheBoard(text)) {
    verdict_ = Verdict::kNmea;
    return;
  }
  // A board ends each epoch with its marker: a second time of day without one is a
  // plain receiver.
  receiver::nmea::Record record;
  if (receiver::nmea::ParseSentence(text, &record) != receiver::nmea::Rejection::kNone) return;
  int32_t time = -1;
  // Only record types with a time member take part; for others, or an invalid time, time stays -1
  // and the sentence decides nothing.
  std::visit(
      [&](const auto& r) {
        if constexpr (requires { r.time; }) {
          if (r.time.valid) time = r.time.ms;
        }
      },
      record.payload);
  if (time < 0) return;
  // Sentences of one epoch repeat its time. 120000.00 is stored as 43200000 ms; 120001.00 then
  // gives 43201000, which differs and decides for plain NMEA.
  if (firstTime_ < 0) {
    firstTime_ = time;
  } else if (time != firstTime_) {
    verdict_ = Verdict::kNmea;
  }
}

// Takes one byte per call: state 0 hunts for A0 A2, 1 and 2 read the length, 3 the payload, 4 and
// 5 the checksum, 6 and 7 the end bytes. Payload 0B 80 sums to 0x8B, so its frame is A0 A2 00 02
// 0B 80 00 8B B0 B3.
void KindJudge::OnSirfByte(uint8_t b) {
  switch (sirfState_) {
    case 0:
      if (previous_ == 0xA0 && b == 0xA2) sirfState_ = 1;
      break;
    case 1:
      sirfLength_ = uint32_t(b) << 8;
      sirfState_ = 2;
      break;
    case 2:
      sirfLength_ |= b;
      sirfGot_ = sirfSum_ = 0;
      // A length of 0 or above 1023 returns to the hunt, so a chance A0 A2 cannot claim up to
      // 65535 bytes as payload.
      sirfState_ = sirfLength_ > 0 && sirfLength_ <= kMaxSirfPayload ? 3 : 0;
      break;
    case 3:
      sirfSum_ = (sirfSum_ + b) & 0x7FFF;
      if (++sirfGot_ == sirfLength_) sirfState_ = 4;
      break;
    case 4:
      sirfCheck_ = uint32_t(b) << 8;
      sirfState_ = 5;
      break;
    case 5:
      sirfCheck_ |= b;
      sirfState_ = sirfCheck_ == sirfSum_ ? 6 : 0;
      break;
    case 6:
      sirfState_ = b == 0xB0 ? 7 : 0;
      break;
    case 7:
      sirfState_ = 0;
      if (b == 0xB3) verdict_ = Verdict::kSirf;
      break;
  }
  // Kept in every state, so an A0 that breaks a frame can still be the first byte of the next one.
  previous_ = b;
}

KindJudge::Verdict KindJudge::Feed(std::string_view bytes) {
  for (char c : bytes) {
    if (verdict_ != Verdict::kUndecided) break;
    const auto b = static_cast<uint8_t>(c);
    OnSirfByte(b);
    if (verdict_ != Verdict::kUndecided) break;
    if (framer_.Feed(c)) OnSentence(framer_.Text());
    if (verdict_ != Verdict::kUndecided) break;
    // sirfState_ has already moved on with this byte, so payload bytes are exempt while A0 and A2
    // themselves count.
    if (b >= 0x80 && sirfState_ < 3) ++binaryBytes_;
    if (rateJudge_.OnByte(b) || binaryBytes_ >= kBinaryBytesAtWrongRate) verdict_ = Verdict::kWrongRate;
  }
  return verdict_;
}

KindJudge::Verdict KindJudge::TimeUp() {
  if (verdict_ == Verdict::kUndecided && nmeaSentences_ > 0) verdict_ = Verdict::kNmea;
  return verdict_;
}

std::string RatesText(const std::vector<uint32_t>& rates) {
  std::string text;
  for (uint32_t rate : rates) text += (text.empty() ? "" : ", ") + std::to_string(rate);
  return text;
}

ProbeResult ProbeReceiverKind(const std::wstring& portName, uint32_t firstRate, uint32_t listenMs,
                              SerialPort* given, receiver::WaitObserver* observer) {
  using Clock = std::chrono::steady_clock;
  ProbeResult result;
  SerialPort own;
  // A given port is opened and finally closed just like the local one, so the caller gets it back
  // closed.
  SerialPort& port = given != nullptr ? *given : own;
  port.Open(portName);
  if (!port.IsOpen()) return result;
  std::vector<uint32_t> rates(std::begin(kProbeRates), std::end(kProbeRates));
  // Moves firstRate to the front and keeps the order of the rest: 19200 gives 19200, 57600,
  // 115200, 9600, 4800, 38400. A rate outside the table, such as 0, changes nothing.
  if (auto found = std::find(rates.begin(), rates.end(), firstRate); found != rates.end())
    std::rotate(rates.begin(), found, found + 1);
  for (uint32_t rate : rates) {
    result.ratesTried.push_back(rate);
    if (!port.SetBaudRate(rate)) continue;
    // Bytes received at the previous rate would count against this one.
    port.Purge();
    KindJudge judge;
    const std::string wait = receiver::WaitName(receiver::kWaitKindProbe, std::to_string(rate));
    if (observer != nullptr) observer->OnWaitStarted(wait, listenMs);
    const auto end = Clock::now() + std::chrono::milliseconds(listenMs);
    KindJudge::Verdict verdict = KindJudge::Verdict::kUndecided;
    while (verdict == KindJudge::Verdict::kUndecided) {
      // Recomputed for each read, so steady traffic cannot stretch the listening time.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) {
        verdict = judge.TimeUp();
        break;
      }
      char buffer[256];
      uint32_t got = 0;
      if (!port.ReadSome(buffer, sizeof buffer, &got, static_cast<uint32_t>(left))) break;
      verdict = judge.Feed(std::string_view(buffer, got));
    }
    // Indexed by Verdict, so it must follow that enum's order. Undecided (0) and wrong rate (4)
    // both map to kAuto, which sends the loop to the next rate.
    const ReceiverKind kinds[] = {ReceiverKind::kAuto, ReceiverKind::kBoard, ReceiverKind::kSirf,
                                  ReceiverKind::kNmea, ReceiverKind::kAuto};
    const ReceiverKind kind = kinds[static_cast<int>(verdict)];
    if (observer != nullptr) observer->OnWaitEnded(wait, kind != ReceiverKind::kAuto);
    if (kind != ReceiverKind::kAuto) {
      result.kind = kind;
      result.rate = rate;
      break;
    }
  }
  port.Close();
  return result;
}

}  // namespace nmea
