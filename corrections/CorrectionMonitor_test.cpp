// The monitor's model fed as a link feeds it, on a clock of the test's own: counts, rates
// and last seen per type, the station and its baseline, age, volume and bad frames, what a
// new connection starts anew, the hints it gives, and that it may be read while it is fed.
#include "corrections/CorrectionMonitor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "corrections/Rtcm3TestFrames.h"

namespace corrections {
namespace {

using namespace std::chrono_literals;
using Clock = CorrectionFeed::Clock;
using testing::Frame;
using testing::MsmPayload;
using testing::StationPayload;

Rtcm3Frame FrameOf(const std::string& payload) { return Rtcm3Frame(Frame(payload)); }

const GeodeticPosition kRover{52.0, 13.0, 100};
const GeodeticPosition kNearStation{52.1, 13.0, 100};  // 11.1 km north

struct FedMonitor {
  Clock::time_point now = Clock::time_point(1000h);
  CorrectionMonitor monitor{HintLimits{}, [this] { return now; }};

  // One second of a stream: GPS and Galileo MSM4, every `stationEvery` s a 1006.
  void Second(int index, int stationEvery = 5) {
    monitor.OnBytes(300);
    monitor.OnFrame(FrameOf(MsmPayload(1074, 7, 0, {1, 2, 3}, {1, 2}, true)), now);
    monitor.OnFrame(FrameOf(MsmPayload(1094, 7, 0, {4, 5}, {1}, false)), now);
    if (index % stationEvery == 0) {
      const EcefPosition s = ToEcef(kNearStation);
      monitor.OnFrame(FrameOf(StationPayload(2003, s.x, s.y, s.z, 1.5)), now);
    }
    now += 1s;
  }
  const MessageTypeView* Type(const CorrectionMonitorView& v, int number) {
    for (const MessageTypeView& t : v.types)
      if (t.number == number) return &t;
    return nullptr;
  }
};

TEST(CorrectionMonitor, CountsRatesStationBaselineAgeAndVolume) {
  FedMonitor f;
  f.monitor.OnLinkState(LinkState::kConnecting, "Connecting to caster.example:2101/MOUNT", {});
  f.monitor.OnLinkState(LinkState::kConnected, "Connected to caster.example:2101/MOUNT", {});
  for (int i = 0; i < 20; ++i) f.Second(i);
  f.monitor.OnBadFrame();
  f.monitor.OnBadFrame();
  f.now += 500ms;

  const CorrectionMonitorView v = f.monitor.View({kRover, {GnssSystem::kGps, GnssSystem::kGalileo}, false});
  EXPECT_TRUE(v.linkUp);
  EXPECT_EQ(v.state, LinkState::kConnected);
  EXPECT_EQ(v.stateText, "Connected to caster.example:2101/MOUNT");
  ASSERT_EQ(v.types.size(), 3u);
  EXPECT_EQ(v.types[0].number, 1006) << "by message number";
  const MessageTypeView* msm = f.Type(v, 1074);
  ASSERT_TRUE(msm);
  EXPECT_EQ(msm->count, 20u);
  EXPECT_NEAR(msm->perSecond, 1.0, 0.06);
  EXPECT_NEAR(msm->secondsSinceLast, 1.5, 1e-9);
  const MessageTypeView* station = f.Type(v, 1006);
  EXPECT_EQ(station->count, 4u);
  EXPECT_NEAR(station->perSecond, 0.2, 0.02);
  EXPECT_NEAR(station->secondsSinceLast, 5.5, 1e-9);

  ASSERT_TRUE(v.station);
  EXPECT_EQ(v.station->stationId, 2003);
  ASSERT_TRUE(v.station->antennaHeight);
  EXPECT_NEAR(*v.station->antennaHeight, 1.5, 1e-3);
  ASSERT_TRUE(v.stationPosition);
  EXPECT_NEAR(v.stationPosition->latitude, 52.1, 1e-7);
  EXPECT_NEAR(v.stationPosition->longitude, 13.0, 1e-7);
  ASSERT_TRUE(v.baselineKm);
  EXPECT_NEAR(*v.baselineKm, 11.13, 0.02);

  ASSERT_TRUE(v.ageSeconds);
  EXPECT_NEAR(*v.ageSeconds, 1.5, 1e-9);
  EXPECT_NEAR(v.bytesPerSecond, 300, 1);
  EXPECT_EQ(v.bytesSinceConnect, 20u * 300);
  EXPECT_EQ(v.bytesTotal, 20u * 300);
  EXPECT_EQ(v.frames, 44u);
  EXPECT_EQ(v.badFrames, 2u);
  EXPECT_TRUE(v.hints.empty()) << v.hints.front().text;

  // Without the rover's position there is no baseline.
  EXPECT_FALSE(f.monitor.View({}).baselineKm);
}

TEST(CorrectionMonitor, TheGgaHintHoldsUntilTheFirstUploadAndTheUploadsTimeIsKept) {
  FedMonitor f;
  CorrectionFeed& feed = f.monitor;  // as the link's owner tells it
  feed.OnNeedsGga(true);
  feed.OnLinkState(LinkState::kConnected, "up", {});
  f.Second(0);
  auto hasGgaHint = [](const CorrectionMonitorView& v) {
    for (const Hint& h : v.hints)
      if (h.kind == HintKind::kNeedsGga) return true;
    return false;
  };
  CorrectionMonitorView v = f.monitor.View({});
  EXPECT_TRUE(v.needsGga);
  EXPECT_TRUE(hasGgaHint(v));
  EXPECT_FALSE(v.secondsSinceGga);
  feed.OnGgaSent();
  f.now += 4s;
  v = f.monitor.View({});
  EXPECT_FALSE(hasGgaHint(v)) << "gone after the first upload";
  EXPECT_EQ(v.ggaSent, 1);
  ASSERT_TRUE(v.secondsSinceGga);
  EXPECT_NEAR(*v.secondsSinceGga, 4, 1e-9);
  // A station that does not want it never gives the hint.
  FedMonitor other;
  other.monitor.OnNeedsGga(false);
  other.monitor.OnLinkState(LinkState::kConnected, "up", {});
  other.Second(0);
  EXPECT_FALSE(hasGgaHint(other.monitor.View({})));
}

TEST(CorrectionMonitor, RatesFallToNothingWhenTheStreamStopsAndAgeGrows) {
  FedMonitor f;
  f.monitor.OnLinkState(LinkState::kConnected, "up", {});
  for (int i = 0; i < 5; ++i) f.Second(i);
  f.now += 61s;
  const CorrectionMonitorView v = f.monitor.View({});
  EXPECT_EQ(f.Type(v, 1074)->count, 5u);
  EXPECT_EQ(f.Type(v, 1074)->perSecond, 0);
  EXPECT_EQ(v.bytesPerSecond, 0);
  EXPECT_NEAR(*v.ageSeconds, 62, 1e-9);
  ASSERT_FALSE(v.hints.empty());
  EXPECT_EQ(v.hints.front().kind, HintKind::kNoData);
  EXPECT_NE(v.hints.front().text.find("No data for 62 s"), std::string::npos) << v.hints.front().text;
}

TEST(CorrectionMonitor, ANewConnectionStartsItsVolumeStationAndGgaAnew) {
  FedMonitor f;
  f.monitor.SetNeedsGga(true);
  f.monitor.OnLinkState(LinkState::kConnected, "up", {});
  f.monitor.OnGgaSent();
  for (int i = 0; i < 3; ++i) f.Second(i);
  // "No data" is the same connection; a drop and a retry is not.
  f.monitor.OnLinkState(LinkState::kNoData, "No data for 10 s", {});
  f.monitor.OnLinkState(LinkState::kConnected, "up", {});
  CorrectionMonitorView v = f.monitor.View({});
  EXPECT_EQ(v.bytesSinceConnect, 900u);
  EXPECT_EQ(v.ggaSent, 1);

  f.monitor.OnLinkState(LinkState::kFailed, "The caster closed the connection.", {});
  f.monitor.OnLinkState(LinkState::kRetryAt, "Next attempt", f.now + 12s);
  v = f.monitor.View({});
  EXPECT_FALSE(v.linkUp);
  ASSERT_TRUE(v.retryInSeconds);
  EXPECT_NEAR(*v.retryInSeconds, 12, 1e-9);
  EXPECT_TRUE(v.hints.empty()) << "a link that is down is told by its state, not by hints";

  f.monitor.OnLinkState(LinkState::kConnected, "up again", {});
  f.monitor.OnBytes(100);
  v = f.monitor.View({});
  EXPECT_TRUE(v.linkUp);
  EXPECT_EQ(v.bytesSinceConnect, 100u);
  EXPECT_EQ(v.bytesTotal, 1000u);
  EXPECT_EQ(v.ggaSent, 0);
  EXPECT_TRUE(v.station) << "the last station stays shown";
  EXPECT_FALSE(v.stationSinceConnect);
  ASSERT_EQ(v.hints.size(), 1u);
  EXPECT_EQ(v.hints[0].kind, HintKind::kNeedsGga);
}

TEST(CorrectionMonitor, HintsFromWhatCameAndWhatTheRoverTracks) {
  FedMonitor f;
  f.monitor.OnLinkState(LinkState::kConnected, "up", {});
  // GPS observations only, no station, for 40 s; the rover tracks GPS, GLONASS and SBAS.
  for (int i = 0; i < 40; ++i) {
    f.monitor.OnBytes(50);
    f.monitor.OnFrame(FrameOf(MsmPayload(1077, 1, 0, {1}, {1}, false)), f.now);
    f.now += 1s;
  }
  const GeodeticPosition farRover{52.4, 13.0, 100};  // 44 km from the station to come
  const RoverFacts rover{farRover, {GnssSystem::kGps, GnssSystem::kGlonass, GnssSystem::kSbas}, false};
  std::vector<HintKind> kinds;
  for (const Hint& h : f.monitor.View(rover).hints) kinds.push_back(h.kind);
  EXPECT_EQ(kinds, (std::vector<HintKind>{HintKind::kNoStation, HintKind::kNoObservations}));
  EXPECT_NE(f.monitor.View(rover).hints[1].text.find("for GLONASS,"), std::string::npos)
      << "SBAS is not asked for: " << f.monitor.View(rover).hints[1].text;

  const EcefPosition s = ToEcef(kNearStation);
  f.monitor.OnFrame(FrameOf(StationPayload(5, s.x, s.y, s.z)), f.now);
  f.monitor.OnFrame(FrameOf(MsmPayload(1087, 1, 0, {1}, {1}, false)), f.now);
  kinds.clear();
  for (const Hint& h : f.monitor.View(rover).hints) kinds.push_back(h.kind);
  EXPECT_EQ(kinds, (std::vector<HintKind>{HintKind::kLongBaseline}));
  EXPECT_TRUE(f.monitor.View({farRover, {}, true}).hints.empty()) << "fixed: the baseline is no hint";
}

TEST(CorrectionMonitor, ALinkThatReportsNoStateIsUpOnceDataFlows) {
  FedMonitor f;
  EXPECT_FALSE(f.monitor.View({}).linkUp);
  EXPECT_FALSE(f.monitor.View({}).linkReported);
  f.Second(0);
  const CorrectionMonitorView v = f.monitor.View({});
  EXPECT_TRUE(v.linkUp);
  EXPECT_EQ(v.bytesSinceConnect, 300u);
}

TEST(CorrectionMonitor, ReadWhileFedOnAnotherThread) {
  CorrectionMonitor monitor;
  const Rtcm3Frame msm = FrameOf(MsmPayload(1074, 7, 0, {1, 2, 3}, {1, 2}, false));
  const Rtcm3Frame station = FrameOf(StationPayload(9, 3900000, 900000, 4900000));
  constexpr int kFrames = 20000;
  std::atomic<bool> done{false};
  std::thread link([&] {
    monitor.OnLinkState(LinkState::kConnected, "up", {});
    for (int i = 0; i < kFrames; ++i) {
      monitor.OnBytes(msm.Bytes().size());
      monitor.OnFrame(i % 10 ? msm : station, Clock::now());
      if (i % 1000 == 0) monitor.OnBadFrame();
    }
    done = true;
  });
  uint64_t lastFrames = 0;
  while (!done) {
    const CorrectionMonitorView v = monitor.View({kRover, {GnssSystem::kGps}, false});
    uint64_t sum = 0;
    for (const MessageTypeView& t : v.types) sum += t.count;
    EXPECT_EQ(sum, v.frames) << "a view is one moment of the counts";
    EXPECT_GE(v.frames, lastFrames);
    lastFrames = v.frames;
  }
  link.join();
  const CorrectionMonitorView v = monitor.View({});
  EXPECT_EQ(v.frames, uint64_t(kFrames));
  EXPECT_EQ(v.badFrames, uint64_t(kFrames / 1000));
  EXPECT_EQ(v.bytesTotal, uint64_t(kFrames) * msm.Bytes().size());
}

}  // namespace
}  // namespace corrections
