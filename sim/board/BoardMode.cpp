/*
 * Runs the simulated board as a process on a pseudo-terminal. Options fill a BoardConfig, which is
 * completed from the placement and line options before the terminal is opened. From then on a
 * single event loop drives everything: bytes from the serial line are split into command lines and
 * RTCM frames for BoardFirmware, and the firmware's sentences go back through PtyOutput, which
 * applies the line faults. Timed work reaches the same loop through LoopScheduler, and network
 * links use it too. The objects refer to one another, so they are built in dependency order and
 * all live until the loop returns.
 */
#include "sim/board/BoardMode.h"

#include <cstdio>
#include <iostream>

#include "sim/board/BoardFirmware.h"
#include "sim/board/LineInput.h"
#include "sim/board/TcpNetworkLinks.h"
#include "sim/common/PtyMode.h"

namespace sim::board {
namespace {

// The firmware's output on the pseudo-terminal, with the line faults (noise between
// sentences, a cut after N sentences) applied here.
class PtyOutput : public BoardOutput {
 public:
  // Picks out the two faults that are applied here and ignores other names. If a fault is given
  // twice, the later number wins.
  PtyOutput(SerialLine& line, TrafficLog& log, const std::vector<Fault>& faults, uint32_t seed)
      : line_(line), log_(log), random_(seed) {
    for (const auto& f : faults) {
      if (f.name == "noise") noisePermille_ = f.number;
      if (f.name == "cut-after") cutAfter_ = f.number;
    }
  }
  // The cut is tested before sending and then latches. With cut-after 3, three sentences go out,
  // and the fourth call writes the note once and drops its text, as do later calls. With 0 the
  // very first sentence is already dropped.
  void Send(const std::string& text) override {
    if (!cut_ && cutAfter_ && sent_ >= *cutAfter_) {
      cut_ = true;
      log_.Note("fault cut-after: the line is cut");
    }
    // Text dropped for want of a peer is neither logged nor counted, so cut-after counts only
    // sentences handed to the line, not those produced before a program connects.
    if (cut_ || !line_.PeerPresent()) return;
    if (noisePermille_ > 0) {
      // The fraction of a noise byte is carried over to the next sentence, so low rates still add
      // up. At 5 permille, sentences of 70 bytes add 0.35 each: 0.35, 0.70, then 1.05, which sends
      // one noise byte ahead of the third sentence and leaves 0.05.
      noiseCarry_ += static_cast<double>(text.size()) * noisePermille_ / 1000.0;
      size_t n = static_cast<size_t>(noiseCarry_);
      noiseCarry_ -= static_cast<double>(n);
      if (n > 0) line_.SendNoise(n);
    }
    log_.Sent(text);
    line_.Send(text);
    ++sent_;
  }
  void SetPortBaud(uint32_t baud) override { line_.SetOwnBaud(baud); }
  void Note(const std::string& text) override { log_.Note(text); }

 private:
  SerialLine& line_;
  TrafficLog& log_;
  std::mt19937 random_;
  uint32_t noisePermille_ = 0;
  double noiseCarry_ = 0;
  // Empty means no such fault, which keeps it apart from a limit of 0.
  std::optional<uint32_t> cutAfter_;
  uint32_t sent_ = 0;
  bool cut_ = false;
};

// Runs the firmware on real time. Now is the steady clock, which a change of the system time does
// not move; Utc is the system clock and follows such changes.
class LoopScheduler : public BoardScheduler {
 public:
  explicit LoopScheduler(EventLoop& loop) : loop_(loop) {}
  void After(std::chrono::milliseconds delay, std::function<void()> action) override {
    loop_.After(delay, std::move(action));
  }
  std::chrono::steady_clock::time_point Now() const override { return std::chrono::steady_clock::now(); }
  std::chrono::system_clock::time_point Utc() const override { return std::chrono::system_clock::now(); }

