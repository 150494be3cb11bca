/*
 * Turns host bytes into answers and simulated seconds into output. Receive feeds the scanner,
 * whose callbacks reach OnFrame or OnSentence; in binary, HandleInput checks the frame and passes
 * the state change to Answer as a closure that runs only once a positive acknowledgment has gone
 * out. Epoch solves the sky for the current second and sends what the period tables say is due.
 * Both directions share the protocol, the settings, the period tables and the second counter.
 * Frames and sentences leave through Emit, where the output cut and the noise are applied.
 */
#include "sim/sirf/SirfChip.h"

#include <cstdio>

#include "sim/sirf/ChipNmea.h"

namespace sim::sirf {

namespace {

// The messages a chip sends in SiRF binary after a factory start, with their periods.
const std::map<int, int> kDefaultBinaryPeriods = {
    {2, 1}, {4, 1}, {7, 1}, {9, 1}, {13, 5}, {27, 1}, {41, 1},
};
// Navigation library messages that Initialize Data Source with bit 4 switches on.
const int kNavigationLibraryMessages[] = {28, 29, 30, 31};

// Periods in seconds. A 0 keeps GLL and VTG off until Switch To NMEA Protocol gives them a period.
const std::map<std::string, int> kDefaultNmeaPeriods = {
    {"GGA", 1}, {"GLL", 0}, {"GSA", 1}, {"GSV", 1}, {"RMC", 1}, {"VTG", 0},
};
// Order of the rate/checksum pairs in Switch To NMEA Protocol.
const char* const kSwitchToNmeaOrder[] = {"GGA", "GLL", "GSA", "GSV", "RMC", "VTG"};

struct InputName {
  int message;
  const char* name;
};
// Used for the log line in OnFrame only. What the chip accepts is decided by the cases in
// HandleInput, so a new message needs both.
const InputName kInputNames[] = {
    {128, "Initialize Data Source"},
    {129, "Switch To NMEA Protocol"},
    {132, "Poll Software Version"},
    {133, "DGPS Source"},
    {138, "DGPS Control"},
    {139, "Elevation Mask"},
    {143, "Static Navigation"},
    {147, "Poll Ephemeris"},
    {152, "Poll Navigation Parameters"},
    {166, "Set Message Rate"},
    {172, "Initialize GPS/DR Navigation"},
};

const char* InputMessageName(int message) {
  for (const auto& n : kInputNames)
    if (n.message == message) return n.name;
  return nullptr;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char b[4];
  // The unsigned type matters: a negative plain char would be widened to an int and print as
  // FFFFFF80 instead of 80.
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X", c);
    out += b;
  }
  return out;
}

}  // namespace

bool IsChipBaudRate(uint32_t baud) {
  for (uint32_t rate : {4800u, 9600u, 19200u, 38400u, 57600u, 115200u})
    if (baud == rate) return true;
  return false;
}

// Each name here needs its branch in ApplyFault. Message numbers arrive there as text in
// fault.kind, the other values in fault.number.
const FaultRule kChipFaultRules[] = {
    {"silent", FaultValue::kNone, "silent            answers no input message (output goes on)"},
    {"nak", FaultValue::kKind, "nak=MSG           answers input message MSG (a number) with 12"},
    {"ignore", FaultValue::kKind, "ignore=MSG        does not answer input message MSG"},
    {"badsum", FaultValue::kKind, "badsum=MSG        sends output message MSG with a wrong checksum"},
    {"delay", FaultValue::kMs, "delay=MS          answers every input message MS milliseconds late"},
    {"noise", FaultValue::kPermille,
     "noise=PERMILLE    random bytes after that many of 1000 frames and sentences"},
    {"cut-after", FaultValue::kCount, "cut-after=N       stops sending after N frames and sentences"},
};
const std::span<const FaultRule> kChipFaults(kChipFaultRules);

