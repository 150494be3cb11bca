/*
 * Runs a simulated receiver: command lines become answers, and a timer on UTC boundaries becomes
 * periodic NMEA output. OnLine picks a handler from Table, the handler fills an Answer, and
 * SendAnswer puts it in a queue kept by lastReplyAt_. Start begins the other path, in which
 * RunEpoch arms its successor and then joins trajectory, sky and solution into one EpochInput.
 * Correction bytes touch neither path directly: they change the solution model and the base
 * position, which the next epoch reads. Work that is put off goes through the scheduler and holds
 * a plain this, so the firmware must outlive the pending actions.
 */
#include "sim/board/BoardFirmware.h"

#include <cmath>

#include "sim/common/Nmea.h"

namespace sim::board {
namespace {
// The names must match the literals given to FaultFor and HasFault; a rename on one side leaves a
// rule that is accepted but has no effect.
constexpr FaultRule kFaultRules[] = {
    {"silent", FaultValue::kNone, "silent            answers no command (output goes on)"},
    {"nak", FaultValue::kKind, "nak=KIND          answers NAK to commands of KIND (STI, NTR,MTP, ...)"},
    {"badsum", FaultValue::kKind, "badsum=KIND       answers KIND with a wrong checksum"},
    {"late", FaultValue::kKindMs, "late=KIND:MS      answers KIND MS milliseconds late"},
    {"delay", FaultValue::kMs, "delay=MS          answers every command MS milliseconds later"},
    {"noise", FaultValue::kPermille,
     "noise=PERMILLE    random bytes between sentences, per mille of the traffic"},
    {"cut-after", FaultValue::kCount, "cut-after=N       stops talking after N sentences"},
    {"no-banner", FaultValue::kNone, "no-banner         never sends the version banner"},
};

// What the firmware takes to answer a command, before any fault.
constexpr double kAnswerMs = 30;
// Corrections older than this no longer count.
constexpr auto kCorrectionTimeout = std::chrono::seconds(10);
}  // namespace

std::span<const FaultRule> BoardFaultRules() { return kFaultRules; }

// config_ is declared before state_, sky_ and solution_, so they can read it after the move, while
// the parameter itself is already emptied. The two models get different seeds, yet one configured
// seed fixes both.
BoardFirmware::BoardFirmware(BoardConfig config, BoardOutput& output, BoardScheduler& scheduler,
                             NetworkLinks& links)
    : config_(std::move(config)),
      output_(output),
      scheduler_(scheduler),
      links_(links),
      state_(FactoryState(config_.position, config_.baud)),
      sky_(config_.seed),
      solution_(config_.seed + 1) {
  // One common start: the first answer finds no earlier one to wait for, and the first epoch
  // measures its dt from here.
  started_ = scheduler_.Now();
  lastReplyAt_ = started_;
  lastEpochAt_ = started_;
  ApplyAttachedRadios(state_, config_.attachedRadios);
  // The two times are stages in a row that add up to fixSeconds: the default 20 gives 5 to RTK
  // float and 15 more to RTK fixed.
  solution_.times.rtkFloat = config_.fixSeconds / 4;
  solution_.times.rtkFixed = config_.fixSeconds - solution_.times.rtkFloat;
}

// OnLine takes the first row that fits, comparing isSet and the leading words. With MDM above
// MDM,DAL a dial command would end in ModemPower, so a new longer command belongs above its
// shorter form.
const std::vector<BoardFirmware::CommandEntry>& BoardFirmware::Table() {
  // Longer word lists first where one kind has several commands.
  static const std::vector<CommandEntry> table = {
      {true, "STI", &BoardFirmware::SetStationId},
      {true, "POS", &BoardFirmware::SetBasePosition},
      {true, "CPD,RST", &BoardFirmware::ResetRtk},
      {true, "CPD,MOD", &BoardFirmware::SetRtkMode},
      {true, "CPD,ARR", &BoardFirmware::SetBaseline},
      {true, "KPI", &BoardFirmware::SetKnownPoint},
      {true, "BAS", &BoardFirmware::SetBaseFormats},
      {true, "RTC,TYP", &BoardFirmware::SetBaseMessages},
      {true, "RNX,TYP", &BoardFirmware::SetBaseMessages},
      {true, "CMR,TYP", &BoardFirmware::SetBaseMessages},
      {true, "SBA", &BoardFirmware::SetOnOff},
      {true, "GLO", &BoardFirmware::SetOnOff},
      {true, "GNS,CFG", &BoardFirmware::SetGnssConfig},
      {true, "PEM", &BoardFirmware::SetElevationMask},
      {true, "DYN", &BoardFirmware::SetDynamics},
      {true, "OCC", &BoardFirmware::SetOccupation},
      {true, "ANT", &BoardFirmware::SetAntennaOffsets},
      {true, "ANH", &BoardFirmware::SetAntennaHeight},
      {true, "ANR", &BoardFirmware::SetAntennaReduction},
      {true, "ANP,OWN", &BoardFirmware::SetOwnAntenna},
      {true, "ANP,OUT", &BoardFirmware::SetOutputAntenna},
      {true, "NPT", &BoardFirmware::SetNpt},
      {true, "RST", &BoardFirmware::Reset},
      {true, "INI", &BoardFirmware::Initialise},
      {true, "PWR", &BoardFirmware::PowerOff},
      {true, "PRT", &BoardFirmware::SetPortRate},
      {true, "MDP", &BoardFirmware::SetPortMode},
      {true, "NME", &BoardFirmware::SetNmeaMessage},
      {true, "BTH,PRT", &BoardFirmware::SetBluetooth},
      {true, "MEM", &BoardFirmware::SetStorage},
      {true, "REC", &BoardFirmware::SetRawRecording},
      {true, "DRI", &BoardFirmware::SetRawInterval},
      {true, "ATL", &BoardFirmware::SetDebugRecording},
      {true, "OBI,RST", &BoardFirmware::ResetObservationInfo},
      {true, "RDP,TYP", &BoardFirmware::SetRadioType},
      {true, "RDP,PAR", &BoardFirmware::SetRadioParameters},
      {true, "RDP", &BoardFirmware::SetRadioPower},
      {true, "MDM,INI", &BoardFirmware::ModemInitialise},
      {true, "MDM,DAL", &BoardFirmware::ModemAutoDial},
      {true, "MDM,PAR", &BoardFirmware::ModemParameters},
      {true, "MDM", &BoardFirmware::ModemPower},
      {true, "NTR,PAR", &BoardFirmware::SetNtripParameters},
      {true, "NTR,LOD", &BoardFirmware::LoadSourceTable},
      {true, "NTR,MTP", &BoardFirmware::ConnectMountPoint},
      {true, "DIP", &BoardFirmware::SetDirectIp},
      {false, "STI", &BoardFirmware::QueryStationId},
      {false, "CPD,POS", &BoardFirmware::QueryBasePosition},
      {false, "CPD,MOD", &BoardFirmware::QueryRtkMode},
      {false, "BAS", &BoardFirmware::QueryBaseFormats},
      {false, "SBA", &BoardFirmware::QueryOnOff},
      {false, "GLO", &BoardFirmware::QueryOnOff},
      {false, "GNS,CFG", &BoardFirmware::QueryGnssConfig},
      {false, "PEM", &BoardFirmware::QueryElevationMask},
      {false, "ANH", &BoardFirmware::QueryAntennaHeight},
      {false, "ANR", &BoardFirmware::QueryAntennaReduction},
      {false, "ANP,OWN", &BoardFirmware::QueryOwnAntenna},
      {false, "NPT", &BoardFirmware::QueryNpt},
      {false, "VERSION", &BoardFirmware::QueryVersion},
      {false, "PRT", &BoardFirmware::QueryPortRate},
      {false, "NMO", &BoardFirmware::QueryNmeaOutput},
      {false, "BTH", &BoardFirmware::QueryBluetooth},
      {false, "MEM", &BoardFirmware::QueryStorage},
      {false, "REC", &BoardFirmware::QueryRawRecording},
      {false, "FIL,CUR", &BoardFirmware::QueryCurrentFile},
      {false, "DRI", &BoardFirmware::QueryRawInterval},
      {false, "ATL", &BoardFirmware::QueryDebugRecording},
      {false, "RDP,TYP", &BoardFirmware::QueryRadioType},
      {false, "RDP,PAR", &BoardFirmware::QueryRadioParameters},
      {false, "RDP,CHT", &BoardFirmware::QueryRadioChannels},
      {false, "MDM", &BoardFirmware::QueryModem},
      {false, "NTR,MTP", &BoardFirmware::QueryMountPoint},
      {false, "NTR,TBL", &BoardFirmware::QuerySourceTable},
      {false, "NTR", &BoardFirmware::QueryNtrip},
      {false, "DIP", &BoardFirmware::QueryDirectIp},
  };
  return table;
}

// To be called once: a second call would start a second chain of epochs beside the first. With no
// wait for the fix the sky ages 1000 times faster, so one simulated second counts as 1000 seconds
// of tracking.
void BoardFirmware::Start() {
  // Satellites already tracked when the fix is there from the start.
  RestartTracking(config_.secondsToFirstFix, config_.secondsToFirstFix > 0 ? 1 : 1000);
  ScheduleEpoch();
}

// Gives the first fault in configuration order that fits, or null. An empty kind fits any command,
// and a kind fits as leading words: NTR,MTP does not touch a plain NTR query. The pointer leads
// into config_.faults and lasts as long as that list is unchanged.
const Fault* BoardFirmware::FaultFor(const char* name, const Command& c) const {
  for (const auto& f : config_.faults)
    if (f.name == name && (f.kind.empty() || c.StartsWith(f.kind))) return &f;
  return nullptr;
}

// Looks at the name alone, for faults that concern the whole board and not one kind of command.
bool BoardFirmware::HasFault(const char* name) const {
  for (const auto& f : config_.faults)
    if (f.name == name) return true;
  return false;
}

// The handler runs within this call, so its direct changes hold before the answer is out; the
// texts and the afterSent step wait for SendAnswer. A board that is off drops the line without a
// note.
void BoardFirmware::OnLine(const std::string& line) {
  if (state_.poweredOff) return;
  Command c;
  switch (ParseCommand(line, &c)) {
    case CommandParse::kNotACommand:
      output_.Note("not a command, ignored");
      return;
    case CommandParse::kBadChecksum: {
      output_.Note("command with a wrong checksum");
      // No command was recognised, so answering_ is null and Reply gives this NAK a correct
      // checksum.
      Answer a;
      Nak(a, "wrong checksum");
      SendAnswer(std::move(a), config_.timeScale.Scaled(kAnswerMs));
      return;
    }
    case CommandParse::kCommand:
      break;
  }
  if (restarting_) {
    output_.Note("rebooting, command not heard");
    return;
  }
  if (HasFault("silent")) {
    output_.Note("fault silent: not answered");
    return;
  }
  Answer a;
  // The fault takes the handler's place, so a refused command changes nothing in the board's
  // state.
  if (FaultFor("nak", c)) {
    Nak(a, "fault nak");
  } else {
    const CommandEntry* entry = nullptr;
    for (const auto& e : Table()) {
      if (e.isSet == c.isSet && c.StartsWith(e.words)) {
        entry = &e;
        break;
      }
    }
    // Reply has no command among its parameters; it finds the one to test for badsum here.
    answering_ = &c;
    if (entry) {
      (this->*(entry->handler))(c, a);
    } else {
      Nak(a, "unknown command");
    }
    // c ends with this call. A pointer left behind would dangle when a later action calls Reply.
    answering_ = nullptr;
  }
  // The handler calls SendAnswer itself, so going on would queue a second answer. The delays below
  // are not added to it.
  if (a.deferred) return;
  // The firmware's own time is scaled, the milliseconds of the faults are not: at factor 0.5 the
  // 30 ms shrink to 15, while delay=100 still adds 100.
  auto delay = config_.timeScale.Scaled(kAnswerMs + a.extraMs);
  // Several delay faults add up, whereas of the late faults just the first that fits counts.
  for (const auto& f : config_.faults) {
    if (f.name == "delay") delay += std::chrono::milliseconds(f.number);
  }
  if (const Fault* late = FaultFor("late", c)) {
    delay += std::chrono::milliseconds(late->number);
    output_.Note("fault late: answer in " + std::to_string(delay.count()) + " ms");
  }
  SendAnswer(std::move(a), delay);
}

void BoardFirmware::Ack(Answer& a) { Reply(a, "PQVRR,ACK"); }

// The reason goes to the log; the sentence sent to the program does not carry it.
void BoardFirmware::Nak(Answer& a, const std::string& why) {
  output_.Note("NAK: " + why);
  Reply(a, "PQVRR,NAK");
}

// Nothing is sent yet: the texts gather in the Answer and leave in the order they were added.
void BoardFirmware::Reply(Answer& a, const std::string& body) {
  if (answering_ && FaultFor("badsum", *answering_)) {
    a.texts.push_back(NmeaSentenceWithBadChecksum(body));
  } else {
    a.texts.push_back(NmeaSentence(body));
  }
}

void BoardFirmware::SendAnswer(Answer answer, std::chrono::milliseconds delay) {
  // Answers leave in the order of their commands, as from a firmware that handles
  // one command at a time: a late answer holds back the ones after it.
  // The next command is handled once the previous answer is out.
  auto now = scheduler_.Now();
  // The delay counts from the previous answer if that is still pending. With one due at 11130 ms,
  // a command read at 10000 that needs 130 ms is answered at 11260, not at 10130.
  auto when = std::max(now, lastReplyAt_) + delay;
  lastReplyAt_ = when;
  scheduler_.After(std::chrono::duration_cast<std::chrono::milliseconds>(when - now),
                   [this, answer = std::move(answer)] {
                     // An answer that has texts still leaves after the power went off; one without
                     // texts is dropped, and its afterSent with it.
                     if (state_.poweredOff && answer.texts.empty()) return;
                     for (const auto& t : answer.texts) output_.Send(t);
                     // Comes after the texts, so a step that changes the board does not disturb
                     // the answer that confirms it.
                     if (answer.afterSent) answer.afterSent();
                   });
}

// The power is tested at the moment of sending, so a sentence queued by EmitLater before a
// power-off stays unsent. These sentences bypass lastReplyAt_ and may overtake a waiting answer.
void BoardFirmware::Emit(const std::string& body) {
  if (state_.poweredOff) return;
  output_.Send(NmeaSentence(body));
}

void BoardFirmware::EmitLater(double unscaledMs, const std::string& body) {
  Later(unscaledMs, [this, body] { Emit(body); });
}

// The action runs whatever has happened to the board in the meantime; one that depends on power or
// a connection must test that itself.
void BoardFirmware::Later(double unscaledMs, std::function<void()> action) {
  scheduler_.After(config_.timeScale.Scaled(unscaledMs), std::move(action));
}

// Plain lines ended by CR LF, with neither the leading $ nor a checksum.
std::string BoardFirmware::VersionBanner() const {
  return "RECEIVER VERSION: QV 4100 R2\r\n"
         "GNSS fw: 3.71.120\r\n"
         "SYS fw: 1.12.4\r\n"
         "BOARD SN: 41-0077310\r\n";
}

// At factor 0.01 one real second is 100 simulated ones. A factor of zero or less cannot be divided
// by; a real second then counts as a million, so simulated waits are over almost at once.
double BoardFirmware::SimSeconds() const {
  double real = std::chrono::duration<double>(scheduler_.Now() - started_).count();
  if (config_.timeScale.factor <= 0) return real * 1e6;
  return real / config_.timeScale.factor;
}

// Sets the zero from which RunEpoch ages the sky: at speed 10, three simulated seconds after the
// restart count as 30 seconds of tracking.
void BoardFirmware::RestartTracking(double secondsToFix, double acquisitionSpeed) {
  solution_.Restart(SimSeconds(), secondsToFix);
  acquisitionSpeed_ = acquisitionSpeed;
}

// Aims at the next multiple of the period in UTC, not at now plus a period, so delays do not add
// up. At 1 Hz and UTC 100.3 the next epoch is 101, in 700 ms. rateHz must be above zero.
void BoardFirmware::ScheduleEpoch() {
  using namespace std::chrono;
  double period = 1.0 / config_.rateHz;
  double utc = duration<double>(scheduler_.Utc().time_since_epoch()).count();
  // The small term covers a clock that reads just short of a boundary: 100.9999995 counts as 101
  // and leads to 102, so epoch 101 does not run twice.
  double next = (std::floor(utc / period + 1e-6) + 1) * period;
  auto epoch = static_cast<uint64_t>(std::llround(next / period));
  // Rounded up, since a timer that runs before its boundary would choose the same epoch again.
  scheduler_.After(milliseconds(static_cast<long long>(std::ceil((next - utc) * 1000.0))),
                   [this, epoch] { RunEpoch(epoch); });
}

void BoardFirmware::RunEpoch(uint64_t epoch) {
  auto now = scheduler_.Now();
  double dt = std::chrono::duration<double>(now - lastEpochAt_).count();
  // Updated even while the board is silent, so the first dt after a reboot spans one period and
  // not the whole pause.
  lastEpochAt_ = now;
  // Comes before the return below; otherwise a reboot would end the periodic output for good.
  ScheduleEpoch();
  if (state_.poweredOff || restarting_) return;
  // The simulated sources come before the timeout check, and both before the solution, so
  // corrections that arrive now count in this epoch.
  SimulateCsdCall();
  SimulateUhfBase();
  CheckCorrectionsTimeout();

  // Movement and satellite positions follow real time, while tracking age and solution follow
  // simulated time. A small time scale thus shortens the waits without making the rover race.
  double realSeconds = std::chrono::duration<double>(now - started_).count();
  double sim = SimSeconds();
  EpochInput in;
  // The epoch's own time, not the moment the timer ran.
  in.utc =
      std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<double>(static_cast<double>(epoch) / config_.rateHz)));
  in.state = &state_;
  in.gsaStyle = config_.gsaStyle;
  in.externalAntenna = config_.externalAntenna;
  in.motion = config_.trajectory.At(realSeconds);
  // Mode 0 is the base: it stands still at its set position, and the trajectory is ignored.
  bool base = state_.rtkMode == 0;
  GeoPoint truth = base ? state_.basePosition : in.motion.point;
  if (base) in.motion = Motion{truth, 0, 0};
  in.sky = sky_.InView(realSeconds, (sim - solution_.RestartedAt()) * acquisitionSpeed_, state_.glonass,
                       state_.sbas, state_.elevationMask, true);
  int used = 0;
  bool sbasTracked = false;
  for (const auto& v : in.sky) {
    used += v.used;
    // A satellite with zero snr is in view but not tracked, and does not make an SBAS fix
    // possible.
    if (IsSbas(v.id) && v.snr > 0) sbasTracked = true;
  }
  // A base uses no corrections, so what its links delivered is dropped before the solution is
  // worked out.
  if (base) solution_.CorrectionsStopped();
  in.solution = solution_.At(sim, dt, truth, state_.sbas && sbasTracked, used);
  // The solution needed the count of used satellites first. Without a fix the flags are then
  // cleared, ahead of DopsOf, so that sky and DOPs agree with the missing position.
  if (in.solution.mode == FixMode::kNone)
    for (auto& v : in.sky) v.used = false;
  in.dops = SkyModel::DopsOf(in.sky);
  // CheckCorrectionsTimeout leaves lastCorrectionAt_ set, so the mode must also show that
  // corrections are in use. The comparison relies on the order of FixMode.
  if (lastCorrectionAt_ && in.solution.mode >= FixMode::kDifferential) {
    in.correctionAge = std::chrono::duration<double>(now - *lastCorrectionAt_).count();
    in.correctionStation = correctionStation_;
  } else if (in.solution.mode == FixMode::kSbas) {
    in.correctionAge = 1.0;
    in.correctionStation = 0;
  }
  if (correctionBase_)
    in.base = correctionBase_;
  else
    in.base = ToEcef(state_.basePosition);
  auto ttff = solution_.TimeToFix();
  double sinceRestart = sim - solution_.RestartedAt();
  // Before the fix this is the running wait, afterwards the kept result. Multiplying by the factor
  // turns it back into real seconds: 30 at 0.1 is reported as 3.
  double ttffSim = ttff ? *ttff : sinceRestart;
  in.timeToFixSeconds = static_cast<int>(ttffSim * std::max(config_.timeScale.factor, 0.0));

  state_.observationEpochs++;
  state_.observationSeconds += dt;
  if (state_.debugRecording && StorageExists(state_.rawStorage)) state_.debugKilobytes += 2;

  const auto& port = state_.ports[kProgramPort];
  auto due = [&](const PortSettings& p, int message) {
    double interval = p.nmeaIntervals[static_cast<size_t>(message)];
    if (interval <= 0) return false;
    // Turns seconds into a number of epochs, at least one: 2.00 at 1 Hz gives 2, so even epoch
    // numbers are due. As these count from 1970, the phase does not depend on when the message was
    // switched on.
    uint64_t ticks = static_cast<uint64_t>(std::max<long long>(1, std::llround(interval * config_.rateHz)));
    return epoch % ticks == 0;
  };
  for (int m = 0; m < kNmeaCount; ++m) {
    // VEC is held back until after the loop, so it closes the epoch wherever it stands in the
    // enumeration.
    if (m == kVec || !due(port, m)) continue;
    for (const auto& body : EpochBodies(static_cast<NmeaMessage>(m), in)) output_.Send(NmeaSentence(body));
  }
  if (due(port, kVec))
    for (const auto& body : EpochBodies(kVec, in)) output_.Send(NmeaSentence(body));

  // Port E is the modem's: its GGA goes to the caster (a network rover's position).
  if (mountConnected_ && due(state_.ports[4], kGga))
    for (const auto& body : EpochBodies(kGga, in)) links_.SendToMountPoint(NmeaSentence(body));
}

