#pragma once
// Judging the receiver kind by what the line carries, before anything is sent: the
// board's replies and epoch marker ("$PQVRR,..." with a good checksum), SiRF binary
// frames (good checksum and end bytes), or plain NMEA 0183 with good checksums. The judge
// is I/O-free (bytes in, verdict out); ProbeReceiverKind listens on a port at each rate.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SerialPort.h"
#include "receiver/LineRateJudge.h"
#include "receiver/SentenceFramer.h"
#include "receiver/WaitObserver.h"

namespace nmea {

enum class ReceiverKind { kAuto, kBoard, kSirf, kNmea };
// "auto", "board", "sirf", "nmea"; nullopt for another word.
std::optional<ReceiverKind> ParseReceiverKind(std::string_view word);
std::string_view ReceiverKindName(ReceiverKind kind);

class KindJudge {
 public:
  enum class Verdict { kUndecided, kBoard, kSirf, kNmea, kWrongRate };

  // Feeds bytes; the verdict once there is one (it then stays).
  Verdict Feed(std::string_view bytes);
  // The listening time is over: plain NMEA if checksummed sentences came and nothing
  // of the board's (a board marks every epoch), else undecided.
  Verdict TimeUp();
  Verdict Current() const { return verdict_; }

 private:
  void OnSentence(std::string_view text);
  void OnSirfByte(uint8_t byte);

  Verdict verdict_ = Verdict::kUndecided;
  receiver::SentenceFramer framer_{receiver::NmeaFramerSettings()};
  receiver::LineRateJudge rateJudge_{receiver::kChipBytesWithoutStart};
  uint32_t binaryBytes_ = 0;  // high-bit bytes since the last whole sentence or frame
  int nmeaSentences_ = 0;
  int32_t firstTime_ = -1;  // time of day of the first timed sentence, ms
  // SiRF frame in progress: A0 A2, length, payload, checksum, B0 B3.
  int sirfState_ = 0;
  uint32_t sirfLength_ = 0, sirfGot_ = 0, sirfSum_ = 0, sirfCheck_ = 0;
  uint8_t previous_ = 0;
};

struct ProbeResult {
  ReceiverKind kind = ReceiverKind::kAuto;  // kAuto: nothing valid arrived at any rate
  uint32_t rate = 0;
  std::vector<uint32_t> ratesTried;
};

// The rates a probe tries, after the first rate.
inline constexpr uint32_t kProbeRates[6] = {57600, 115200, 9600, 4800, 19200, 38400};

// Opens the port by name, listens at `firstRate` (0: none) and then at each probe rate
// until the line shows its kind, and closes the port again. Nothing is sent.
// Each rate's listening is a wait `observer` hears of (receiver::kWaitKindProbe).
ProbeResult ProbeReceiverKind(const std::wstring& portName, uint32_t firstRate, uint32_t listenMs = 1200,
                              SerialPort* port = nullptr, receiver::WaitObserver* observer = nullptr);

// "57600, 115200, 9600" for messages.
std::string RatesText(const std::vector<uint32_t>& rates);

}  // namespace nmea