// Adds one option to the faults. Message numbers collect in sets, so nak=139 and nak=152 both
// hold, while a second delay replaces the first. On false the faults are unchanged.
bool ApplyFault(const Fault& fault, ChipFaults* f, std::string* error) {
  int message = -1;
  if (!fault.kind.empty()) {
    auto n = ParseInteger(fault.kind);
    if (!n || *n < 0 || *n > 255) {
      *error = "--fault " + fault.name + "=" + fault.kind + ": a message number is 0 to 255";
      return false;
    }
    message = static_cast<int>(*n);
  }
  if (fault.name == "silent")
    f->silent = true;
  else if (fault.name == "nak")
    f->nak.insert(message);
  else if (fault.name == "ignore")
    f->ignore.insert(message);
  else if (fault.name == "badsum")
    f->badChecksum.insert(message);
  else if (fault.name == "delay")
    f->delayMs = fault.number;
  else if (fault.name == "noise")
    f->noisePermille = static_cast<int>(fault.number);
  else if (fault.name == "cut-after")
    f->cutAfter = fault.number;
  else {
    *error = "--fault " + fault.name + ": unknown fault";
    return false;
  }
  return true;
}

// The scanner callbacks hold this, so a chip must stay at the address where it was built. The line
// and the log are held by reference and must outlive it.
SirfChip::SirfChip(ChipScenario scenario, ChipProtocol protocol, ChipFaults faults, ChipLine& line,
                   TrafficLog& log)
    : sky_(std::move(scenario)),
      protocol_(protocol),
      faults_(std::move(faults)),
      line_(line),
      log_(log),
      scanner_({[this](const Bytes& p) { OnFrame(p); }, [this](const std::string& s) { OnSentence(s); },
                [this](const std::string& why) { log_.Note("input: " + why + ", ignored"); }}),
      binaryPeriods_(kDefaultBinaryPeriods),
      nmeaPeriods_(kDefaultNmeaPeriods) {}

// Starting in NMEA sends nothing; the first sentences come with the first Epoch.
void SirfChip::Start() {
  log_.Note(protocol_ == ChipProtocol::Binary ? "protocol SiRF binary" : "protocol NMEA");
  if (protocol_ == ChipProtocol::Binary) BinaryBoot();
}

// A message without an entry counts as off. That is the normal state of 28 to 31 until message 128
// or 166 adds them.
int SirfChip::MessagePeriod(int message) const {
  auto it = binaryPeriods_.find(message);
  return it == binaryPeriods_.end() ? 0 : it->second;
}

EpochSolution SirfChip::Solve() const {
  // Corrections need source 1 and any DGPS mode but 2. The navigation mask is kept in tenths, so
  // 75 becomes 7.5 degrees; dividing by an integer would drop the half.
  bool sbas = settings_.dgpsSource == 1 && settings_.dgpsMode != 2;
  return sky_.Solve(second_, settings_.navigationMaskTenths / 10.0, sbas);
}

void SirfChip::Emit(const std::string& bytes) {
  // Tested before counting: with cutAfter 3, the counts 0, 1 and 2 pass and the fourth output is
  // held back. A negative limit means no cut.
  if (faults_.cutAfter >= 0 && emitted_ >= faults_.cutAfter) return;
  ++emitted_;
  line_.Send(bytes);
  if (faults_.noisePermille > 0) {
    // The generator starts from a fixed seed, so the same output gets the same noise in each run.
    // Its higher bits are used because the low bits of such a generator repeat quickly. The draw
    // is 0 to 999, so 1000 permille always hits, with 1 to 8 bytes.
    noiseState_ = noiseState_ * 1103515245u + 12345u;
    if ((noiseState_ >> 16) % 1000 < static_cast<uint32_t>(faults_.noisePermille))
      line_.SendNoise(1 + (noiseState_ >> 8) % 8);
  }
}

// The payload must not be empty, as its first byte is the message number. Logging comes before
// Emit, so a frame held back by cut-after still shows in the log.
void SirfChip::SendMessage(const Bytes& payload) {
  bool bad = faults_.badChecksum.count(payload[0]) != 0;
  std::string frame = bad ? FrameWithBadChecksum(payload) : Frame(payload);
  log_.Sent("SiRF " + std::to_string(payload[0]) + (bad ? " (bad checksum) " : " ") + Hex(frame));
  Emit(frame);
}

