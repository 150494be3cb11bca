/*
 * Runs the chip without a serial port or a clock: the tests hand it frames and sentences, call
 * Epoch themselves and read what RecordingLine collected. The line passes the output through an
 * InputScanner, so payloads holds only frames that the scanner accepts. Most expected numbers
 * follow from the fixed position, time and satellites in Scenario, and changing those changes the
 * expectations in several tests. Since a command can be followed by boot output, some tests clear
 * the payloads before the epoch they want to look at.
 */
#include "sim/sirf/SirfChip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sim/common/Nmea.h"
#include "sim/sirf/ChipNmea.h"

namespace sim::sirf {
namespace {

// Collects what the chip sends, frame by frame, and the rate changes.
class RecordingLine : public ChipLine {
 public:
  void Send(const std::string& bytes) override {
    scanner.Feed(bytes);
    raw += bytes;
  }
  // Noise is only counted and never reaches the scanner, so it cannot disturb the recorded frames.
  void SendNoise(size_t count) override { noise += count; }
  void SetBaud(uint32_t baud) override {
    bauds.push_back(baud);
    // Keeps how many frames were out when the rate changed, which is how a test can tell that the
    // answer came first.
    baudChangedAfter.push_back(payloads.size());
  }
  // Nothing runs by itself: a delayed answer waits here until the test calls it.
  void After(uint32_t ms, std::function<void()> action) override {
    delayed.emplace_back(ms, std::move(action));
  }

  std::vector<Bytes> Messages(int id) const {
    std::vector<Bytes> out;
    for (const auto& p : payloads)
      if (p[0] == id) out.push_back(p);
    return out;
  }

