#pragma once
// The simulated board's firmware: its command parser, its state, its reply formatter
// and its periodic output. It knows nothing of pseudo-terminals or sockets: lines
// come in through OnLine, everything it says goes out through BoardOutput, time
// through BoardScheduler and the network through NetworkLinks.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/board/BoardState.h"
#include "sim/board/Command.h"
#include "sim/board/EpochSentences.h"
#include "sim/board/NetworkLinks.h"
#include "sim/board/SkyModel.h"
#include "sim/board/SolutionModel.h"
#include "sim/board/UhfBase.h"
#include "sim/common/Geo.h"
#include "sim/common/Options.h"
#include "sim/common/Rtcm3.h"

namespace sim::board {

class BoardOutput {
 public:
  virtual ~BoardOutput() = default;
  virtual void Send(const std::string& text) = 0;  // one sentence or one multi-line text
  virtual void SetPortBaud(uint32_t baud) = 0;     // the rate of the port the program is on
  virtual void Note(const std::string& text) = 0;  // for the log
};

class BoardScheduler {
 public:
  virtual ~BoardScheduler() = default;
  virtual void After(std::chrono::milliseconds delay, std::function<void()> action) = 0;
  virtual std::chrono::steady_clock::time_point Now() const = 0;
  virtual std::chrono::system_clock::time_point Utc() const = 0;
};

// How the other end answers a GSM data call.
enum class DialResult { kConnected, kBusy, kNoAnswer, kNoCarrier };

struct BoardConfig {
  uint32_t baud = 57600;
  GeoPoint position{48.1173, 11.5167, 592.4};
  Trajectory trajectory = Trajectory::Fixed(position);
  double rateHz = 1;
  TimeScale timeScale;
  uint32_t seed = 1;
  std::vector<Fault> faults;
  GsaStyle gsaStyle = GsaStyle::kCombined;
  bool storageCard = true;
  bool externalAntenna = true;
  std::string simPin;  // the SIM card's PIN; empty: none needed
  // Simulated seconds from start to the first fix; 0: the board already has its fix,
  // as one switched on before the program connects.
  double secondsToFirstFix = 0;
  std::array<int, 6> attachedRadios;  // the radio type attached to each port (found by detection)
  std::optional<UhfBase> uhfBase;     // a UHF base on the air
  // The GSM data call: simulated seconds from MDM,DAL,1 to its outcome, and the outcome.
  double dialSeconds = 4;
  DialResult dialResult = DialResult::kConnected;
  // Simulated seconds of corrections until RTK fixed; RTK float comes at a quarter of it.
  double fixSeconds = 20;
  BoardConfig() { attachedRadios = {kRadioNone, 0, kRadioNone, 0, kRadioNone, kRadioNone}; }
};

// Sets each radio port to the radio attached to it, as a board fresh from the box is.
void ApplyAttachedRadios(BoardState& state, const std::array<int, 6>& attachedRadios);

// After RST or INI the board reboots and says nothing for this long (scaled).
inline constexpr double kRebootMs = 1500;

// The fault rules of the board mode.
std::span<const FaultRule> BoardFaultRules();

class BoardFirmware {
 public:
  BoardFirmware(BoardConfig config, BoardOutput& output, BoardScheduler& scheduler, NetworkLinks& links);

  void Start();                          // begins the epochs
  void OnLine(const std::string& line);  // a line received at the right rate
  // RTCM 3 the computer wrote into the port between its command lines.
  void OnLineCorrections(std::string_view frame) { OnCorrectionBytes(frame); }
  void OnFramingError();  // bytes at the wrong rate broke the current line

  const BoardState& State() const { return state_; }
  std::string VersionBanner() const;

  // What one command answers: texts in order, and what happens once they are out.
  struct Answer {
    std::vector<std::string> texts;
    std::function<void()> afterSent;
    bool deferred = false;  // the handler answers later through SendAnswer
    double extraMs = 0;     // the firmware takes this much longer (scaled)
  };

 private:
  using Handler = void (BoardFirmware::*)(const Command&, Answer&);
  struct CommandEntry {
    bool isSet;
    const char* words;
    Handler handler;
  };
  static const std::vector<CommandEntry>& Table();

  // Answer helpers; Reply applies the badsum fault of the command being answered.
  void Ack(Answer& a);
  void Nak(Answer& a, const std::string& why);
  void Reply(Answer& a, const std::string& body);
  void Emit(const std::string& body);  // an unsolicited sentence, now
  void EmitLater(double unscaledMs, const std::string& body);
  void SendAnswer(Answer answer, std::chrono::milliseconds delay);
  void Later(double unscaledMs, std::function<void()> action);
  const Fault* FaultFor(const char* name, const Command& c) const;
  bool HasFault(const char* name) const;

  // Periodic output.
  void ScheduleEpoch();
  void RunEpoch(uint64_t epoch);  // epoch: UTC seconds x rate, counted from 1970
  double SimSeconds() const;      // simulated seconds since start (real time / time scale)
  // secondsToFix: simulated seconds to the first fix; acquisitionSpeed: how much
  // faster than from nothing the satellites are found again (hot start 10, cold 1).
  void RestartTracking(double secondsToFix, double acquisitionSpeed);