// Sentences count for cut-after and can be followed by noise, but badsum does not touch them.
void SirfChip::SendSentence(const std::string& sentence) {
  log_.Sent(sentence);
  Emit(sentence);
}

void SirfChip::Receive(std::string_view bytes) { scanner_.Feed(bytes); }

void SirfChip::OnSentence(const std::string& sentence) {
  log_.Received(sentence);
  if (protocol_ != ChipProtocol::Nmea) {
    log_.Note("NMEA input while in SiRF binary, ignored");
    return;
  }
  std::string body;
  if (!CheckNmeaSentence(sentence, &body)) {
    log_.Note("sentence with a bad checksum, ignored");
    return;
  }
  if (body.rfind("PSRF100,", 0) != 0) {
    log_.Note("sentence not understood, ignored");
    return;
  }
  unsigned protocol, baud, data, stop, parity;
  char extra;
  // Exactly five conversions must succeed. The final %c catches anything after the parity:
  // "0,57600,8,1,0,9" gives six and is ignored.
  if (std::sscanf(body.c_str() + 8, "%u,%u,%u,%u,%u%c", &protocol, &baud, &data, &stop, &parity, &extra) !=
          5 ||
      protocol > 1 || !IsChipBaudRate(baud) || data != 8 || stop != 1 || parity != 0) {
    log_.Note("$PSRF100 with settings this chip does not take, ignored");
    return;
  }
  if (protocol == 0)
    SwitchToBinary(baud);
  else {
    // Protocol 1 keeps NMEA and its sentence periods and changes only the rate.
    line_.SetBaud(baud);
    log_.Note("protocol NMEA at " + std::to_string(baud) + " baud");
  }
}

void SirfChip::OnFrame(const Bytes& payload) {
  const char* name = InputMessageName(payload[0]);
  // The log shows the frame rebuilt from its payload, and it does so even when the protocol check
  // below drops the input.
  log_.Received("SiRF " + std::to_string(payload[0]) + " " + (name ? name : "(unknown)") + ": " +
                Hex(Frame(payload)));
  if (protocol_ != ChipProtocol::Binary) {
    log_.Note("SiRF binary input while in NMEA, ignored");
    return;
  }
  HandleInput(payload);
}

// Silent and ignore win over nak, so a message in both sets gets no answer. A refusal, whether
// asked for by the caller or forced by nak, skips then and leaves the state as it was.
void SirfChip::Answer(uint8_t message, bool ok, std::function<void()> then) {
  if (faults_.silent || faults_.ignore.count(message)) return;
  if (faults_.nak.count(message)) ok = false;
  // The closure may run after Answer has returned, so it owns copies of what it needs. It
  // acknowledges before calling then, which lets the answer to a protocol switch leave at the old
  // rate. With a delay the state change is late too, and the chip must still exist when it runs.
  auto send = [this, message, ok, then = std::move(then)] {
    SendMessage(ok ? CommandAck(message) : CommandNak(message));
    if (ok && then) then();
  };
  if (faults_.delayMs > 0)
    line_.After(faults_.delayMs, send);
  else
    send();
}

