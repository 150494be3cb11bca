// The GSM/GPRS modem: power, the two-stage initialisation, dialling, parameters.
//
// States: OFF -> ON (powered) -> INIT (SIM unlocked, registered) -> DIALING ->
// ONLINE (a data call is up, or an IP connection is open). A CSD call brings the
// corrections of the base it dialled; IP links are the NTRIP and Direct IP clients.
#include <functional>
#include <optional>

#include "sim/board/BoardFirmware.h"
#include "sim/common/Nmea.h"

namespace sim::board {
namespace {
// Milliseconds. The power times delay the acknowledgement, while the initialisation time runs
// after it.
constexpr double kPowerOnMs = 1500;
constexpr double kPowerOffMs = 800;
constexpr double kInitialiseMs = 2500;

// Length limits are inclusive, and a minimum of 0 lets an empty value through, which is how a
// parameter is cleared.
bool Digits(const std::string& s, size_t min, size_t max, const char* alsoAllowed = "") {
  if (s.size() < min || s.size() > max) return false;
  for (char c : s)
    if (!(c >= '0' && c <= '9') && std::string_view(alsoAllowed).find(c) == std::string_view::npos)
      return false;
  return true;
}

bool Text(const std::string& s, size_t max) {
  if (s.size() > max) return false;
  // Reading bytes as unsigned keeps those from 0x80 up acceptable; as negative chars they would
  // fail the control character test. '$' and '*' are refused because they frame the protocol's own
  // lines.
  for (unsigned char c : s)
    if (c < 0x20 || c == '$' || c == '*' || c == 0x7F) return false;
  return true;
}
}  // namespace

// The state changes in afterSent, not here, so a query handled before the acknowledgement is out
// still sees the old state.
void BoardFirmware::ModemPower(const Command& c, Answer& a) {
  auto on = OnOffField(c.Field(1));
  if (c.Count() != 2 || !on) return Nak(a, "MDM,ON or MDM,OFF expected");
  ModemSettings& m = state_.modem;
  if (*on) {
    // A modem that is already powered keeps its state and any call, and is acknowledged without
    // the power-on delay.
    if (m.state != kModemOff) return Ack(a);
    a.extraMs = kPowerOnMs;  // the acknowledgement comes once the modem is up
    Ack(a);
    a.afterSent = [this] {
      if (state_.modem.state == kModemOff) state_.modem.state = kModemOn;
      output_.Note("modem on");
    };
    return;
  }
  a.extraMs = kPowerOffMs;
  Ack(a);
  a.afterSent = [this] {
    // Links go down before the state becomes off, and StopDataLinks leaves the modem state to its
    // caller.
    StopDataLinks("modem off");
    state_.modem.state = kModemOff;
    state_.modem.dialRequested = false;
    output_.Note("modem off");
  };
}

void BoardFirmware::ModemInitialise(const Command& c, Answer& a) {
  if (c.Count() != 2) return Nak(a, "MDM,INI takes no value");
  if (state_.modem.state == kModemOff) return Nak(a, "the modem is off");
  Ack(a);
  // Second stage: the SIM is unlocked and the modem registers, or it fails.
  Later(kInitialiseMs, [this] {
    ModemSettings& m = state_.modem;
    if (m.state == kModemOff) return;
    if (!config_.simPin.empty() && m.pin != config_.simPin) {
      // The SIM card stays locked; the outcome names the cause, as the modem reports it.
      output_.Note("modem initialisation failed: wrong SIM PIN");
      return Emit("PQVRR,MDM,INI,FAIL,PIN");
    }
    m.callResult.clear();
    if (m.state == kModemOn || m.state == kModemNone) m.state = kModemInit;
    output_.Note("modem initialised");
    Emit("PQVRR,MDM,INI,OK");
  });
}

void BoardFirmware::ModemAutoDial(const Command& c, Answer& a) {
  auto on = IntField(c.Field(2), 0, 1);
  if (c.Count() != 3 || !on) return Nak(a, "MDM,DAL,0 or MDM,DAL,1 expected");
  ModemSettings& m = state_.modem;
  if (*on == 0) {
    m.dialRequested = false;
    m.callResult.clear();
    if (m.state == kModemDialing || m.state == kModemOnline) {
      StopDataLinks("hung up");
      m.state = kModemInit;
      output_.Note("modem hung up");
    } else if (m.state == kModemNone) {
      m.state = kModemInit;  // after a failed call
    }
    return Ack(a);
  }
  if (m.state < kModemInit) return Nak(a, "the modem is not initialised");
  Ack(a);
  if (m.state != kModemInit) return;
  m.dialRequested = true;
  m.callResult.clear();
  m.state = kModemDialing;
  output_.Note(m.protocol == '1' ? "modem attaching to GPRS" : "modem dialling");
  Later(config_.dialSeconds * 1000, [this] {
    ModemSettings& md = state_.modem;
    if (md.state != kModemDialing || !md.dialRequested) return;
    if (md.protocol != '1') {
      // What the call met, and the modem's result code for it (RES of the MDM reply).
      struct Failure {
        const char* note;
        const char* result;
      };
      const std::optional<Failure> failure =
          md.phone.empty()                               ? Failure{"no phone number", "NOCARRIER"}
          : config_.dialResult == DialResult::kBusy      ? Failure{"the line is busy", "BUSY"}
          : config_.dialResult == DialResult::kNoAnswer  ? Failure{"no answer", "NOANSWER"}
          : config_.dialResult == DialResult::kNoCarrier ? Failure{"no carrier", "NOCARRIER"}
                                                         : std::optional<Failure>();
      if (failure) {
        // The call is lost: the modem reports no state until it is hung up or
        // initialised again, so a program polling the state sees the failure.
        output_.Note(std::string("dialling failed: ") + failure->note);
        md.state = kModemNone;
        md.dialRequested = false;
        md.callResult = failure->result;
        return;
      }
    }
    md.state = kModemOnline;
    output_.Note(md.protocol == '1' ? "GPRS attached" : "data call connected");
  });
}

void BoardFirmware::ModemParameters(const Command& c, Answer& a) {
  // MDM,PAR followed by key,value pairs.
  if (c.Count() < 4 || c.Count() % 2 != 0) return Nak(a, "MDM,PAR,key,value,... expected");
  // Pairs are applied to a copy, so one bad pair refuses the whole command and leaves the settings
  // as they were.
  ModemSettings m = state_.modem;
  // Builds a setter from a member pointer and a check; the member is written only when the check
  // passes.
  auto text = [](std::string ModemSettings::*field, auto valid) {
    return [field, valid](ModemSettings& ms, const std::string& v) {
      if (!valid(v)) return false;
      ms.*field = v;
      return true;
    };
  };
  // Same idea for one-character settings: the value must be exactly one of the allowed characters.
  auto letter = [](char ModemSettings::*field, const char* allowed) {
    return [field, allowed](ModemSettings& ms, const std::string& v) {
      if (v.size() != 1 || std::string_view(allowed).find(v[0]) == std::string_view::npos) return false;
      ms.*field = v[0];
      return true;
    };
  };
  using Setter = std::function<bool(ModemSettings&, const std::string&)>;
  const std::pair<const char*, Setter> keys[] = {
      {"PIN", text(&ModemSettings::pin, [](const std::string& v) { return Digits(v, 0, 8); })},
      {"PHN", text(&ModemSettings::phone, [](const std::string& v) { return Digits(v, 0, 20, "+"); })},
      {"APN", text(&ModemSettings::apn, [](const std::string& v) { return Text(v, 32); })},
      {"LGN", text(&ModemSettings::login, [](const std::string& v) { return Text(v, 32); })},
      {"PWD", text(&ModemSettings::password, [](const std::string& v) { return Text(v, 32); })},
      {"PTC", letter(&ModemSettings::protocol, "01")},
      {"IPT", letter(&ModemSettings::ipType, "0123456789")},
      {"ADL", letter(&ModemSettings::autoDialOnPower, "YN")},
      {"BND", letter(&ModemSettings::band, "0123456789")},
      {"CBS", letter(&ModemSettings::cbs, "0123456789")},
  };
  for (size_t i = 2; i + 1 < c.Count(); i += 2) {
    const std::string& key = c.Field(i);
    bool ok = false;
    // An unknown key matches no entry and leaves ok false. If a key is repeated in the command,
    // the later value wins.
    for (const auto& [name, set] : keys)
      if (key == name) ok = set(m, c.Field(i + 1));
    if (!ok) return Nak(a, "modem parameter " + key + " not understood");
  }
  state_.modem = m;
  Ack(a);
}

void BoardFirmware::QueryModem(const Command& c, Answer& a) {
  if (c.Count() != 1) return Nak(a, "MDM takes no value");
  const ModemSettings& m = state_.modem;
  Reply(
      a,
      Format(
          "PQVRR,MDM,%s,PWR:%s,PIN:%s,BND:%c,PTC:%c,CBS:%c,APN:%s,LGN:%s,PWD:%s,IPT:%c,PHN:%s,ADL:%c,RES:%s,"
          "RNO:0",
          std::string(kModemStates[static_cast<size_t>(m.state)]).c_str(),
          m.state == kModemOff ? "OFF" : "ON", m.pin.c_str(), m.band, m.protocol, m.cbs, m.apn.c_str(),
          m.login.c_str(), m.password.c_str(), m.ipType, m.phone.c_str(), m.autoDialOnPower,
          m.callResult.c_str()));
}

void BoardFirmware::SimulateCsdCall() {
  // The base at the other end of a data call sends its corrections once a second.
  const ModemSettings& m = state_.modem;
  if (m.state != kModemOnline || m.protocol != '0') return;
  // 1200 m and 1500 m along the two horizontal axes put this base about 1.9 km from the board.
  GeoPoint base = Offset(config_.position, 1200, 1500, 3);
  OnCorrectionBytes(Rtcm3Frame(Rtcm3StationMessage(77, ToEcef(base))));
}

}  // namespace sim::board