 private:
  EventLoop& loop_;
};

}  // namespace

int RunBoardMode(std::span<const std::string> args) {
  // The option handlers below write into these locals by reference, so they are declared ahead of
  // the parser.
  BoardConfig config;
  LineOptions line;
  Placement placement;
  WrongRateOutput wrongRate = WrongRateOutput::kNoise;

  OptionParser parser("ombrel-sim board [options]",
                      "Plays the survey board on a pseudo-terminal: NMEA output and the QVR command set.\n"
                      "Prints the slave device path as its first line and runs until killed (or until\n"
                      "its standard input, when a pipe, closes).");
  parser.Add(
      {"baud", "N", "the board port's rate (default 57600; 300 to 115200)",
       [&config](const std::string& v, std::string* error) {
         auto n = ParseInteger(v);
         // The sign is tested before the cast, so a negative number is refused and never wraps to
         // a large unsigned rate.
         if (!n || *n <= 0 || BaudCode(static_cast<uint32_t>(*n)) < 0) {
           *error = "not a rate of the board (300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200)";
           return false;
         }
         config.baud = static_cast<uint32_t>(*n);
         return true;
       }});
  AddPlacementOptions(parser, placement);
  AddNumberOption(parser, "rate", "HZ", "epochs per second (1 to 20, default 1)", 1, 20, "needs 1 to 20",
                  config.rateHz);
  AddNumberOption(parser, "time-to-fix", "S",
                  "simulated seconds from start to the first fix (default 0: the board\n"
                  "already has its fix, as one switched on before the program connects)",
                  0, 3600, "needs 0 to 3600 seconds", config.secondsToFirstFix);
  AddLineOptions(parser, line);
  AddFaultOption(parser, BoardFaultRules(), config.faults);
  parser.Add({"gsa", "combined|split", "GSA with GLONASS: a pair of $GNGSA (default) or $GPGSA then $GLGSA",
              [&config](const std::string& v, std::string* error) {
                if (v != "combined" && v != "split") {
                  *error = "combined or split";
                  return false;
                }
                config.gsaStyle = v == "split" ? GsaStyle::kSplit : GsaStyle::kCombined;
                return true;
              }});
  // The handler assigns false and returns the negation of that value, so it clears the flag and
  // reports success in one expression. The antenna option below works the same way.
  parser.Add({"no-storage-card", "", "no storage card: recording there fails",
              [&config](const std::string&, std::string*) { return !(config.storageCard = false); }});
  parser.Add({"no-external-antenna", "", "A2D reports no external antenna input",
              [&config](const std::string&, std::string*) { return !(config.externalAntenna = false); }});
  parser.Add({"sim-pin", "PIN", "the SIM card needs this PIN (MDM,INI fails with another)",
              [&config](const std::string& v, std::string* error) {
                // An empty PIN is refused because an empty simPin means that MDM,INI checks no
                // PIN. The value stays text, so leading zeros count: 0012 and 12 are different
                // PINs.
                if (v.empty() || v.size() > 8 || v.find_first_not_of("0123456789") != std::string::npos) {
                  *error = "needs 1 to 8 digits";
                  return false;
                }
                config.simPin = v;
                return true;
              }});
  parser.Add({"radio", "PORT:TYPE",
              "the radio attached to PORT (A, B, D, F), e.g. D:ADL: the port is set to it\n"
              "at start and detection (RDP,TYP,p,UNKNOWN) finds it; default B:PDL and\n"
              "D:PDL, none on A and F. Channels: PDL, DQL, MDL 16, ADL 32, LFE 3, LFA 50;\n"
              "ADL channels are set counted from 1 (RDP,PAR,p,ADL,1 is the first) and\n"
              "reported counted from 0 (the first reads 0), the others count from 0 both ways",
              [&config](const std::string& v, std::string* error) {
                int port = PortIndex(v.substr(0, 1));
                // The length test guards both v[1] and the rest. For D:ADL the port comes from "D"
                // and the type from "ADL"; "D:" or "DADL" gives -1 and is refused below.
                int type = v.size() > 2 && v[1] == ':' ? IndexOf(kRadioTypes, v.substr(2)) : -1;
                // Both indexes are checked before the port is used as an array subscript. The
                // unknown type has an index of its own, so it needs its own test, while NONE is
                // accepted.
                if ((port != 0 && port != 1 && port != 3 && port != 5) || type < 0 || type == kRadioUnknown) {
                  *error = "needs A|B|D|F:PDL|ADL|DQL|MDL|LFE|LFA|NONE";
                  return false;
                }
                config.attachedRadios[static_cast<size_t>(port)] = type;
                return true;
              }});
  parser.Add({"uhf-base", "TYPE:CHANNEL[:PROTOCOL]",
              "a UHF base on the air, e.g. PDL:5 or ADL:12:SATEL: its corrections arrive\n"
              "(and the fix goes to RTK) while the radio is on (RDP,ON) and a port with\n"
              "that radio attached is set to its type, its channel (as RDP,PAR sets it)\n"
              "and, for PDL, ADL and MDL, its protocol (TRANSPARENT, the default,\n"
              "TRIMTALK, VRTP, SATEL); a radio on port A also needs MDP,A,422 for DQL\n"
              "and MDL and MDP,A,232 for the others",
              [&config](const std::string& v, std::string* error) {
                // Parsed into a local first, so a refused value leaves the configuration as it
                // was.
                UhfBase base;
                if (!ParseUhfBase(v, &base, error)) return false;
                config.uhfBase = base;
                return true;
              }});
  AddNumberOption(parser, "dial-seconds", "N",
                  "simulated seconds a GSM data call takes from the dial command to its\n"
                  "outcome (default 4); the modem reports DIALING meanwhile",
                  0, 600, "needs 0 to 600 seconds", config.dialSeconds);
  parser.Add({"dial-result", "connected|busy|no-answer|no-carrier",
              "how a GSM data call ends (default connected: it carries the corrections\n"
              "of a base 2 km away until it is hung up); busy, no-answer and no-carrier\n"
              "lose the call and the modem reports NONE, with the result in RES, until\n"
              "it is hung up or initialised",
              [&config](const std::string& v, std::string* error) {
                static const std::pair<const char*, DialResult> kResults[] = {
                    {"connected", DialResult::kConnected},
                    {"busy", DialResult::kBusy},
                    {"no-answer", DialResult::kNoAnswer},
                    {"no-carrier", DialResult::kNoCarrier}};
                for (const auto& [word, result] : kResults)
                  if (v == word) {
                    config.dialResult = result;
                    return true;
                  }
                *error = "connected, busy, no-answer or no-carrier";
                return false;
              }});
  AddNumberOption(parser, "fix-seconds", "S",
                  "simulated seconds of arriving corrections until RTK fixed (default 20);\n"
                  "differential at once, RTK float after a quarter of it",
                  0.1, 3600, "needs 0.1 to 3600 seconds", config.fixSeconds);
  AddWrongRateOption(parser, wrongRate);

  // A status that is present ends the run with that exit code; an empty one means carry on.
  if (auto status = ParseModeOptions(parser, args, "ombrel-sim board", "(see ombrel-sim board --help)"))
    return *status;
  if (auto status = ResolvePlacement(placement, "ombrel-sim board", &config.trajectory)) return *status;
  // The board starts at the first point of its trajectory, so this has to follow ResolvePlacement,
  // and front() needs at least one point.
  config.position = config.trajectory.Points().front();
  config.timeScale = line.timeScale;
  config.seed = line.seed;

  PtyMode mode;
  // The filter passed here hides PIN and PWD values in the log text.
  if (!mode.Open("ombrel-sim board", line, config.baud, wrongRate,
                 [](std::string_view text) { return HideSecrets(text); }))
    return 1;
  // These are references into mode, which is declared before their users and therefore destroyed
  // after them.
  EventLoop& loop = mode.Loop();
  SerialLine& serial = mode.Serial();
  TrafficLog& log = mode.Log();
  PtyOutput output(serial, log, config.faults, line.seed);
  LoopScheduler scheduler(loop);
  TcpNetworkLinks links(loop);
  log.Note("board on " + mode.SlavePath() + " at " + std::to_string(config.baud) + " baud");
  BoardFirmware firmware(config, output, scheduler, links);
  LineAssembler assembler;
  LineInput input;  // RTCM 3 frames from the computer between the command lines
  loop.Watch(
      serial.MasterFd(), [&serial] { return serial.PollEvents(); },
      [&](short revents) {
        std::string received;
        bool framing = false;
        serial.OnReady(revents, &received, &framing);
        // After a framing error both stages drop what they hold, since either may have a partial
        // line or frame that would otherwise be joined to the bytes that follow.
        if (framing) {
          assembler.Reset();
          input.Reset();
        }
        // Frames go straight to the firmware as corrections, while line bytes pass through the
        // assembler, which calls back with whole lines.
        input.Feed(
            received,
            [&](std::string_view lineBytes) {
              assembler.Feed(lineBytes, [&](const std::string& l) {
                // Logged before the firmware acts, so its own notes on the command come after the
                // command in the log.
                log.Received(l);
                firmware.OnLine(l);
              });
            },
            [&](std::string_view frame) { firmware.OnLineCorrections(frame); });
      });
  // Started once the serial line is being watched. The handlers capture locals of this function by
  // reference, which holds because Run does not return until the board is finished.
  firmware.Start();
  return loop.Run();
}

}  // namespace sim::board