// In this switch, break means refused and leads to the negative answer at the end; return means
// Answer was already called. Sizes include the message number. Checks come before Answer so that
// the closures can use the values as they are.
void SirfChip::HandleInput(const Bytes& p) {
  uint8_t id = p[0];
  auto sizeIs = [&](size_t n) { return p.size() == n; };
  switch (id) {
    case 128:  // Initialize Data Source
      if (!sizeIs(25)) break;
      // Bit 0x10 adds the navigation library messages at one second; without it the periods stay
      // as they are. The boot output follows in both cases.
      Answer(id, true, [this, reset = p[24]] {
        if (reset & 0x10)
          for (int m : kNavigationLibraryMessages) binaryPeriods_[m] = 1;
        BinaryBoot();
      });
      return;
    case 129: {  // Switch To NMEA Protocol
      if (!sizeIs(24)) break;
      // The rate has 16 bits here, so 115200 cannot be expressed and is reachable only through
      // $PSRF100.
      uint32_t baud = GetU16(p, 22);
      if (!IsChipBaudRate(baud)) break;
      Answer(id, true, [this, p, baud] {
        // The rates are at bytes 2, 4 and so on to 12, from GGA to VTG. The checksum byte after
        // each rate is not read.
        for (size_t i = 0; i < 6; ++i) nmeaPeriods_[kSwitchToNmeaOrder[i]] = p[2 + 2 * i];
        SwitchToNmea(baud);
      });
      return;
    }
    case 132:  // Poll Software Version
      Answer(id, true, [this] { SendMessage(SoftwareVersion(kChipSoftwareVersion)); });
      return;
    case 133:  // DGPS Source
      if (!sizeIs(7) || p[1] > 4) break;
      Answer(id, true, [this, source = p[1]] { settings_.dgpsSource = source; });
      return;
    case 138:  // DGPS Control
      if (!sizeIs(3) || p[1] > 3) break;
      Answer(id, true, [this, mode = p[1], timeout = p[2]] {
        settings_.dgpsMode = mode;
        settings_.dgpsTimeout = timeout;
      });
      return;
    case 139: {  // Elevation Mask
      if (!sizeIs(5)) break;
      // The masks are signed tenths of a degree: 0xFF38 is -200, or -20.0 degrees. Without the
      // cast it would read as 65336 and be refused.
      int tracking = static_cast<int16_t>(GetU16(p, 1)), navigation = static_cast<int16_t>(GetU16(p, 3));
      if (tracking < -200 || tracking > 900 || navigation < -200 || navigation > 900) break;
      Answer(id, true, [this, tracking, navigation] {
        settings_.trackingMaskTenths = tracking;
        settings_.navigationMaskTenths = navigation;
      });
      return;
    }
    case 143:  // Static Navigation
      if (!sizeIs(2) || p[1] > 1) break;
      Answer(id, true, [this, on = p[1]] { settings_.staticNavigation = on; });
      return;
    case 147:  // Poll Ephemeris
      if (!sizeIs(3)) break;
      // PRN 0 asks for each satellite in the fix. Another PRN brings data only if it is in the
      // fix; otherwise the acknowledgment stands alone.
      Answer(id, true, [this, prn = p[1]] {
        for (int used : Solve().used)
          if (prn == 0 || prn == used) SendMessage(EphemerisData(used));
      });
      return;
    case 152:  // Poll Navigation Parameters
      if (!sizeIs(2)) break;
      Answer(id, true, [this] { SendMessage(NavigationParameters(settings_)); });
      return;
    case 166:  // Set Message Rate
      if (!sizeIs(8) || p[1] > 3) break;
      Answer(id, true, [this, p] { SetMessageRate(p); });
      return;
    case 172:  // Initialize GPS/DR Navigation
      // The length is tested first so that p[1] is never read past the end of a one-byte payload.
      if (p.size() < 2 || p[1] != 1 || !sizeIs(28)) break;
      Answer(id, true, [this] {
        // Drops the added navigation library messages and the changed rates. The masks, the DGPS
        // settings and the second counter carry on.
        binaryPeriods_ = kDefaultBinaryPeriods;
        log_.Note("navigation restarted");
        BinaryBoot();
      });
      return;
    default:
      break;
  }
  Answer(id, false);
}

// Mode 0 sets one message, 1 polls once, 2 sets each message already in the table, and 3 restores
// the defaults. Mode 0 also stores numbers that Epoch never sends, which has no effect.
void SirfChip::SetMessageRate(const Bytes& p) {
  int mode = p[1], message = p[2], period = p[3];
  switch (mode) {
    case 0:
      binaryPeriods_[message] = period;
      break;
    case 1:
      SendPolled(message);
      break;
    case 2:
      for (auto& [m, rate] : binaryPeriods_) rate = period;
      break;
    case 3:
      binaryPeriods_ = kDefaultBinaryPeriods;
      break;
  }
}