  std::vector<Bytes> payloads;
  std::vector<std::string> sentences;
  std::vector<std::string> bad;
  std::string raw;
  size_t noise = 0;
  std::vector<uint32_t> bauds;
  std::vector<size_t> baudChangedAfter;
  std::vector<std::pair<uint32_t, std::function<void()>>> delayed;
  // The callbacks hold this, so a line must not be copied or moved once it is built.
  InputScanner scanner{{[this](const Bytes& p) { payloads.push_back(p); },
                        [this](const std::string& s) { sentences.push_back(s); },
                        [this](const std::string& why) { bad.push_back(why); }}};
};

// With the default mask of 7.5 degrees, PRNs 3, 7, 11, 19 and 28 make the fix. PRN 133 is an SBAS
// satellite and is tracked but not used, and PRN 30 has no signal. The height above sea level is
// 42.5 - 22.0 = 20.5 metres.
ChipScenario Scenario() {
  ChipScenario s;
  s.trajectory = Trajectory::Fixed({-33.8568, 151.2153, 42.5});
  s.geoidSeparation = 22.0;
  s.satellites = {{3, 60.0, 45.0, 44},  {7, 30.0, 150.0, 40},  {11, 45.0, 270.0, 38}, {19, 20.0, 330.0, 35},
                  {28, 10.0, 90.0, 30}, {133, 40.0, 20.0, 36}, {30, 5.0, 200.0, 0}};
  s.startUnixSeconds = 1700000000;  // 2023-11-14 22:13:20 UTC
  return s;
}

Bytes Input(std::initializer_list<uint8_t> payload) { return Bytes(payload); }

struct Chip {
  explicit Chip(ChipProtocol protocol = ChipProtocol::Binary, ChipFaults faults = {})
      : chip(Scenario(), protocol, std::move(faults), line, log) {}
  void Send(const Bytes& payload) { chip.Receive(Frame(payload)); }
  // The line and the log stand before the chip because members are built in this order and
  // destroyed in reverse, and the chip keeps references to both.
  RecordingLine line;
  TrafficLog log;
  SirfChip chip;
};

TEST(SirfChip, GeodeticNavigationCarriesTheScenario) {
  Chip c;
  c.chip.Epoch();
  auto m = c.line.Messages(41);
  ASSERT_EQ(m.size(), 1u);
  const Bytes& p = m[0];
  ASSERT_EQ(p.size(), 91u);
  EXPECT_EQ(GetU16(p, 1), 0u) << "navigation valid";
  EXPECT_EQ(GetU16(p, 5), 2288u) << "GPS week";
  // Seconds since the GPS epoch plus 18 leap seconds, within the week: 1384035218 % 604800 =
  // 252818, sent as 252818000 ms.
  EXPECT_EQ(GetU32(p, 7), (1700000000u - 315964800u + 18u) % 604800u * 1000u);
  EXPECT_EQ(GetU16(p, 11), 2023u);
  EXPECT_EQ(p[13], 11);
  EXPECT_EQ(p[14], 14);
  EXPECT_EQ(p[15], 22);
  EXPECT_EQ(p[16], 13);
  EXPECT_EQ(GetU16(p, 17), 20000u);
  // The bit number is the PRN minus one, so PRN 3 is bit 2 and PRN 28 is bit 27.
  EXPECT_EQ(GetU32(p, 19), (1u << 2) | (1u << 6) | (1u << 10) | (1u << 18) | (1u << 27));
  // Angles are in units of 1e-7 degree, south negative: -33.8568 becomes -338568000.
  EXPECT_EQ(static_cast<int32_t>(GetU32(p, 23)), -338568000);
  EXPECT_EQ(static_cast<int32_t>(GetU32(p, 27)), 1512153000);
  // Heights are in centimetres, first above the ellipsoid (42.5 m), then above sea level (20.5 m).
  EXPECT_EQ(static_cast<int32_t>(GetU32(p, 31)), 4250);
  EXPECT_EQ(static_cast<int32_t>(GetU32(p, 35)), 2050);
  EXPECT_EQ(p[88], 5) << "GPS satellites above the mask with a signal";
  EXPECT_GT(p[89], 0) << "HDOP";
  EXPECT_GT(GetU32(p, 50), 0u) << "horizontal error";
}

TEST(SirfChip, TrackerDataQuantisesAngles) {
  Chip c;
  c.chip.Epoch();
  auto m = c.line.Messages(4);
  ASSERT_EQ(m.size(), 1u);
  const Bytes& p = m[0];
  // The size is fixed: 8 bytes of head and 12 channels of 15 bytes, 188 in all, although the
  // scenario has 7 satellites.
  ASSERT_EQ(p.size(), 8u + 12 * 15);
  EXPECT_EQ(p[7], 12);
  // Channel 1: PRN 7, azimuth 150 / 1.5 = 100, elevation 30 x 2 = 60, C/N0 40 ten times.
  const uint8_t* ch = &p[8 + 15];
  EXPECT_EQ(ch[0], 7);
  EXPECT_EQ(ch[1], 100);
  EXPECT_EQ(ch[2], 60);
  for (int k = 5; k < 15; ++k) EXPECT_EQ(ch[k], 40);
  // The untracked satellite has no signal; channels past the sky are empty.
  EXPECT_EQ(p[8 + 6 * 15], 30);
  // The last of the ten signal values in the channel of PRN 30, the seventh satellite.
  EXPECT_EQ(p[8 + 6 * 15 + 14], 0);
  EXPECT_EQ(p[8 + 7 * 15], 0);
}

TEST(SirfChip, AnswersEveryInputMessage) {
  struct Case {
    Bytes input;
    int answer;  // 11 or 12
  } cases[] = {
      {Input({0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0x10}), 11},
      {Input({0x85, 1, 0, 0, 0, 0, 0}), 11},
      {Input({0x8A, 2, 30}), 11},
      {Input({0x8B, 0, 0x32, 0, 0x64}), 11},
      {Input({0x8F, 0}), 11},
      {Input({0x93, 0, 0}), 11},
      {Input({0x98, 0}), 11},
      {Input({0xA6, 0, 2, 0, 0, 0, 0, 0}), 11},
      {Input({0x84, 0}), 11},
      {Input({0x8B, 0, 0x32}), 12},           // too short
      {Input({0x85, 9, 0, 0, 0, 0, 0}), 12},  // no such source
      {Input({0x86, 0, 0, 0, 0}), 12},        // not a message this chip takes
  };
  for (const auto& c : cases) {
    // A new chip for each case, so that no setting or output carries over from the one before.
    Chip chip;
    chip.Send(c.input);
    ASSERT_FALSE(chip.line.payloads.empty());
    // Looks at the first payload only, because polls and restarts send more after the
    // acknowledgment.
    EXPECT_EQ(chip.line.payloads[0], (Bytes{static_cast<uint8_t>(c.answer), c.input[0]})) << int(c.input[0]);
  }
}

TEST(SirfChip, NavigationParametersReportWhatWasSet) {
  Chip c;
  c.Send(Input({0x85, 1, 0, 0, 0, 0, 0}));
  c.Send(Input({0x8A, 0, 30}));
  // Tracking mask 0x32 = 50, or 5.0 degrees; navigation mask 0x6E = 110, or 11.0 degrees.
  c.Send(Input({0x8B, 0x00, 0x32, 0x00, 0x6E}));
  c.Send(Input({0x98, 0}));
  auto m = c.line.Messages(19);
  ASSERT_EQ(m.size(), 1u);
  ASSERT_EQ(m[0].size(), 65u);
  EXPECT_EQ(GetU16(m[0], 20), 110u);
  EXPECT_EQ(m[0][27], 1);
  EXPECT_EQ(m[0][28], 0);
  EXPECT_EQ(m[0][29], 30);
  EXPECT_EQ(c.chip.Settings().trackingMaskTenths, 0x32);
  // The navigation mask decides which satellites are used: 11 degrees leaves out PRN 28.
  c.line.payloads.clear();
  c.chip.Epoch();
  auto nav = c.line.Messages(41);
  ASSERT_EQ(nav.size(), 1u);
  // PRN 28 stands at 10 degrees, below the new mask, so four of the five satellites remain.
  EXPECT_EQ(nav[0][88], 4);
  EXPECT_EQ(nav[0][4] & 0x80, 0x80) << "SBAS corrections with SBAS on and 133 in view";
}

TEST(SirfChip, SwitchesToNmeaAfterAcknowledging) {
  Chip c;
  Bytes sw{0x81, 0x02};
  // Twelve bytes of 1 are the six pairs of rate and checksum. With the 2 bytes before them, 8
  // filler bytes and the rate 0x2580 = 9600, the payload has the 24 bytes that HandleInput
  // demands.
  sw.insert(sw.end(), 12, 0x01);
  for (int i = 0; i < 4; ++i) sw.insert(sw.end(), {0x00, 0x01});
  sw.insert(sw.end(), {0x25, 0x80});
  c.Send(sw);
  ASSERT_EQ(c.line.payloads.size(), 1u);
  EXPECT_EQ(c.line.payloads[0], (Bytes{11, 0x81}));
  EXPECT_EQ(c.line.bauds, std::vector<uint32_t>{9600});
  EXPECT_EQ(c.line.baudChangedAfter, std::vector<size_t>{1}) << "the rate changes after the answer";
  EXPECT_EQ(c.chip.Protocol(), ChipProtocol::Nmea);
  c.chip.Epoch();
  // The rates of 129: GGA, GLL, GSA, GSV, RMC and VTG once a second.
  std::vector<std::string> kinds;
  for (const auto& s : c.line.sentences) kinds.push_back(s.substr(3, 3));
  // GSV comes twice because a sentence holds four satellites and seven are visible. The order is
  // that of the calls in Epoch.
  EXPECT_EQ(kinds, (std::vector<std::string>{"GGA", "GLL", "GSA", "GSV", "GSV", "RMC", "VTG"}));
}

TEST(SirfChip, PsrfSwitchesToBinaryOnlyWithItsChecksum) {
  // A baud of 0 means that no rate change is expected. The two are separate because protocol 1
  // sets a rate without leaving NMEA. The sentence with 12345 has a correct checksum, so it is the
  // rate that gets it refused.
  struct Case {
    std::string sentence;
    bool switches;
    uint32_t baud;
  } cases[] = {
      {"$PSRF100,0,57600,8,1,0*37\r\n", true, 57600},
      {"$PSRF100,0,9600,8,1,0*0C\r\n", true, 9600},
      {"$PSRF100,0,57600,8,1,0*36\r\n", false, 0},
      {"$PSRF100,0,57600,8,1,0\r\n", false, 0},
      {"$PSRF100,0,12345,8,1,0*" + std::string(Format("%02X", NmeaChecksum("PSRF100,0,12345,8,1,0"))) +
           "\r\n",
       false, 0},
      {"$PSRF100,1,19200,8,1,0*" + std::string(Format("%02X", NmeaChecksum("PSRF100,1,19200,8,1,0"))) +
           "\r\n",
       false, 19200},
  };
  for (const auto& c : cases) {
    Chip chip(ChipProtocol::Nmea);
    chip.chip.Receive(c.sentence);
    EXPECT_EQ(chip.chip.Protocol() == ChipProtocol::Binary, c.switches) << c.sentence;
    EXPECT_EQ(chip.line.bauds, c.baud ? std::vector<uint32_t>{c.baud} : std::vector<uint32_t>{})
        << c.sentence;
  }
}

TEST(SirfChip, NmeaOutputAtItsRate) {
  Chip c(ChipProtocol::Nmea);
  c.chip.Epoch();
  std::vector<std::string> kinds;
  for (const auto& s : c.line.sentences) {
    std::string body;
    EXPECT_TRUE(CheckNmeaSentence(s, &body)) << s;
    kinds.push_back(s.substr(3, 3));
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"GGA", "GSA", "GSV", "GSV", "RMC"}));
  // Degrees and minutes are run together: 0.8568 x 60 = 51.4080 gives 3351.4080, and 0.2153 x 60 =
  // 12.9180 gives 15112.9180.
  EXPECT_EQ(c.line.sentences[0].substr(0, 45), "$GPGGA,221320.000,3351.4080,S,15112.9180,E,1,");
  EXPECT_TRUE(c.line.payloads.empty());
}

