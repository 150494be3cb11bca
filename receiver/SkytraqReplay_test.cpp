// A real receiver capture replayed through the reader and decoders, with an epoch-end
// sentence after each epoch, checked against gpsd's decoding of the same capture.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "receiver/GpsTime.h"
#include "receiver/ReceiverCodes.h"
#include "receiver/ReceiverState.h"
#include "receiver/ReceiverTestSupport.h"
#include "tests/data/TestData.h"

namespace receiver {
namespace {

// What gpsd reports for one epoch (the lines from one GGA to the next).
struct GpsdEpoch {
  double latitude = 0, longitude = 0, altitude = 0;
  int satellitesUsed = -1;
  std::string time;  // "2016-04-07T21:31:22.000Z"
};

std::vector<GpsdEpoch> GpsdEpochs(const std::string& chk) {
  std::vector<GpsdEpoch> epochs;
  std::istringstream lines(chk);
  std::string line;
  bool afterGga = false;
  while (std::getline(lines, line)) {
    if (line.rfind("$GPGGA", 0) == 0) {
      epochs.emplace_back();
      afterGga = true;
      continue;
    }
    if (epochs.empty() || line.empty() || line[0] != '{') continue;
    const auto report = nlohmann::json::parse(line);
    GpsdEpoch& epoch = epochs.back();
    if (report["class"] == "TPV" && report.contains("lat")) {
      epoch.latitude = report["lat"];
      epoch.longitude = report["lon"];
      epoch.altitude = report["altMSL"];
      if (report.contains("time")) epoch.time = report["time"];
    }
    // The first sky report after the GGA carries the GGA's satellite count.
    if (report["class"] == "SKY" && afterGga && report.contains("uSat")) {
      epoch.satellitesUsed = report["uSat"];
      afterGga = false;
    }
  }
  return epochs;
}

// The capture with "$PQVRR,VEC" after every epoch (before each GGA but the first, and at the end).
std::string CaptureWithEpochEnds(const std::string& capture) {
  const std::string vec = "$PQVRR,VEC,1,8,0.5,12.5,-3.25,0.75,0,0,0,0,0,0,1*";
  const std::string vecLine = fixtures::WithChecksum(vec.substr(0, vec.size() - 1));
  std::string out;
  std::istringstream lines(capture);
  std::string line;
  bool seenGga = false;
  while (std::getline(lines, line)) {
    if (line.rfind("$GPGGA", 0) == 0) {
      if (seenGga) out += vecLine.substr(0, vecLine.size() - 2) + "\n";
      seenGga = true;
    }
    out += line + "\n";
  }
  return out + vecLine.substr(0, vecLine.size() - 2) + "\n";
}

// GPS week and time of week of a UTC time, from the calendar of the standard library.
GpsTime ExpectedGpsTime(const PositionRecord& p) {
  using namespace std::chrono;
  const sys_days date = year_month_day(year(p.utcYear), month(p.utcMonth), day(p.utcDay));
  const auto days = (date - sys_days(year_month_day(year(1980), January, day(6)))).count();
  GpsTime time;
  time.week = static_cast<int32_t>(days / 7);
  time.timeOfWeek = (days % 7) * 86400.0 + p.utcHour * 3600 + p.utcMinute * 60 + p.utcSecond +
                    p.utcMillisecond / 1000.0 + kGpsLeapSeconds;
  return time;
}

std::string UtcText(const PositionRecord& p) {
  char text[48];  // room for the widest uint16_t in every field, so that nothing can be cut
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.%03uZ", p.utcYear, p.utcMonth, p.utcDay,
                p.utcHour, p.utcMinute, p.utcSecond, p.utcMillisecond);
  return text;
}

TEST(SkytraqReplay, PositionsMatchGpsdAndTheGpsTimeRule) {
  const std::string capture = testdata::Read("gpsd/skytraq-dgps.log");
  const std::string chk = testdata::Read("gpsd/skytraq-dgps.log.chk");
  const std::vector<GpsdEpoch> expected = GpsdEpochs(chk);
  ASSERT_GT(expected.size(), 90u);

  ReplayPort port(CaptureWithEpochEnds(capture));
  port.SkipLeadingCommentLines();
  port.RestoreCrBeforeLf();
  ReceiverState state(&port);
  auto buffer = std::make_unique<SentenceBuffer>();
  int32_t type = kSentenceUnrecognised;
  size_t length = 0;
  std::vector<PositionRecord> published;
  while (state.ReadSentence(&type, *buffer, &length))
    if (state.Dispatch(type, std::string_view(buffer->data(), length)) == DecodeResult::kPositionPublished)
      published.push_back(state.published.position.Get());

  ASSERT_EQ(published.size(), expected.size());
  for (size_t i = 0; i < published.size(); ++i) {
    const PositionRecord& p = published[i];
    const GpsdEpoch& e = expected[i];
    EXPECT_NEAR(p.latitude, e.latitude, 5e-10) << "epoch " << i;  // gpsd prints nine decimals
    EXPECT_NEAR(p.longitude, e.longitude, 5e-10) << "epoch " << i;
    EXPECT_NEAR(p.altitude, e.altitude, 5e-5) << "epoch " << i;
    EXPECT_EQ(p.satellitesUsed, e.satellitesUsed) << "epoch " << i;
    EXPECT_EQ(p.fixMode, kFixDifferential) << "epoch " << i;
    if (!e.time.empty()) {
      EXPECT_EQ(UtcText(p), e.time) << "epoch " << i;
    }
    const GpsTime gps = ExpectedGpsTime(p);
    EXPECT_EQ(p.gpsWeek, gps.week) << "epoch " << i;
    EXPECT_NEAR(p.timeOfWeek, gps.timeOfWeek, 1e-6) << "epoch " << i;
    EXPECT_DOUBLE_EQ(p.vectorX, 12.5);
  }
  // The first epoch, field by field (GST sigmas 0.4 / 0.6 / 1.4; VTG course 122.7).
  EXPECT_EQ(published[0].gpsWeek, 1891);
  EXPECT_NEAR(published[0].timeOfWeek, 4 * 86400 + 77481 + 15, 1e-9);
  EXPECT_FLOAT_EQ(published[0].horizontalError, std::sqrt(0.4f * 0.4f + 0.6f * 0.6f));
  EXPECT_FLOAT_EQ(published[0].verticalError, 1.4f);
  EXPECT_DOUBLE_EQ(published[0].course, 122.7);
  EXPECT_FLOAT_EQ(published[0].pdop, 2.5f);
}

TEST(ReplayPort, SkipsCommentsRestoresLineEndsThenFallsSilentAndFails) {
  ReplayPort port("# header\n#\n$GPGGA,1\n$B\r\n# not a header\n");
  port.SkipLeadingCommentLines();
  port.RestoreCrBeforeLf();
  std::string played;
  char c;
  uint32_t got = 0;
  while (port.Read(&c, 1, &got, 1000) && got == 1) played += c;
  EXPECT_EQ(played, "$GPGGA,1\r\n$B\r\n# not a header\r\n");
  EXPECT_EQ(port.Read(&c, 1, &got, 1000), 0);  // after the one silent read
  EXPECT_FALSE(port.InputFailed());
}

}  // namespace
}  // namespace receiver