// Works for messages whose period is 0 as well. A number without a case has been acknowledged but
// brings no output.
void SirfChip::SendPolled(int message) {
  EpochSolution s = Solve();
  const auto& sc = sky_.Scenario();
  switch (message) {
    case 2:
      SendMessage(MeasuredNavigation(s, sc));
      break;
    case 4:
      SendMessage(MeasuredTracker(s, settings_.trackingMaskTenths));
      break;
    case 6:
      SendMessage(SoftwareVersion(kChipSoftwareVersion));
      break;
    case 7:
      SendMessage(ClockStatus(s));
      break;
    case 19:
      SendMessage(NavigationParameters(settings_));
      break;
    case 41:
      SendMessage(GeodeticNavigation(s, sc));
      break;
    default:
      break;
  }
}

void SirfChip::BinaryBoot() {
  SendMessage(DevelopmentText("Ombrel SiRF chip simulator"));
  SendMessage(SoftwareVersion(kChipSoftwareVersion));
  SendMessage(OkToSend(true));
}

// The rate changes before BinaryBoot, so the boot messages already go out at the new one.
void SirfChip::SwitchToBinary(uint32_t baud) {
  protocol_ = ChipProtocol::Binary;
  line_.SetBaud(baud);
  log_.Note("protocol SiRF binary at " + std::to_string(baud) + " baud");
  BinaryBoot();
}

void SirfChip::SwitchToNmea(uint32_t baud) {
  protocol_ = ChipProtocol::Nmea;
  line_.SetBaud(baud);
  log_.Note("protocol NMEA at " + std::to_string(baud) + " baud");
}

// Must be called once per simulated second, since second_ is both the time given to Solve and the
// phase of the periods. At second 0 every enabled message is due; message 13, with period 5,
// follows at 5 and 10.
void SirfChip::Epoch() {
  EpochSolution s = Solve();
  const auto& sc = sky_.Scenario();
  auto due = [this](int period) { return period > 0 && second_ % period == 0; };
  if (protocol_ == ChipProtocol::Binary) {
    // Order of a chip's second: measurement and tracking first, then the solution.
    if (due(MessagePeriod(28)))
      for (size_t c = 0; c < s.visible.size(); ++c)
        if (s.visible[c].snr > 0) SendMessage(NavigationLibraryMeasurement(s, c));
    if (due(MessagePeriod(4))) SendMessage(MeasuredTracker(s, settings_.trackingMaskTenths));
    if (due(MessagePeriod(2))) SendMessage(MeasuredNavigation(s, sc));
    if (due(MessagePeriod(41))) SendMessage(GeodeticNavigation(s, sc));
    if (due(MessagePeriod(30)))
      for (int prn : s.used) SendMessage(NavigationLibrarySvState(s, prn));
    if (due(MessagePeriod(29)))
      for (int prn : s.used) SendMessage(NavigationLibraryDgps(prn));
    if (due(MessagePeriod(31))) SendMessage(NavigationLibraryInitialization(s));
    if (due(MessagePeriod(7))) SendMessage(ClockStatus(s));
    if (due(MessagePeriod(9))) SendMessage(CpuThroughput());
    if (due(MessagePeriod(13))) SendMessage(VisibleList(s));
    if (due(MessagePeriod(27))) SendMessage(DgpsStatus(settings_));
  } else {
    if (due(nmeaPeriods_["GGA"])) SendSentence(Gga(s, sc));
    if (due(nmeaPeriods_["GLL"])) SendSentence(Gll(s, sc));
    if (due(nmeaPeriods_["GSA"])) SendSentence(Gsa(s));
    if (due(nmeaPeriods_["GSV"]))
      for (const auto& line : Gsv(s)) SendSentence(line);
    if (due(nmeaPeriods_["RMC"])) SendSentence(Rmc(s, sc));
    if (due(nmeaPeriods_["VTG"])) SendSentence(Vtg(s));
  }
  // Counts in both protocols, so a switch does not shift the time. Polls after this line are
  // solved for the new second.
  ++second_;
}

}  // namespace sim::sirf
