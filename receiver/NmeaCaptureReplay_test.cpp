// Captures of real NMEA receivers through the plain NMEA receiver's framer, decoders
// and epoch builder, checked against gpsd's decoding of the same captures (its TPV and
// SKY reports in the .chk files): the same fixes and the same satellites, with no epoch
// marker in the stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <tuple>

#include "receiver/NmeaEpoch.h"
#include "receiver/NmeaParse.h"
#include "receiver/ReceiverCodes.h"
#include "receiver/SentenceFramer.h"
#include "tests/data/TestData.h"

namespace receiver::nmea {
namespace {

struct Fix {
  int mode = 0;  // gpsd's: 1 no fix, 2 2D, 3 3D
  bool hasPosition = false;
  double latitude = 0, longitude = 0;
  bool hasAltitude = false;
  double altitude = 0;
};

// A satellite as gpsd reports it: gnssid, svid, elevation, azimuth, signal, used.
using Sky = std::set<std::tuple<int, int, int, int, int, bool>>;

int GpsdSystem(GnssSystem system) {
  switch (system) {
    case GnssSystem::kGps:
      return 0;
    case GnssSystem::kSbas:
      return 1;
    case GnssSystem::kGalileo:
      return 2;
    case GnssSystem::kBeidou:
      return 3;
    case GnssSystem::kQzss:
      return 5;
    case GnssSystem::kGlonass:
      return 6;
    case GnssSystem::kNavic:
      return 7;
    default:
      return -1;
  }
}

struct Gpsd {
  std::map<std::string, Fix> fixes;  // by UTC time text; the last report of that time
  std::vector<Sky> skies;            // the sky of each epoch, as its last report shows it
};

Gpsd ReadGpsd(const std::string& chk) {
  Gpsd gpsd;
  std::istringstream lines(chk);
  std::string line;
  Sky epochSky;
  auto endEpoch = [&] {
    if (!epochSky.empty() && (gpsd.skies.empty() || gpsd.skies.back() != epochSky))
      gpsd.skies.push_back(epochSky);
    epochSky.clear();
  };
  while (std::getline(lines, line)) {
    if (line.rfind("$GPGGA", 0) == 0) endEpoch();
    if (line.empty() || line[0] != '{') continue;
    const auto report = nlohmann::json::parse(line);
    if (report["class"] == "TPV" && report.contains("time")) {
      Fix& fix = gpsd.fixes[report["time"]];
      fix.mode = report["mode"];
      fix.hasPosition = report.contains("lat");
      if (!fix.hasPosition) continue;
      fix.latitude = report["lat"];
      fix.longitude = report["lon"];
      fix.hasAltitude = report.contains("altMSL");
      if (fix.hasAltitude) fix.altitude = report["altMSL"];
    }
    if (report["class"] == "SKY" && report.contains("satellites")) {
      epochSky.clear();
      for (const auto& s : report["satellites"]) {
        epochSky.insert({s["gnssid"].get<int>(), s["svid"].get<int>(), s.value("el", 0.0), s.value("az", 0.0),
                         static_cast<int>(s.value("ss", 0.0) + 0.5), s["used"].get<bool>()});
      }
    }
  }
  endEpoch();
  return gpsd;
}

std::string UtcText(const PositionRecord& p) {
  char text[48];  // room for the widest uint16_t in every field, so that nothing can be cut
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.%03uZ", p.utcYear, p.utcMonth, p.utcDay,
                p.utcHour, p.utcMinute, p.utcSecond, p.utcMillisecond);
  return text;
}

struct Ours {
  std::map<std::string, PositionRecord> fixes;
  std::vector<Sky> skies;
  size_t positionsPublished = 0;
  LineSummary summary;
};

// The capture without its comment header, each line ended by CR LF as on the line.
Ours Replay(const std::string& capture) {
  SentenceFramer framer(NmeaFramerSettings());
  NmeaEpoch epoch;
  Ours ours;
  auto take = [&](const NmeaEpoch::Outcome& outcome) {
    if (outcome.positionReady) {
      ++ours.positionsPublished;
      ours.fixes[UtcText(epoch.Position())] = epoch.Position();
    }
    if (outcome.satellitesReady) {
      Sky sky;
      for (const SatelliteInSky& s : epoch.Satellites())
        sky.insert({GpsdSystem(s.id.system), s.id.svid, s.elevation, s.azimuth, s.BestSnr(), s.used});
      if (ours.skies.empty() || ours.skies.back() != sky) ours.skies.push_back(sky);
    }
  };
  std::istringstream lines(capture);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.back() != '\r') line += '\r';
    line += '\n';
    for (char c : line) {
      if (!framer.Feed(c)) continue;
      Record record;
      if (ParseSentence(framer.Text(), &record) == Rejection::kNone) take(epoch.Apply(record));
    }
  }
  take(epoch.Flush());
  ours.summary = epoch.Summary();
  return ours;
}

class NmeaCapture : public testing::TestWithParam<const char*> {};

TEST_P(NmeaCapture, GivesTheFixesAndSatellitesGpsdGives) {
  const std::string name = GetParam();
  const Gpsd gpsd = ReadGpsd(testdata::Read("gpsd/" + name + ".chk"));
  const Ours ours = Replay(testdata::Read("gpsd/" + name));
  ASSERT_GE(gpsd.fixes.size(), 19u);
  // One position per epoch of the receiver, each at a time gpsd reports, with or
  // without a fix as gpsd has it.
  EXPECT_EQ(ours.positionsPublished, ours.fixes.size());
  EXPECT_EQ(ours.fixes.size(), gpsd.fixes.size());
  for (const auto& [time, fix] : gpsd.fixes) {
    const auto found = ours.fixes.find(time);
    ASSERT_NE(found, ours.fixes.end()) << time;
    EXPECT_EQ(found->second.fixMode == kFixNone, fix.mode < 2) << time;
    if (!fix.hasPosition) continue;
    EXPECT_NEAR(found->second.latitude, fix.latitude, 5e-9) << time;
    EXPECT_NEAR(found->second.longitude, fix.longitude, 5e-9) << time;
    if (fix.hasAltitude) {
      EXPECT_NEAR(found->second.altitude, fix.altitude, 5e-5) << time;
    }
  }
  ASSERT_GE(gpsd.skies.size(), 3u);
  EXPECT_EQ(ours.skies, gpsd.skies);
}

INSTANTIATE_TEST_SUITE_P(RealReceivers, NmeaCapture, testing::Values("bu353-glonass.log", "skytraq-dgps.log"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find_first_of("-."));
                         });

TEST(NmeaCapture, TellsTheTalkersAndTheVersionTheFieldsNeed) {
  const Ours bu353 = Replay(testdata::Read("gpsd/bu353-glonass.log"));
  EXPECT_EQ(bu353.summary.talkers, (std::vector<std::string>{"GN", "GP", "GL"}));
  EXPECT_EQ(bu353.summary.JudgedVersion(), "2.3");  // RMC's mode field, nothing newer
  EXPECT_EQ(bu353.summary.incompleteSatelliteSets, 0u);
  const Ours skytraq = Replay(testdata::Read("gpsd/skytraq-dgps.log"));
  EXPECT_EQ(skytraq.summary.talkers, (std::vector<std::string>{"GP", "BD"}));
  EXPECT_EQ(skytraq.summary.sentences[static_cast<size_t>(SentenceKind::kGst)], 96u);
}

}  // namespace
}  // namespace receiver::nmea
