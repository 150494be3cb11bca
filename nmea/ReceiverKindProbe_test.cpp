/*
 * Checks the judge on byte strings built in memory, then the probe on live lines. The probe hears
 * a recorded log played at 19200 baud and a silent pseudo-terminal, which together cover a found
 * kind, a remembered rate and a search that finds nothing.
 */
#include "nmea/ReceiverKindProbe.h"

#include <gtest/gtest.h>

#include <chrono>

#include "nmea/NmeaLinePlayer.h"
#include "receiver/ReceiverTestSupport.h"
#include "sirf/SirfFrame.h"
#include "tests/data/TestData.h"

namespace nmea {
namespace {

using namespace std::chrono_literals;
using receiver::fixtures::WithChecksum;
using Verdict = KindJudge::Verdict;
using testing::NmeaLinePlayer;

std::string SirfFrame() {
  const uint8_t payload[] = {0x0B, 0x80};  // an acknowledgement
  const std::vector<uint8_t> frame = sirf::BuildFrame(payload);
  return std::string(frame.begin(), frame.end());
}

TEST(KindJudge, TellsTheKindFromWhatArrives) {
  const std::string gga = WithChecksum("$GPGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
  const std::string gga2 = WithChecksum("$GPGGA,120001.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
  const std::string vec = WithChecksum("$PQVRR,VEC,1,8,0.5,12.5,-3.25,0.75,0,0,0,0,0,0,1");
  const std::string rmc = WithChecksum("$GNRMC,120000.00,A,4807.038,N,01131.000,E,0.0,0.0,030127,,,A");
  std::string noise;
  // 37 is odd, so the low seven bits run through all 128 values, each with the high bit set. A0 is
  // followed by C5, never A2, so no SiRF frame starts and the binary count can reach its limit of
  // 48.
  for (int i = 0; i < 700; ++i) noise += char(0x80 | (i * 37 & 0x7F));
  struct Case {
    std::string bytes;
    Verdict expected;
  } cases[] = {
      {gga + vec, Verdict::kBoard},
      {"\xA0" + SirfFrame().substr(1) + "x" + SirfFrame(), Verdict::kSirf},
      {rmc, Verdict::kNmea},  // a sentence the board never sends
      {WithChecksum("$BDGSV,1,1,01,214,40,120,38"), Verdict::kNmea},
      {gga + gga2, Verdict::kNmea},  // a second epoch without a marker
      {gga, Verdict::kUndecided},    // could still be the board
      {noise, Verdict::kWrongRate},
      {gga.substr(0, gga.size() - 4) + "00\r\n", Verdict::kUndecided},  // wrong checksum
  };
  // A verdict stays once reached, so each case needs its own judge. The last case overwrites the
  // two checksum digits, so its sentence must not count.
  for (const Case& c : cases) {
    KindJudge judge;
    EXPECT_EQ(judge.Feed(c.bytes), c.expected) << c.bytes;
  }
  // One counted sentence is enough for TimeUp to choose plain NMEA; with none it stays undecided.
  KindJudge one;
  one.Feed(gga);
  EXPECT_EQ(one.TimeUp(), Verdict::kNmea);  // a board would have marked its epoch by now
  KindJudge nothing;
  EXPECT_EQ(nothing.TimeUp(), Verdict::kUndecided);
}

TEST(ProbeReceiverKind, FindsAPlainReceiverAtItsRateWithoutSendingAnything) {
  NmeaLinePlayer player(testdata::Read("gpsd/bu353-glonass.log"), 19200, 200ms);
  const ProbeResult found = ProbeReceiverKind(player.SlaveName(), 0);
  EXPECT_EQ(found.kind, ReceiverKind::kNmea);
  EXPECT_EQ(found.rate, 19200u);
  // 19200 is fifth in kProbeRates, so four rates fail first. Given as the first rate below, it is
  // the only one tried.
  EXPECT_EQ(found.ratesTried, (std::vector<uint32_t>{57600, 115200, 9600, 4800, 19200}));
  const ProbeResult remembered = ProbeReceiverKind(player.SlaveName(), 19200);
  EXPECT_EQ(remembered.ratesTried, std::vector<uint32_t>{19200});

  platform::PseudoTerminal silent;
  std::string error;
  ASSERT_TRUE(silent.Open(&error));
  const ProbeResult none =
      ProbeReceiverKind(std::wstring(silent.SlavePath().begin(), silent.SlavePath().end()), 0, 50);
  // Six rates at 50 ms each pass without a byte.
  EXPECT_EQ(none.kind, ReceiverKind::kAuto);
  EXPECT_EQ(none.ratesTried.size(), 6u);
  EXPECT_EQ(RatesText(none.ratesTried), "57600, 115200, 9600, 4800, 19200, 38400");
}

}  // namespace
}  // namespace nmea
