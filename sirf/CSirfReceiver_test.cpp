/*
 * Runs CSirfReceiver against a simulated chip behind its serial port and checks both sides of each
 * exchange: what the receiver returns, and which payloads, sentences and baud rates reached the
 * chip. A test builds a receiver that owns the fake port, usually opens it, then clears the chip's
 * record so that the traffic of Open does not mix with that of the call under test. The receiver's
 * real reader thread runs throughout, so answers and fixes arrive asynchronously and the shortened
 * time-outs bound the waits.
 */
#include "sirf/CSirfReceiver.h"

#include <gtest/gtest.h>

#include <chrono>

#include "sirf/SirfCommands.h"
#include "sirf/SirfTestChipPort.h"

namespace {

using sirf::test::ChipPort;
using Payload = std::vector<uint8_t>;

// The 150 and 30 ms set here reappear as text in the wait lines that the first Open test expects,
// so the two must change together. closeAnswerWaitMs is left at its default of 1000.
SirfTimings FastTimings() {
  SirfTimings t;
  t.settleAfterStartMs = 2;
  t.detectionWaitMs = 150;
  t.switchPauseMs = 30;
  t.answerWaitMs = 300;
  t.navigationParametersWaitMs = 300;
  t.positionWaitMs = 500;
  t.recordingCloseWaitMs = 500;
  return t;
}

// The receiver owns the port; chip only borrows it and is valid just as long as receiver lives.
struct Rig {
  ChipPort* chip;
  std::unique_ptr<CSirfReceiver> receiver;
};

Rig MakeRig(ChipPort::Mode mode, uint32_t baud) {
  auto port = std::make_unique<ChipPort>(mode, baud);
  // The pointer has to be taken before the move, which leaves port empty.
  ChipPort* chip = port.get();
  auto receiver = std::make_unique<CSirfReceiver>(std::move(port));
  receiver->SetTimings(FastTimings());
  return {chip, std::move(receiver)};
}

// What Open sends after the switch: Initialize Data Source, ten Set Message Rate off,
// Static Navigation off.
std::vector<Payload> ConfigurationPayloads() {
  std::vector<Payload> out{sirf::InitializeDataSourcePayload()};
  // Payload lists are compared element by element, so the order of kMessagesSwitchedOff is part of
  // what the tests check.
  for (uint8_t m : sirf::kMessagesSwitchedOff) out.push_back(sirf::SetMessageRateOffPayload(m));
  out.push_back(sirf::StaticNavigationPayload());
  return out;
}

// The waits a front-end is told of, as "name limit answered" lines.
class RecordingObserver : public receiver::WaitObserver {
 public:
  // One pending string is enough because Open's waits do not nest: ObservedWait reports the start,
  // waits, and reports the end before the next wait begins.
  void OnWaitStarted(std::string_view operation, uint32_t limitMs) override {
    started_ = std::string(operation) + " " + std::to_string(limitMs);
  }
  void OnWaitEnded(std::string_view, bool answered) override {
    waits.push_back(started_ + (answered ? " answered" : " timed out"));
  }
  std::vector<std::string> waits;

