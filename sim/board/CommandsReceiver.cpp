// Receiver settings: station, base and RTK, constellations, mask, antenna, NPT,
// version, reset, initialise and power.
#include <cmath>

#include "sim/board/BoardFirmware.h"
#include "sim/common/Nmea.h"

namespace sim::board {
namespace {
// Accepted text is later copied as it stands into replies, so the two characters that frame a
// sentence, "$" and "*", are refused along with control characters and DEL. Empty text fails as
// well.
bool PlainText(const std::string& text, size_t maxLength) {
  if (text.empty() || text.size() > maxLength) return false;
  // Read as unsigned, so that bytes from 0x80 up do not turn negative and fall under the 0x20
  // test; they are accepted.
  for (unsigned char c : text)
    if (c < 0x20 || c == '$' || c == '*' || c == 0x7F) return false;
  return true;
}
}  // namespace

void BoardFirmware::SetStationId(const Command& c, Answer& a) {
  // Station ids are at most four characters (the replies carry no more).
  if (c.Count() != 2 || !PlainText(c.Field(1), 4)) return Nak(a, "station id of 1 to 4 characters expected");
  state_.stationId = c.Field(1);
  Ack(a);
}

void BoardFirmware::QueryStationId(const Command&, Answer& a) { Reply(a, "PQVRR,STI," + state_.stationId); }

// Count includes the keyword in field 0, so five values make a count of 6. The fields are parsed
// before the count is checked, which relies on Field accepting an index past the end.
void BoardFirmware::SetBasePosition(const Command& c, Answer& a) {
  auto lat = AngleField(c.Field(1), c.Field(2), true);
  auto lon = AngleField(c.Field(3), c.Field(4), false);
  auto height = NumberField(c.Field(5), -1000, 20000);
  if (c.Count() != 6 || !lat || !lon || !height) return Nak(a, "POS,lat,N|S,lon,E|W,height expected");
  // Written in one go after every field has passed, so a refused command leaves the old position
  // whole.
  state_.basePosition = {*lat, *lon, *height};
  Ack(a);
}

void BoardFirmware::QueryBasePosition(const Command&, Answer& a) {
  const GeoPoint& p = state_.basePosition;
  Reply(a, "PQVRR,CPD,POS," + NmeaLatitude(p.latitude, 6) + "," + NmeaLongitude(p.longitude, 6) +
               Format(",%.3f", p.height));
}

void BoardFirmware::SetRtkMode(const Command& c, Answer& a) {
  // -1 marks a word that is neither BAS nor ROV and leads to the refusal below.
  int mode = c.Field(2) == "BAS" ? 0 : c.Field(2) == "ROV" ? 1 : -1;
  // Without a fourth field the stored parameter stands in. After CPD,MOD,ROV,2 a plain CPD,MOD,BAS
  // changes the mode and keeps the 2. A fourth field outside 0 to 3 leaves this empty and the
  // whole command is refused.
  std::optional<int> parameter =
      c.Count() == 4 ? IntField(c.Field(3), 0, 3) : std::optional<int>(state_.rtkParameter);
  if (mode < 0 || c.Count() > 4 || !parameter) return Nak(a, "CPD,MOD,BAS|ROV[,0..3] expected");
  state_.rtkMode = mode;
  state_.rtkParameter = *parameter;
  Ack(a);
}

void BoardFirmware::QueryRtkMode(const Command&, Answer& a) {
  Reply(a, Format("PQVRR,CPD,MOD,%s,%d", state_.rtkMode == 0 ? "BAS" : "ROV", state_.rtkParameter));
}

void BoardFirmware::ResetRtk(const Command& c, Answer& a) {
  if (c.Count() != 2) return Nak(a, "CPD,RST takes no value");
  // The ambiguities start again: back to differential until the next RTK float.
  solution_.CorrectionsStopped();
  Ack(a);
}

void BoardFirmware::SetBaseline(const Command& c, Answer& a) {
  // The number is parsed only to check its range. The field is stored as text, so a length sent as
  // 12.50 keeps its digits.
  if (c.Field(2) == "LEN" && c.Count() == 4 && NumberField(c.Field(3), 0, 100000)) {
    state_.baselineLength = c.Field(3);
    return Ack(a);
  }
  if (c.Field(2) == "MOD" && c.Count() == 4 && OnOffField(c.Field(3))) {
    state_.baselineMode = c.Field(3);
    return Ack(a);
  }
  Nak(a, "CPD,ARR,LEN,metres or CPD,ARR,MOD,ON|OFF expected");
}

// The parsed values serve only as a check and are then dropped: what is kept is the whole command
// text, which replaces any earlier known point.
void BoardFirmware::SetKnownPoint(const Command& c, Answer& a) {
  auto lat = AngleField(c.Field(1), c.Field(2), true);
  auto lon = AngleField(c.Field(3), c.Field(4), false);
  auto height = NumberField(c.Field(5), -1000, 20000);
  const std::string& ref = c.Field(6);
  if (c.Count() != 7 || !lat || !lon || !height || (ref != "PC1" && ref != "ARP" && ref != "SPT"))
    return Nak(a, "KPI,lat,N|S,lon,E|W,height,PC1|ARP|SPT expected");
  state_.knownPoint = c.text;
  Ack(a);
}

void BoardFirmware::SetBaseFormats(const Command& c, Answer& a) {
  auto format = [](const std::string& w) { return IndexOf(kBaseFormats, w); };
  // Entry 0 of kBaseFormats is refused in the same way as an unknown word, so a command cannot
  // select it; the test is therefore <= 0 for formats but < 0 for ports.
  int p1 = PortIndex(c.Field(1)), f1 = format(c.Field(2));
  if ((c.Count() != 3 && c.Count() != 5) || p1 < 0 || f1 <= 0)
    return Nak(a, "BAS,port,format[,port,format] expected");
  // Port -1 means that there is no second pair. QueryBaseFormats tests for it before it looks up
  // the second format.
  int p2 = -1, f2 = 0;
  if (c.Count() == 5) {
    p2 = PortIndex(c.Field(3));
    f2 = format(c.Field(4));
    if (p2 < 0 || f2 <= 0) return Nak(a, "second port and format not understood");
  }
  // Both pairs are replaced together, so a command with one pair also removes a second port set
  // earlier.
  state_.baseFormats = {p1, f1, p2, f2};
  Ack(a);
}

void BoardFirmware::QueryBaseFormats(const Command&, Answer& a) {
  const BaseFormats& b = state_.baseFormats;
  // The temporary std::string gives %s a terminated text and lives until Format has returned.
  std::string body = Format("PQVRR,BAS,%c,%s", PortLetter(b.port1),
                            std::string(kBaseFormats[static_cast<size_t>(b.format1)]).c_str());
  if (b.port2 >= 0)
    body += Format(",%c,%s", PortLetter(b.port2),
                   std::string(kBaseFormats[static_cast<size_t>(b.format2)]).c_str());
  Reply(a, body);
}

void BoardFirmware::SetBaseMessages(const Command& c, Answer& a) {
  // RTC,TYP,type[,interval]  RNX,TYP,a,b,c  CMR,TYP,type,interval
  size_t wanted = c.Field(0) == "RNX" ? 5 : 4;
  // Only RTC may leave out its interval; the other keywords need their exact count, 5 for RNX and
  // 4 otherwise.
  bool countOk = c.Field(0) == "RTC" ? (c.Count() == 3 || c.Count() == 4) : c.Count() == wanted;
  // Numbers start at field 2, after the keyword and the TYP word. A wrong count skips the loop and
  // goes straight to the refusal.
  for (size_t i = 2; countOk && i < c.Count(); ++i)
    if (!IntField(c.Field(i), 0, 65535)) countOk = false;
  if (!countOk) return Nak(a, "message type numbers expected");
  // Each accepted command is appended in full. Sending the same type again adds another entry and
  // does not replace the first.
  state_.baseMessageTypes.push_back(c.text);
  Ack(a);
}

// Serves two commands: SBA selects the SBAS switch and any other keyword falls through to GLONASS,
// so the dispatcher must send only those two here. QueryOnOff chooses in the same way.
void BoardFirmware::SetOnOff(const Command& c, Answer& a) {
  auto on = OnOffField(c.Field(1));
  if (c.Count() != 2 || !on) return Nak(a, "ON or OFF expected");
  (c.Field(0) == "SBA" ? state_.sbas : state_.glonass) = *on;
  Ack(a);
}

void BoardFirmware::QueryOnOff(const Command& c, Answer& a) {
  bool on = c.Field(0) == "SBA" ? state_.sbas : state_.glonass;
  Reply(a, "PQVRR," + c.Field(0) + (on ? ",ON" : ",OFF"));
}

void BoardFirmware::SetGnssConfig(const Command& c, Answer& a) {
  auto v = IntField(c.Field(2), 0, 4);
  if (c.Count() != 3 || !v) return Nak(a, "GNS,CFG,0..4 expected");
  state_.gnssConfig = *v;
  Ack(a);
}

void BoardFirmware::QueryGnssConfig(const Command&, Answer& a) {
  Reply(a, Format("PQVRR,GNS,CFG,%d", state_.gnssConfig));
}

void BoardFirmware::SetElevationMask(const Command& c, Answer& a) {
  auto v = IntField(c.Field(1), 0, 90);
  if (c.Count() != 2 || !v) return Nak(a, "mask of 0 to 90 degrees expected");
  state_.elevationMask = *v;
  Ack(a);
}

void BoardFirmware::QueryElevationMask(const Command&, Answer& a) {
  Reply(a, Format("PQVRR,PEM,%02d", state_.elevationMask));
}

void BoardFirmware::SetDynamics(const Command& c, Answer& a) {
  auto v = IntField(c.Field(1), 0, 9);
  if (c.Count() != 2 || !v) return Nak(a, "dynamics 0 to 9 expected");
  state_.dynamics = *v;
  Ack(a);
}

void BoardFirmware::SetOccupation(const Command& c, Answer& a) {
  // OCC,type,0 (start) or 1 (end),name,description
  if (c.Count() != 5 || !IntField(c.Field(1), 0, 99) || !IntField(c.Field(2), 0, 1))
    return Nak(a, "OCC,type,0|1,name,description expected");
  // The text of the start command doubles as the sign that an occupation is open, and the end
  // command empties it. A second start simply replaces the first.
  state_.occupation = c.Field(2) == "0" ? c.text : "";
  Ack(a);
}

void BoardFirmware::SetAntennaOffsets(const Command& c, Answer& a) {
  // Collected in a local array, so that a bad third value cannot leave the state with two new
  // offsets and one old one.
  std::array<double, 3> v{};
  for (size_t i = 0; i < 3; ++i) {
    auto n = NumberField(c.Field(i + 1), -100, 100);
    if (!n || c.Count() != 4) return Nak(a, "three offsets in metres expected");
    v[i] = *n;
  }
  state_.antennaOffsets = v;
  Ack(a);
}

void BoardFirmware::SetAntennaHeight(const Command& c, Answer& a) {
  auto h = NumberField(c.Field(1), 0, 100);
  const std::string& mode = c.Field(2);
  if (c.Count() != 3 || !h || (mode != "V" && mode != "S")) return Nak(a, "ANH,height,V|S expected");
  state_.antennaHeight = *h;
  state_.antennaSlant = mode == "S";
  Ack(a);
}

void BoardFirmware::QueryAntennaHeight(const Command&, Answer& a) {
  Reply(a, Format("PQVRR,ANH,%.3f,%s", state_.antennaHeight, state_.antennaSlant ? "S" : "V"));
}

// What is stored is the position of the word in this table. QueryAntennaReduction has its own copy
// in the same order, so the two must be changed together.
void BoardFirmware::SetAntennaReduction(const Command& c, Answer& a) {
  static constexpr std::array<std::string_view, 3> kWords = {"OFF", "ON", "ARP"};
  int v = IndexOf(kWords, c.Field(1));
  if (c.Count() != 2 || v < 0) return Nak(a, "OFF, ON or ARP expected");
  state_.antennaReduction = v;
  Ack(a);
}

void BoardFirmware::QueryAntennaReduction(const Command&, Answer& a) {
  static constexpr const char* kWords[] = {"OFF", "ON", "ARP"};
  // The index is not checked here: antennaReduction has to stay within 0 to 2.
  Reply(a, std::string("PQVRR,ANR,") + kWords[state_.antennaReduction]);
}

void BoardFirmware::SetOwnAntenna(const Command& c, Answer& a) {
  if (c.Count() != 3 || !PlainText(c.Field(2), 31))
    return Nak(a, "antenna model of 1 to 31 characters expected");
  state_.ownAntenna = c.Field(2);
  Ack(a);
}

void BoardFirmware::QueryOwnAntenna(const Command&, Answer& a) {
  Reply(a, "PQVRR,ANP,OWN," + state_.ownAntenna);
}

void BoardFirmware::SetOutputAntenna(const Command& c, Answer& a) {
  if (c.Count() != 3 || !PlainText(c.Field(2), 31)) return Nak(a, "antenna model or OFF expected");
  // OFF gets no special handling here; it is stored as text just like a model name.
  state_.outputAntenna = c.Field(2);
  Ack(a);
}

void BoardFirmware::SetNpt(const Command& c, Answer& a) {
  auto v1 = IntField(c.Field(1), 0, 9), v2 = IntField(c.Field(2), 0, 9);
  if (c.Count() != 3 || !v1 || !v2) return Nak(a, "NPT,digit,digit expected");
  state_.npt = {*v1, *v2};
  Ack(a);
}

void BoardFirmware::QueryNpt(const Command&, Answer& a) {
  Reply(a, Format("PQVRR,NPT,%d,%d", state_.npt[0], state_.npt[1]));
}

void BoardFirmware::QueryVersion(const Command& c, Answer& a) {
  if (c.Count() != 1) return Nak(a, "VERSION takes no value");
  if (HasFault("no-banner")) {
    output_.Note("fault no-banner: acknowledged without the banner");
    return Ack(a);
  }
  // The banner is the whole answer on this path. Ack is called only when the no-banner fault
  // replaces it.
  a.texts.push_back(VersionBanner());
}

void BoardFirmware::Reset(const Command& c, Answer& a) {
  if (c.Count() != 1) return Nak(a, "RST takes no value");
  Ack(a);
  // The reboot is deferred to afterSent so that the acknowledgement goes out before the board
  // enters its restarting state.
  a.afterSent = [this] {
    output_.Note("reset: rebooting");
    restarting_ = true;
    Later(kRebootMs, [this] {
      restarting_ = false;
      // The board may have been switched off by the time the delay ends; it then sends no banner
      // and does not start tracking.
      if (state_.poweredOff) return;
      if (!HasFault("no-banner")) output_.Send(VersionBanner());
      RestartTracking(solution_.times.warmRestart, 2);
    });
  };
}

void BoardFirmware::Initialise(const Command& c, Answer& a) {
  // INI,0: cold start (satellites and fix are found again from nothing);
  // INI,1: also back to the factory settings, except the rate of this port.
  auto mode = IntField(c.Field(1), 0, 1);
  if (c.Count() != 2 || !mode) return Nak(a, "INI,0 or INI,1 expected");
  Ack(a);
  // The choice is copied into the lambda because mode is a local that no longer exists when the
  // lambda runs.
  a.afterSent = [this, factory = *mode == 1] {
    output_.Note(factory ? "initialise: factory settings, cold start" : "initialise: cold start");
    if (factory) {
      StopDataLinks("factory settings");
      // Read before state_ is overwritten: the factory state is built with this rate, and reading
      // it afterwards would lose the rate the host is using on this port.
      int baudCode = state_.ports[kProgramPort].baudCode;
      state_ = FactoryState(config_.position, kBaudRates[static_cast<size_t>(baudCode)]);
      // The factory state replaces everything, so the radios named in the configuration have to be
      // applied to it again.
      ApplyAttachedRadios(state_, config_.attachedRadios);
    }
    restarting_ = true;
    // From here it runs like Reset, but with the cold restart time.
    Later(kRebootMs, [this] {
      restarting_ = false;
      if (state_.poweredOff) return;
      if (!HasFault("no-banner")) output_.Send(VersionBanner());
      RestartTracking(solution_.times.coldRestart, 1);
    });
  };
}

void BoardFirmware::PowerOff(const Command& c, Answer& a) {
  if (c.Count() != 2 || c.Field(1) != "OFF") return Nak(a, "PWR,OFF expected");
  Ack(a);
  // The links are stopped and the flag is set only after the answer. The delayed steps of Reset
  // and Initialise test this flag, so a power off wins over a reboot in progress.
  a.afterSent = [this] {
    output_.Note("powered off: it stays silent until the simulator is started again");
    StopDataLinks("power off");
    state_.poweredOff = true;
  };
}

}  // namespace sim::board