  // Connections and their effect on the fix. Every correction source hands what it
  // received to OnCorrectionBytes: the NTRIP and Direct IP clients (their data), the
  // GSM data call and the UHF base (SimulateCsdCall, SimulateUhfBase, once an epoch
  // while they are up). Arriving bytes move the solution to differential, RTK float
  // and fixed; none for a while (kCorrectionTimeout) bring it back to a single fix.
  // RTCM 3 station messages among them also give the base of the VEC vector.
  void OnCorrectionBytes(std::string_view bytes);
  void CheckCorrectionsTimeout();
  void StopDataLinks(const std::string& why);
  void UpdateModemForLinks();
  void SimulateCsdCall();
  void SimulateUhfBase();

  // Command handlers, grouped by file.
  // CommandsReceiver.cpp
  void SetStationId(const Command&, Answer&);
  void QueryStationId(const Command&, Answer&);
  void SetBasePosition(const Command&, Answer&);
  void QueryBasePosition(const Command&, Answer&);
  void SetRtkMode(const Command&, Answer&);
  void QueryRtkMode(const Command&, Answer&);
  void ResetRtk(const Command&, Answer&);
  void SetBaseline(const Command&, Answer&);
  void SetKnownPoint(const Command&, Answer&);
  void SetBaseFormats(const Command&, Answer&);
  void QueryBaseFormats(const Command&, Answer&);
  void SetBaseMessages(const Command&, Answer&);
  void SetOnOff(const Command&, Answer&);  // SBA, GLO
  void QueryOnOff(const Command&, Answer&);
  void SetGnssConfig(const Command&, Answer&);
  void QueryGnssConfig(const Command&, Answer&);
  void SetElevationMask(const Command&, Answer&);
  void QueryElevationMask(const Command&, Answer&);
  void SetDynamics(const Command&, Answer&);
  void SetOccupation(const Command&, Answer&);
  void SetAntennaOffsets(const Command&, Answer&);
  void SetAntennaHeight(const Command&, Answer&);
  void QueryAntennaHeight(const Command&, Answer&);
  void SetAntennaReduction(const Command&, Answer&);
  void QueryAntennaReduction(const Command&, Answer&);
  void SetOwnAntenna(const Command&, Answer&);
  void QueryOwnAntenna(const Command&, Answer&);
  void SetOutputAntenna(const Command&, Answer&);
  void SetNpt(const Command&, Answer&);
  void QueryNpt(const Command&, Answer&);
  void QueryVersion(const Command&, Answer&);
  void Reset(const Command&, Answer&);
  void Initialise(const Command&, Answer&);
  void PowerOff(const Command&, Answer&);
  // CommandsPorts.cpp
  void SetPortRate(const Command&, Answer&);
  void QueryPortRate(const Command&, Answer&);
  void SetPortMode(const Command&, Answer&);
  void SetNmeaMessage(const Command&, Answer&);
  void QueryNmeaOutput(const Command&, Answer&);
  void SetBluetooth(const Command&, Answer&);
  void QueryBluetooth(const Command&, Answer&);
  // CommandsRecording.cpp
  void SetStorage(const Command&, Answer&);
  void QueryStorage(const Command&, Answer&);
  void SetRawRecording(const Command&, Answer&);
  void QueryRawRecording(const Command&, Answer&);
  void QueryCurrentFile(const Command&, Answer&);
  void SetRawInterval(const Command&, Answer&);
  void QueryRawInterval(const Command&, Answer&);
  void SetDebugRecording(const Command&, Answer&);
  void QueryDebugRecording(const Command&, Answer&);
  void ResetObservationInfo(const Command&, Answer&);
  bool StorageExists(int storage) const;
  // CommandsRadio.cpp
  void SetRadioPower(const Command&, Answer&);
  void SetRadioType(const Command&, Answer&);
  void QueryRadioType(const Command&, Answer&);
  void SetRadioParameters(const Command&, Answer&);
  void QueryRadioParameters(const Command&, Answer&);
  void QueryRadioChannels(const Command&, Answer&);
  // CommandsModem.cpp
  void ModemPower(const Command&, Answer&);
  void ModemInitialise(const Command&, Answer&);
  void ModemAutoDial(const Command&, Answer&);
  void ModemParameters(const Command&, Answer&);
  void QueryModem(const Command&, Answer&);
  // CommandsNetwork.cpp
  void SetNtripParameters(const Command&, Answer&);
  void QueryNtrip(const Command&, Answer&);
  void LoadSourceTable(const Command&, Answer&);
  void QuerySourceTable(const Command&, Answer&);
  void ConnectMountPoint(const Command&, Answer&);
  void QueryMountPoint(const Command&, Answer&);
  void SetDirectIp(const Command&, Answer&);
  void QueryDirectIp(const Command&, Answer&);
  NtripRequest NtripRequestFor(const std::string& mountPoint) const;
  bool ModemReadyForData(std::string* why) const;

  BoardConfig config_;
  BoardOutput& output_;
  BoardScheduler& scheduler_;
  NetworkLinks& links_;
  BoardState state_;
  SkyModel sky_;
  SolutionModel solution_;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point lastReplyAt_;
  std::chrono::steady_clock::time_point lastEpochAt_;
  std::optional<std::chrono::steady_clock::time_point> lastCorrectionAt_;
  std::optional<std::chrono::steady_clock::time_point> debugSince_;
  std::optional<Ecef> correctionBase_;
  int correctionStation_ = 0;
  Rtcm3Scanner rtcm_;
  const Command* answering_ = nullptr;  // the command whose answer is being built
  bool restarting_ = false;             // after RST/INI the board is quiet for a moment
  double acquisitionSpeed_ = 1;
  bool mountConnected_ = false;
  int uhfBasePort_ = -1;  // the radio port that hears the UHF base, -1 none
  std::chrono::system_clock::time_point lastNetworkGga_{};
};

}  // namespace sim::board