 private:
  std::string started_;
};

TEST(CSirfReceiver, OpenFindsTheChipAndSwitchesItToBinaryAt57600) {
  struct Case {
    const char* name;
    ChipPort::Mode mode;
    uint32_t baud;
    bool switchToNmeaFirst;
  } cases[] = {
      {"NMEA at 9600, the first rate", ChipPort::Mode::Nmea, 9600, false},
      {"NMEA at 4800, the sixth rate", ChipPort::Mode::Nmea, 4800, false},
      {"binary at 57600", ChipPort::Mode::Binary, 57600, true},
      {"binary at 19200", ChipPort::Mode::Binary, 19200, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig = MakeRig(c.mode, c.baud);
    RecordingObserver observer;
    rig.receiver->SetWaitObserver(&observer);
    rig.chip->lineNoiseAtWrongRate = true;  // start bytes at a wrong rate do not count
    ASSERT_EQ(rig.receiver->Open(L"COM1:"), 1);
    // Each rate listened to is a named wait, the chip's the one answered; then, from
    // binary, the pause for the chip's switch to NMEA, which its first sentence ends.
    // After "$PSRF100" no pause: the answer to Initialize Data Source tells.
    std::vector<std::string> expectedWaits;
    // A new receiver has no remembered rate, so the search follows kSearchRates unrotated. For a
    // chip at 19200 the lines are "SirfRateSearch 9600 150 timed out" and "SirfRateSearch 19200
    // 150 answered"; a chip at 4800 costs five time-outs first.
    for (uint32_t rate : CSirfReceiver::kSearchRates) {
      expectedWaits.push_back("SirfRateSearch " + std::to_string(rate) + " 150" +
                              (rate == c.baud ? " answered" : " timed out"));
      if (rate == c.baud) break;
    }
    if (c.switchToNmeaFirst) expectedWaits.push_back("SirfSwitch 30 answered");
    EXPECT_EQ(observer.waits, expectedWaits);
    EXPECT_EQ(rig.receiver->DetectedRate(), c.baud);
    EXPECT_EQ(rig.chip->ChipMode(), ChipPort::Mode::Binary);
    EXPECT_EQ(rig.chip->ChipBaud(), 57600u);
    EXPECT_TRUE(rig.receiver->IsReaderRunning());
    // Exactly one sentence is expected from a binary chip too, since Open first puts it into NMEA
    // and then takes the same path. The 37 is the hexadecimal exclusive-or of the characters
    // between "$" and "*".
    EXPECT_EQ(rig.chip->Sentences(), std::vector<std::string>{"$PSRF100,0,57600,8,1,0*37\r\n"});
    std::vector<Payload> expected;
    // The switch to NMEA names the rate just detected, so the chip changes protocol without
    // changing speed and "$PSRF100" can follow at that same rate.
    if (c.switchToNmeaFirst) expected.push_back(sirf::SwitchToNmeaPayload(static_cast<uint16_t>(c.baud)));
    for (auto& p : ConfigurationPayloads()) expected.push_back(p);
    EXPECT_EQ(rig.chip->Payloads(), expected);
    // Rates tried up to the chip's, then 57600.
    auto rates = rig.chip->RatesSet();
    ASSERT_FALSE(rates.empty());
    EXPECT_EQ(rates.back(), 57600u);
    // The last search rate is the one that found the chip, and Open sets the port once more after
    // it. A chip found at 57600 therefore leaves 57600 twice at the end.
    EXPECT_EQ(rates[rates.size() - 2], c.baud);
  }
}

// The search starts at 9600 while frames sent at 38400 are already waiting. FindChip purges after
// setting each rate; without that purge the old frames could be detected as a chip at 9600.
TEST(CSirfReceiver, BytesFromThePortsOldRateDoNotPassForTheChip) {
  Rig rig = MakeRig(ChipPort::Mode::Binary, 38400);
  rig.chip->driverRate = 38400;  // frames arrive at the driver's rate until the search sets one
  ASSERT_EQ(rig.receiver->Open(L"COM1:"), 1);
  EXPECT_EQ(rig.receiver->DetectedRate(), 38400u);
  EXPECT_EQ(rig.chip->Payloads().front(), sirf::SwitchToNmeaPayload(38400));
}

TEST(CSirfReceiver, OpenGivesUpAfterThreeAttempts) {
  Rig rig = MakeRig(ChipPort::Mode::Nmea, 1200);  // a rate never tried
  rig.chip->lineNoiseAtWrongRate = true;
  EXPECT_EQ(rig.receiver->Open(L"COM1:"), 0);
  EXPECT_FALSE(rig.chip->IsOpen());
  EXPECT_FALSE(rig.receiver->IsReaderRunning());
  // The count also shows that a failed search ends Open before it sets the binary rate, which
  // would make a nineteenth entry.
  EXPECT_EQ(rig.chip->RatesSet().size(), 18u);  // six rates, three times
}

// A port that does not open ends the search at once, with no further attempts and before a rate is
// set.
TEST(CSirfReceiver, OpenFailsWhenThePortDoesNotOpen) {
  Rig rig = MakeRig(ChipPort::Mode::Nmea, 9600);
  rig.chip->openFails = true;
  EXPECT_EQ(rig.receiver->Open(L"COM1:"), 0);
  EXPECT_TRUE(rig.chip->RatesSet().empty());
}

TEST(CSirfReceiver, OpenFailsWhenInitializeDataSourceIsNeverAcknowledged) {
  Rig rig = MakeRig(ChipPort::Mode::Nmea, 9600);
  rig.chip->nak.insert(128);
  EXPECT_EQ(rig.receiver->Open(L"COM1:"), 0);
  // Three copies and nothing else: Configure stops before the message-rate commands, and Open
  // shuts the port directly instead of through Close, so no switch to NMEA is sent.
  EXPECT_EQ(rig.chip->Payloads(), std::vector<Payload>(3, sirf::InitializeDataSourcePayload()));
  EXPECT_FALSE(rig.receiver->IsReaderRunning());
  EXPECT_FALSE(rig.chip->IsOpen());
}

TEST(CSirfReceiver, CloseLeavesTheChipInNmeaAt9600) {
  Rig rig = MakeRig(ChipPort::Mode::Nmea, 4800);
  ASSERT_EQ(rig.receiver->Open(L"COM1:"), 1);
  rig.chip->ClearRecord();
  rig.receiver->Close();
  EXPECT_EQ(rig.chip->Payloads(), std::vector<Payload>{sirf::SwitchToNmeaPayload(9600)});
  EXPECT_EQ(rig.chip->ChipMode(), ChipPort::Mode::Nmea);
  EXPECT_EQ(rig.chip->ChipBaud(), 9600u);
  EXPECT_EQ(rig.chip->RatesSet().back(), 9600u);
  EXPECT_FALSE(rig.receiver->IsReaderRunning());
  EXPECT_FALSE(rig.chip->IsOpen());
  // The next Open finds it at 9600 on the first rate.
  ASSERT_EQ(rig.receiver->Open(L"COM1:"), 1);
  // The successful Open above left 57600 as the rate to try first, so this search listens there
  // before 9600. The check is on the rate found, not on how many were tried.
  EXPECT_EQ(rig.receiver->DetectedRate(), 9600u);
}

TEST(CSirfReceiver, CloseDoesNotHangOnAChipThatDoesNotAnswer) {
  Rig rig = MakeRig(ChipPort::Mode::Binary, 57600);
  ASSERT_EQ(rig.receiver->Open(L"COM1:"), 1);
  rig.chip->ignore = {129};
  SirfTimings t = FastTimings();
  // The general answer wait is made far longer than the limit checked below. If Close used it
  // instead of closeAnswerWaitMs, it would take 5000 ms and exceed the 2500 allowed.
  t.answerWaitMs = 5000;
  t.closeAnswerWaitMs = 200;
  rig.receiver->SetTimings(t);
  auto start = std::chrono::steady_clock::now();
  rig.receiver->Close();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  // The port still goes to 9600 without an answer, because Close ignores the result of the
  // command.
  EXPECT_EQ(rig.chip->RatesSet().back(), 9600u);
  EXPECT_FALSE(rig.chip->IsOpen());
}

TEST(CSirfReceiver, CommandsAndTheirAnswers) {
  Rig rig = MakeRig(ChipPort::Mode::Binary, 57600);
  ASSERT_EQ(rig.receiver->Open(L"COM1:"), 1);
  CSirfReceiver& r = *rig.receiver;
  struct Case {
    const char* name;
    std::function<int()> call;
    int result;
    std::vector<Payload> sent;
  } cases[] = {
      {"SetSbas(true)", [&] { return r.SetSbas(true); }, 1, {{0x85, 1, 0, 0, 0, 0, 0}, {0x8A, 0, 30}}},
      {"SetSbas(false)", [&] { return r.SetSbas(false); }, 1, {{0x85, 0, 0, 0, 0, 0, 0}, {0x8A, 2, 30}}},
      {"SetElevationMask(10)", [&] { return r.SetElevationMask(10); }, 1, {{0x8B, 0x00, 0x32, 0x00, 0x64}}},
      {"ResetReceiver", [&] { return r.ResetReceiver(); }, 1,
       [] {
         // A reset is followed by the whole start-up configuration, so 13 payloads are expected:
         // the reset, Initialize Data Source, ten messages off and Static Navigation.
         std::vector<Payload> v{sirf::ResetReceiverPayload()};
         for (auto& p : ConfigurationPayloads()) v.push_back(p);
         return v;
       }()},
      {"InitializeReceiver", [&] { return r.InitializeReceiver(7); }, 1,
       [] {
         std::vector<Payload> v{sirf::ResetReceiverPayload()};
         for (auto& p : ConfigurationPayloads()) v.push_back(p);
         return v;
       }()},
      // Operations that answer 1 and send nothing.
      {"SetRawDataInterval", [&] { return r.SetRawDataInterval(5); }, 1, {}},
      {"SetAntennaReduction", [&] { return r.SetAntennaReduction(0); }, 1, {}},
      {"SetGnssConfig(0)", [&] { return r.SetGnssConfig(0); }, 1, {}},
      {"SetGnssConfig(1)", [&] { return r.SetGnssConfig(1); }, 0, {}},
      {"GetOutputRate", [&] { return r.GetOutputRate(); }, 1, {}},
      // Board operations keep the base default and send nothing.
      {"SetGlonass", [&] { return r.SetGlonass(true); }, 0, {}},
      {"SetRtkMode", [&] { return r.SetRtkMode(1); }, 0, {}},
      {"IsBoardReceiver", [&] { return r.IsBoardReceiver(); }, 0, {}},
      {"SetOutputRate", [&] { return r.SetOutputRate(5); }, 0, {}},
  };
  // Clearing before each call makes its expected list complete, so an empty list proves that
  // nothing was sent.
  for (const auto& c : cases) {
    rig.chip->ClearRecord();
    EXPECT_EQ(c.call(), c.result) << c.name;
    EXPECT_EQ(rig.chip->Payloads(), c.sent) << c.name;
    EXPECT_TRUE(rig.chip->Sentences().empty()) << c.name;
  }
}

TEST(CSirfReceiver, QueriesReadTheNavigationParameters) {
  Rig rig = MakeRig(ChipPort::Mode::Binary, 57600);
  ASSERT_EQ(rig.receiver->Open(L"COM1:"), 1);
  CSirfReceiver& r = *rig.receiver;
  ASSERT_EQ(r.SetSbas(true), 1);
  ASSERT_EQ(r.SetElevationMask(12), 1);
  rig.chip->ClearRecord();
  bool on = false;
  EXPECT_EQ(r.QuerySbas(&on), 1);
  EXPECT_TRUE(on);
  int mask = 0;
  EXPECT_EQ(r.QueryElevationMask(&mask), 1);
  EXPECT_EQ(mask, 12);
  // Each query polls the chip anew; neither answer comes from a value kept from the other query or
  // from the setters.
  EXPECT_EQ(rig.chip->Payloads(), (std::vector<Payload>{{0x98, 0x00}, {0x98, 0x00}}));

  ASSERT_EQ(r.SetSbas(false), 1);
  on = true;
  EXPECT_EQ(r.QuerySbas(&on), 0);  // off also counts as failure
  EXPECT_FALSE(on);
  // The mask travels as tenths of a degree, here -20, so the sign has to survive both the command
  // and the read-back.
  ASSERT_EQ(r.SetElevationMask(-2), 1);
  EXPECT_EQ(r.QueryElevationMask(&mask), 1);
  EXPECT_EQ(mask, -2);
}

TEST(CSirfReceiver, RejectedOrUnansweredCommandsFail) {
  Rig rig = MakeRig(ChipPort::Mode::Binary, 57600);
  ASSERT_EQ(rig.receiver->Open(L"COM1:"), 1);
  CSirfReceiver& r = *rig.receiver;
  rig.chip->nak = {133, 139, 152};
  rig.chip->ignore = {172};
  rig.chip->ClearRecord();
  EXPECT_EQ(r.SetSbas(true), 0);
  EXPECT_EQ(rig.chip->Payloads().size(), 1u) << "DGPS Control is not sent after a rejected DGPS Source";
  EXPECT_EQ(r.SetElevationMask(5), 0);
  int mask = 99;
  EXPECT_EQ(r.QueryElevationMask(&mask), 0);
  // The output is written only after the parameters have been read, so a failed query leaves the
  // caller's value alone.
  EXPECT_EQ(mask, 99);
  bool on = true;
  // QuerySbas returns 0 both for a failure and for SBAS off. Only the untouched output tells them
  // apart: when off is really read, it becomes false.
  EXPECT_EQ(r.QuerySbas(&on), 0);
  EXPECT_TRUE(on);
  rig.chip->ClearRecord();
  // The chip stays silent here instead of rejecting, so the call fails when the answer wait runs
  // out, and no configuration follows.
  EXPECT_EQ(r.ResetReceiver(), 0);
  EXPECT_EQ(rig.chip->Payloads(), std::vector<Payload>{sirf::ResetReceiverPayload()});
  // This replaces the whole set, so DGPS Source is accepted again and SetSbas fails at its second
  // command.
  rig.chip->nak = {138};
  EXPECT_EQ(r.SetSbas(false), 0);

  r.Close();
  // Message 139 is no longer among the rejected ones, so this failure comes from the closed port.
  EXPECT_EQ(r.SetElevationMask(5), 0) << "closed port";
}

TEST(CSirfReceiver, PositionAndSatellitesFromTheChip) {
  Rig rig = MakeRig(ChipPort::Mode::Nmea, 9600);
  // Marks PRN 2 alone as used in the fix, which gives its record below a last field of 1 and that
  // of PRN 5 a 0.
  rig.chip->geodetic.mask = 1u << 1;  // PRN 2
  rig.chip->geodetic.navType = 0x84;
  ASSERT_EQ(rig.receiver->Open(L"COM1:"), 1);
  CSirfReceiver& r = *rig.receiver;
  r.SetAntennaHeight(2.0, 0);
  // May be answered by a fix that was decoded before the antenna height was stored, so a second
  // wait is needed before the height is checked.
  ASSERT_EQ(r.WaitForPositionUpdate(), 1);
  ASSERT_EQ(r.WaitForPositionUpdate(), 1);  // one decoded after the antenna height was set
  PositionRecord p;
  ASSERT_EQ(r.GetPosition(&p), 1);
  EXPECT_DOUBLE_EQ(p.latitude, 46.5000123);
  EXPECT_DOUBLE_EQ(p.ellipsoidHeight, 520.12 - 2.0);
  EXPECT_EQ(p.fixMode, 2);
  SatelliteTable sats;
  ASSERT_EQ(r.GetSatellites(&sats), 2);
  EXPECT_EQ(sats[0], (SatelliteRecord{2, 45, 150, 45, 1}));
  EXPECT_EQ(sats[1], (SatelliteRecord{5, 30, 30, 40, 0}));
  double height = 0;
  int mode = 0;
  EXPECT_EQ(r.QueryAntennaHeight(&height, &mode), 1);
  EXPECT_EQ(height, 2.0);
  // The mode passed to SetAntennaHeight was 0; it is ignored, and the query reports 1 regardless.
  EXPECT_EQ(mode, 1);

  sirf::test::Geodetic noSatellites = rig.chip->geodetic;
  noSatellites.used = 0;
  rig.chip->SetGeodetic(noSatellites);
  // Frames queued before the change may still bring a fix or two; once the chip sends only
  // fixes without satellites, the waits time out. A reader that took those as fixes would
  // keep answering 1 every 20 ms.
  int fixes = 0;
  while (fixes < 10 && r.WaitForPositionUpdate() == 1) ++fixes;
  // The loop ends early only when a wait runs its full 500 ms without a fix; reaching ten means
  // fixes kept coming.
  EXPECT_LT(fixes, 10) << "no satellites in the fix: no new fix";
}

TEST(CSirfReceiver, ReaderEndsWhenThePortFails) {
  Rig rig = MakeRig(ChipPort::Mode::Binary, 57600);
  ASSERT_EQ(rig.receiver->Open(L"COM1:"), 1);
  // Closes the port behind the receiver's back, so no stop request is made and the reader has to
  // end by itself. The loop below allows it about a second.
  rig.chip->Close();  // the device went away: reads fail
  for (int i = 0; i < 100 && rig.receiver->IsReaderRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(rig.receiver->IsReaderRunning());
}

TEST(CSirfReceiver, BeforeAnyFixTheRecordsAreEmpty) {
  Rig rig = MakeRig(ChipPort::Mode::Nmea, 9600);
  PositionRecord p;
  // A value other than the default shows that GetPosition overwrites the record even without a
  // fix. Its result of 1 does not mean that a position exists.
  p.latitude = 5;
  EXPECT_EQ(rig.receiver->GetPosition(&p), 1);
  EXPECT_EQ(p, PositionRecord{});
  SatelliteTable sats;
  EXPECT_EQ(rig.receiver->GetSatellites(&sats), 0);
  EXPECT_EQ(rig.receiver->WaitForPositionUpdate(), 0);
}

}  // namespace