TEST(SirfChip, SetMessageRateTurnsMessagesOff) {
  Chip c;
  c.chip.Epoch();
  for (int id : {2, 7, 9, 27}) EXPECT_EQ(c.line.Messages(id).size(), 1u) << id;
  // The list includes numbers such as 50 and 255 that this chip never sends; turning those off
  // must not disturb the rest.
  for (int id : {2, 8, 9, 10, 27, 29, 30, 31, 50, 255})
    c.Send(Input({0xA6, 0, static_cast<uint8_t>(id), 0, 0, 0, 0, 0}));
  c.line.payloads.clear();
  c.chip.Epoch();
  for (int id : {2, 9, 27}) EXPECT_TRUE(c.line.Messages(id).empty()) << id;
  // Message 7 was sent before and is not in the list above, so it must go on along with 4 and 41.
  for (int id : {4, 7, 41}) EXPECT_EQ(c.line.Messages(id).size(), 1u) << id;
}

TEST(SirfChip, InitializeDataSourceWithRawTrackingAddsNavigationLibraryData) {
  Chip c;
  Bytes init(25, 0);
  init[0] = 0x80;
  init[23] = 12;
  init[24] = 0x10;
  c.Send(init);
  // Removes the acknowledgment and the boot messages that the command brought.
  c.line.payloads.clear();
  c.chip.Epoch();
  // Six of the seven satellites have a signal, PRN 133 among them. The fix uses GPS only, hence
  // the five below.
  EXPECT_EQ(c.line.Messages(28).size(), 6u) << "one per tracked channel";
  EXPECT_EQ(c.line.Messages(30).size(), 5u) << "one per satellite in the fix";
  c.line.payloads.clear();
  // PRN 0 asks for the whole fix.
  c.Send(Input({0x93, 0, 0}));
  EXPECT_EQ(c.line.Messages(15).size(), 5u) << "ephemeris of the satellites in the fix";
}