// A valid frame of whatever type renews the corrections and their timeout; station messages also
// move the base and set the station number.
void BoardFirmware::OnCorrectionBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  std::vector<Rtcm3Message> messages;
  rtcm_.Feed(bytes, &messages);
  // Only whole RTCM 3 frames with a good CRC are corrections: a stream of anything else
  // (a caster's error text, noise) leaves the solution as it is.
  if (messages.empty()) return;
  lastCorrectionAt_ = scheduler_.Now();
  for (const auto& m : messages) {
    if (auto p = Rtcm3StationPosition(m)) {
      if (!correctionBase_) output_.Note(Format("reference station position from RTCM %u", m.number));
      correctionBase_ = p;
      // The station number is 12 bits long: the low half of byte 1 and all of byte 2. For 321, or
      // 0x141, these are 1 and 0x41, and 1 * 256 + 65 is 321. The casts keep bytes above 0x7F from
      // turning negative.
      correctionStation_ =
          static_cast<int>((static_cast<uint8_t>(m.body[1]) & 0x0F) << 8 | static_cast<uint8_t>(m.body[2]));
    }
  }
  // Asked before CorrectionsArrived, so that the note appears at the start of a stream and not
  // with each delivery.
  if (!solution_.HasCorrections()) output_.Note("corrections arriving");
  solution_.CorrectionsArrived(SimSeconds());
}

// The limit is ten real seconds, whatever the time scale. Once the solution has dropped the
// corrections the first test returns early, so the note is not repeated. Clearing the base makes
// VEC use the board's own base position again.
void BoardFirmware::CheckCorrectionsTimeout() {
  if (!solution_.HasCorrections() || !lastCorrectionAt_) return;
  if (scheduler_.Now() - *lastCorrectionAt_ > kCorrectionTimeout) {
    output_.Note("corrections stopped");
    solution_.CorrectionsStopped();
    correctionBase_.reset();
  }
}

}  // namespace sim::board
