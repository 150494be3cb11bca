// The UHF radios on ports A, B, D and F: power, type (with detection), parameters, and
// the corrections of a UHF base that a radio hears.
#include "sim/board/BoardFirmware.h"
#include "sim/board/UhfBase.h"
#include "sim/common/Nmea.h"
#include "sim/common/Rtcm3.h"

namespace sim::board {
namespace {
// Detecting an attached radio after "UNKNOWN" takes this long.
constexpr double kRadioDetectMs = 3000;

int RadioPort(const std::string& letter) {
  int p = PortIndex(letter);
  return (p == 0 || p == 1 || p == 3 || p == 5) ? p : -1;
}

// Where the simulated UHF base stands, from the board (east, north, up in metres).
constexpr double kBaseEast = -800, kBaseNorth = 600, kBaseUp = 2;
constexpr int kBaseStationId = 12;
}  // namespace

void BoardFirmware::SetRadioPower(const Command& c, Answer& a) {
  auto on = OnOffField(c.Field(1));
  if (c.Count() != 2 || !on) return Nak(a, "RDP,ON or RDP,OFF expected");
  state_.radioPower = *on;
  Ack(a);
}

void BoardFirmware::SetRadioType(const Command& c, Answer& a) {
  int port = RadioPort(c.Field(2));
  int type = IndexOf(kRadioTypes, c.Field(3));
  if (c.Count() != 4 || port < 0 || type < 0) return Nak(a, "RDP,TYP,A|B|D|F,radio type expected");
  RadioSettings& r = state_.radios[static_cast<size_t>(port)];
  r.type = type;
  if (type != kRadioUnknown) return Ack(a);
  // UNKNOWN asks the board to find out which radio is attached.
  Ack(a);
  Later(kRadioDetectMs, [this, port] {
    RadioSettings& radio = state_.radios[static_cast<size_t>(port)];
    if (radio.type != kRadioUnknown) return;
    radio.type = config_.attachedRadios[static_cast<size_t>(port)];
    output_.Note(Format("radio on port %c detected: %s", PortLetter(port),
                        std::string(kRadioTypes[static_cast<size_t>(radio.type)]).c_str()));
  });
}

void BoardFirmware::QueryRadioType(const Command& c, Answer& a) {
  int port = RadioPort(c.Field(2));
  if (c.Count() != 3 || port < 0) return Nak(a, "RDP,TYP,A|B|D|F expected");
  const RadioSettings& r = state_.radios[static_cast<size_t>(port)];
  Reply(a, Format("PQVRR,RDP,TYP,%c,%s", PortLetter(port),
                  std::string(kRadioTypes[static_cast<size_t>(r.type)]).c_str()));
}

void BoardFirmware::SetRadioParameters(const Command& c, Answer& a) {
  // RDP,PAR,port,type,channel[,mode,protocol digit,speed,sensitivity]; the mode is
  // empty except for PDL and MDL radios on port D, the speed may be empty (kept).
  int port = RadioPort(c.Field(2));
  int type = IndexOf(kRadioTypes, c.Field(3));
  if (port < 0 || type < 0 || type >= kRadioNone) return Nak(a, "RDP,PAR,A|B|D|F,radio type,... expected");
  bool channelOnly = type == 2 || type == 4 || type == 5;
  if (c.Count() != (channelOnly ? 5u : 9u)) return Nak(a, "wrong number of radio parameters for the type");
  auto channel =
      IntField(c.Field(4), FirstRadioChannel(type), FirstRadioChannel(type) + RadioChannelCount(type) - 1);
  if (!channel) return Nak(a, "channel out of range for the radio");
  RadioSettings r = state_.radios[static_cast<size_t>(port)];
  r.type = type;
  r.channel = *channel;
  if (!channelOnly) {
    const std::string& mode = c.Field(5);
    auto protocol = IntField(c.Field(6), 0, 3);
    int speed = c.Field(7).empty() ? r.speed : IndexOf(kRadioSpeeds, c.Field(7));
    int sensitivity = IndexOf(kRadioSensitivities, c.Field(8));
    if ((!mode.empty() && mode != "AUT" && mode != "MAN") || !protocol || speed < 0 || sensitivity < 0)
      return Nak(a, "radio parameters not understood");
    if (!mode.empty()) r.channelMode = mode == "MAN" ? 1 : 0;
    r.protocolDigit = *protocol;
    r.speed = speed;
    r.sensitivity = sensitivity;
  }
  state_.radios[static_cast<size_t>(port)] = r;
  Ack(a);
}

void BoardFirmware::QueryRadioParameters(const Command& c, Answer& a) {
  int port = RadioPort(c.Field(2));
  if (c.Count() != 3 || port < 0) return Nak(a, "RDP,PAR,A|B|D|F expected");
  const RadioSettings& r = state_.radios[static_cast<size_t>(port)];
  // ADL channels are set counted from 1 and reported counted from 0, so that what the
  // program reads back is the list position it wrote (it sends the position plus 1).
  int reported = std::max(0, r.channel - FirstRadioChannel(r.type));
  Reply(a, Format("PQVRR,RDP,PAR,%c,%s,%s,%d,%s,%d,%s,%s", PortLetter(port),
                  std::string(kRadioTypes[static_cast<size_t>(r.type)]).c_str(),
                  state_.radioPower ? "ON" : "OFF", reported, r.channelMode ? "MAN" : "AUT", r.protocolDigit,
                  std::string(kRadioSpeeds[static_cast<size_t>(r.speed)]).c_str(),
                  std::string(kRadioSensitivities[static_cast<size_t>(r.sensitivity)]).c_str()));
}

void BoardFirmware::QueryRadioChannels(const Command& c, Answer& a) {
  int port = RadioPort(c.Field(2));
  if (c.Count() != 3 || port < 0) return Nak(a, "RDP,CHT,A|B|D|F expected");
  const RadioSettings& r = state_.radios[static_cast<size_t>(port)];
  Reply(a, Format("PQVRR,RDP,CHT,%c,%s,%d", PortLetter(port),
                  std::string(kRadioTypes[static_cast<size_t>(r.type)]).c_str(), RadioChannelCount(r.type)));
}

void BoardFirmware::SimulateUhfBase() {
  // The base sends its corrections once a second; the board passes on what its radio hears.
  if (!config_.uhfBase) return;
  int port = PortHearingBase(state_, config_.attachedRadios, *config_.uhfBase);
  if (port < 0) {
    if (uhfBasePort_ >= 0) {
      output_.Note("UHF base no longer heard on port " + std::string(1, PortLetter(uhfBasePort_)) + ": " +
                   WhyNotHeard(state_, config_.attachedRadios, uhfBasePort_, *config_.uhfBase));
    }
    uhfBasePort_ = -1;
    return;
  }
  if (port != uhfBasePort_) output_.Note("UHF base heard on port " + std::string(1, PortLetter(port)));
  uhfBasePort_ = port;
  GeoPoint base = Offset(config_.position, kBaseEast, kBaseNorth, kBaseUp);
  OnCorrectionBytes(Rtcm3Frame(Rtcm3StationMessage(kBaseStationId, ToEcef(base))));
}

void ApplyAttachedRadios(BoardState& state, const std::array<int, 6>& attachedRadios) {
  // Out of the box each port is set to the radio attached to it.
  for (int port : {0, 1, 3, 5})
    if (attachedRadios[static_cast<size_t>(port)] != kRadioUnknown)
      state.radios[static_cast<size_t>(port)].type = attachedRadios[static_cast<size_t>(port)];
}

}  // namespace sim::board
