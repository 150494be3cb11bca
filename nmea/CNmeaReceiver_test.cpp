#include "nmea/CNmeaReceiver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "nmea/NmeaLinePlayer.h"
#include "platform/DeviceFileSystem.h"
#include "platform/TestFolder.h"
#include "receiver/ReceiverCodes.h"
#include "receiver/SatelliteNumbering.h"
#include "tests/data/TestData.h"

namespace {

using namespace std::chrono_literals;
using nmea::testing::NmeaLinePlayer;

// Waits (bounded) until the receiver has published what `done` looks for.
template <class Done>
bool WaitFor(Done done, std::chrono::milliseconds limit = 5s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return done();
}

// A recorded multi-constellation stream at 38400 baud: the receiver is found at that
// rate and shows every system's satellites, without a byte sent to it.
TEST(CNmeaReceiver, OpensARecordedReceiverAtItsRateAndShowsItsSatellites) {
  NmeaLinePlayer player(testdata::Read("gpsd/skytraq-dgps.log"), 38400, 200ms);
  CNmeaReceiver rx;
  ASSERT_EQ(rx.Open(player.SlaveName().c_str()), 1);
  EXPECT_EQ(rx.RatesTried(), (std::vector<uint32_t>{4800, 9600, 38400}));
  EXPECT_EQ(rx.LineRate(), 38400u);
  EXPECT_EQ(rx.IsReaderRunning(), 1);
  SatelliteTable sats{};
  int count = 0;
  ASSERT_TRUE(WaitFor([&] { return (count = rx.GetSatellites(&sats)) > 0; }));
  bool beidou = false, gps = false;
  for (int i = 0; i < count; ++i) {
    const auto id = receiver::nmea::SatelliteOfInterfaceId(sats[size_t(i)].id);
    beidou |= id.system == receiver::nmea::GnssSystem::kBeidou;
    gps |= id.system == receiver::nmea::GnssSystem::kGps;
  }
  EXPECT_TRUE(gps);
  EXPECT_TRUE(beidou);
  PositionRecord p;
  ASSERT_TRUE(WaitFor([&] { return rx.GetPosition(&p) && p.fixMode == receiver::kFixDifferential; }));
  EXPECT_NEAR(p.latitude, 44.0688, 1e-3);
  receiver::ReceiverDescription d;
  ASSERT_TRUE(
      WaitFor([&] { return rx.QueryDescription(&d) && d.sentences.find(L"GST") != std::wstring::npos; }));
  EXPECT_EQ(d.kind, L"NMEA 0183 receiver");
  EXPECT_EQ(d.lineRate, 38400u);
  EXPECT_NE(d.talkers.find(L"BD"), std::wstring::npos);
  EXPECT_EQ(rx.Capabilities() & receiver::kCapabilityBoardProtocol, 0u);
  EXPECT_EQ(rx.QueryStationId(nullptr), 0);  // a board operation: refused
  rx.Close();
  EXPECT_EQ(rx.IsReaderRunning(), 0);
}

TEST(CNmeaReceiver, TriesTheRememberedRateFirstAndFailsOnASilentLine) {
  NmeaLinePlayer player(testdata::Read("gpsd/bu353-glonass.log"), 115200, 200ms);
  CNmeaReceiver rx;
  rx.SetFirstRate(115200);
  ASSERT_EQ(rx.Open(player.SlaveName().c_str()), 1);
  EXPECT_EQ(rx.RatesTried(), std::vector<uint32_t>{115200});
  rx.Close();

  platform::PseudoTerminal silent;
  std::string error;
  ASSERT_TRUE(silent.Open(&error)) << error;
  CNmeaReceiver none;
  none.SetTimings({.listenMs = 100, .positionWaitMs = 100});
  EXPECT_EQ(none.Open(std::wstring(silent.SlavePath().begin(), silent.SlavePath().end()).c_str()), 0);
  EXPECT_EQ(none.RatesTried().size(), 6u);
}

// After the kind probe heard the receiver, Open does not wait for its next burst (up to
// a whole cycle): it starts at the rate heard at once. Only that once: a reopen listens.
TEST(CNmeaReceiver, OpensAtOnceAtTheRateTheProbeJustHeard) {
  NmeaLinePlayer quiet("", 9600, 200ms);  // between two bursts: nothing comes during the test
  CNmeaReceiver rx;
  rx.SetTimings({.listenMs = 100, .positionWaitMs = 100});
  rx.SetRateJustHeard(9600);
  ASSERT_EQ(rx.Open(quiet.SlaveName().c_str()), 1);
  EXPECT_EQ(rx.RatesTried(), std::vector<uint32_t>{9600});
  EXPECT_EQ(rx.LineRate(), 9600u);
  EXPECT_EQ(rx.IsReaderRunning(), 1);
  rx.Close();
  EXPECT_EQ(rx.Open(quiet.SlaveName().c_str()), 0);
  EXPECT_EQ(rx.RatesTried().front(), 9600u);  // still tried first
  EXPECT_EQ(rx.RatesTried().size(), 6u);
}

// The troubleshooting page's recording: the raw line, byte for byte, into a file on the
// device's internal memory, and the state the page checks.
TEST(CNmeaReceiver, RecordsTheRawLineForTroubleshooting) {
  platform::TestFolder root;
  platform::SetDeviceRoot(root.Path());
  NmeaLinePlayer player(testdata::Read("gpsd/bu353-glonass.log"), 4800, 200ms);
  CNmeaReceiver rx;
  ASSERT_EQ(rx.Open(player.SlaveName().c_str()), 1);
  EXPECT_NE(rx.Capabilities() & receiver::kCapabilityLineRecording, 0u);
  ASSERT_EQ(rx.SetRawDataStorage(0), 1);
  ASSERT_EQ(rx.SetDebugRecording(true), 1);
  DebugRecordingRecord state;
  ASSERT_EQ(rx.QueryDebugRecordingState(&state), 1);
  EXPECT_EQ(state.on, 1);
  EXPECT_EQ(state.flagR, 1);
  ASSERT_TRUE(WaitFor([&] { return rx.ReaderState().Recorder().BytesWritten() > 600; }));
  rx.SetDebugRecording(false);
  ASSERT_EQ(rx.QueryDebugRecordingState(&state), 1);
  EXPECT_EQ(state.on, 0);
  const auto file = platform::ToHostPath(rx.ReaderState().Recorder().DevicePath());
  ASSERT_TRUE(file);
  EXPECT_EQ(file->parent_path().filename(), "GNSS Line");
  std::ifstream in(*file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("$GNRMC,"), std::string::npos);
  EXPECT_NE(text.str().find("\r\n"), std::string::npos);
  rx.Close();
  platform::SetDeviceRoot({});
}

}  // namespace