TEST(SirfChip, Faults) {
  {
    ChipFaults f;
    f.nak = {139};
    f.ignore = {152};
    Chip c(ChipProtocol::Binary, f);
    c.Send(Input({0x8B, 0, 0x32, 0, 0x64}));
    c.Send(Input({0x98, 0}));
    // One payload in total: the refusal of 139. The poll 152 is ignored, so neither an
    // acknowledgment nor message 19 appears.
    EXPECT_EQ(c.line.payloads, (std::vector<Bytes>{{12, 0x8B}}));
    EXPECT_EQ(c.chip.Settings().navigationMaskTenths, 75) << "a refused mask changes nothing";
  }
  {
    ChipFaults f;
    f.badChecksum = {41};
    Chip c(ChipProtocol::Binary, f);
    c.chip.Epoch();
    EXPECT_TRUE(c.line.Messages(41).empty());
    // The frame was sent, but the scanner reported it as bad instead of delivering it.
    EXPECT_EQ(c.line.bad.size(), 1u);
  }
  {
    ChipFaults f;
    f.delayMs = 250;
    Chip c(ChipProtocol::Binary, f);
    c.Send(Input({0x8F, 0}));
    EXPECT_TRUE(c.line.payloads.empty());
    ASSERT_EQ(c.line.delayed.size(), 1u);
    EXPECT_EQ(c.line.delayed[0].first, 250u);
    // Plays the part of the clock; only now may the acknowledgment appear.
    c.line.delayed[0].second();
    EXPECT_EQ(c.line.payloads, (std::vector<Bytes>{{11, 0x8F}}));
  }
  {
    ChipFaults f;
    f.cutAfter = 3;
    Chip c(ChipProtocol::Binary, f);
    c.chip.Epoch();
    c.chip.Epoch();
    // The first epoch alone has more than three messages due, so 4, 2 and 41 pass and the second
    // epoch adds nothing.
    EXPECT_EQ(c.line.payloads.size(), 3u);
  }
  {
    ChipFaults f;
    f.silent = true;
    Chip c(ChipProtocol::Binary, f);
    c.Send(Input({0x98, 0}));
    EXPECT_TRUE(c.line.payloads.empty());
  }
}

