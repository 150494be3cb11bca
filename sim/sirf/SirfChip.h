#pragma once
// The simulated SiRF chip: NMEA output at its rate until "$PSRF100" switches it to
// SiRF binary; in binary, messages 41 and 4 every second and the other messages a chip
// sends until Set Message Rate turns them off; every input message answered with
// Command Acknowledgment (11) or Negative Acknowledgment (12); message 19 on a poll
// with the state that DGPS Source, DGPS Control and Elevation Mask set; Switch To NMEA
// obeyed with its baud rate.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "sim/common/Options.h"
#include "sim/common/TrafficLog.h"
#include "sim/sirf/ChipFraming.h"
#include "sim/sirf/ChipMessages.h"
#include "sim/sirf/ChipSky.h"

namespace sim::sirf {

enum class ChipProtocol { Nmea, Binary };

struct ChipFaults {
  bool silent = false;        // answers no input message
  std::set<int> nak;          // input messages answered with 12
  std::set<int> ignore;       // input messages not answered at all
  std::set<int> badChecksum;  // output messages sent with a wrong checksum
  uint32_t delayMs = 0;       // every answer this late (simulated milliseconds)
  int noisePermille = 0;      // random bytes between output frames and sentences
  long cutAfter = -1;         // all output stops after this many frames and sentences
};
// The --fault rules of the chip: silent, nak=MSG, ignore=MSG, badsum=MSG, delay=MS,
// noise=PERMILLE, cut-after=N (MSG a message number).
extern const std::span<const FaultRule> kChipFaults;
bool ApplyFault(const Fault& fault, ChipFaults* faults, std::string* error);

// What the chip needs of its serial line.
class ChipLine {
 public:
  virtual ~ChipLine() = default;
  virtual void Send(const std::string& bytes) = 0;
  virtual void SendNoise(size_t count) = 0;
  virtual void SetBaud(uint32_t baud) = 0;  // for bytes sent after the call
  virtual void After(uint32_t simulatedMs, std::function<void()> action) = 0;
};

bool IsChipBaudRate(uint32_t baud);  // 4800, 9600, 19200, 38400, 57600, 115200

constexpr const char* kChipSoftwareVersion = "GSW3.5.0-OMBREL-SIM";

class SirfChip {
 public:
  SirfChip(ChipScenario scenario, ChipProtocol protocol, ChipFaults faults, ChipLine& line, TrafficLog& log);

  void Start();                          // the boot output of the starting protocol
  void Receive(std::string_view bytes);  // what the host sent, at the right rate
  void Epoch();                          // once a simulated second

  ChipProtocol Protocol() const { return protocol_; }
  const ChipSettings& Settings() const { return settings_; }
  int MessagePeriod(int message) const;  // seconds between outputs, 0 off
  int64_t Second() const { return second_; }

 private:
  void OnFrame(const Bytes& payload);
  void OnSentence(const std::string& sentence);
  void Answer(uint8_t message, bool ok, std::function<void()> then = {});
  void HandleInput(const Bytes& payload);
  void SwitchToBinary(uint32_t baud);
  void SwitchToNmea(uint32_t baud);
  void BinaryBoot();
  void SetMessageRate(const Bytes& payload);
  void SendMessage(const Bytes& payload);
  void SendSentence(const std::string& sentence);
  void Emit(const std::string& bytes);
  void SendPolled(int message);
  EpochSolution Solve() const;

  ChipSky sky_;
  ChipProtocol protocol_;
  ChipFaults faults_;
  ChipLine& line_;
  TrafficLog& log_;
  InputScanner scanner_;
  ChipSettings settings_;
  std::map<int, int> binaryPeriods_;  // message number -> seconds, 0 off
  std::map<std::string, int> nmeaPeriods_;
  int64_t second_ = 0;
  long emitted_ = 0;
  uint32_t noiseState_ = 12345;
};

}  // namespace sim::sirf