TEST(SirfChip, FaultOptionText) {
  ChipFaults f;
  std::string error;
  Fault fault;
  ASSERT_TRUE(ParseFault("nak=139", kChipFaults, &fault, &error)) << error;
  ASSERT_TRUE(ApplyFault(fault, &f, &error)) << error;
  EXPECT_EQ(f.nak, std::set<int>{139});
  // ParseFault accepts 300 because it checks the form of the option; the range of message numbers
  // is checked in ApplyFault.
  ASSERT_TRUE(ParseFault("nak=300", kChipFaults, &fault, &error));
  EXPECT_FALSE(ApplyFault(fault, &f, &error));
  EXPECT_FALSE(ParseFault("late=139:5", kChipFaults, &fault, &error));
}

TEST(SirfChip, SatelliteOption) {
  std::vector<SkySatellite> sats;
  std::string error;
  ASSERT_TRUE(ParseSatellites("3:60:45:44,133:40:20.5:36", &sats, &error)) << error;
  ASSERT_EQ(sats.size(), 2u);
  EXPECT_EQ(sats[1].prn, 133);
  EXPECT_EQ(sats[1].azimuth, 20.5);
  // Among these are a missing signal field, an elevation above 90, a PRN that is not a number, and
  // azimuth 360, which lies just outside the range.
  for (const char* bad : {"", "3:60:45", "3:91:45:44", "x:1:2:3", "3:60:360:44"})
    EXPECT_FALSE(ParseSatellites(bad, &sats, &error)) << bad;
}

}  // namespace
}  // namespace sim::sirf
