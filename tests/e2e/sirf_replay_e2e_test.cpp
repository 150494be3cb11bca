// Real SiRF captures from gpsd's regression tests replayed through `ombrel-decode --sirf`
// and compared with gpsd's own decoding of them (the .chk files).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/data/TestData.h"
#include "tests/e2e/support/ChildProcess.h"

namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;

std::string Capture(const std::string& name) {
  testdata::Path("gpsd/" + name + ".chk");
  return testdata::Path("gpsd/" + name);
}

std::vector<json> Decode(const std::string& log) {
  e2e::ChildProcess decode;
  std::vector<json> records;
  if (!decode.Start(OMBREL_OMBREL_DECODE_PATH, {"--sirf", log})) return records;
  while (auto line = decode.ReadLine(20s)) records.push_back(json::parse(*line));
  EXPECT_EQ(decode.Stop() >> 8, 0);
  return records;
}

// gpsd's JSON reports of a .chk file (its NMEA lines are left out).
std::vector<json> Reports(const std::string& log, const std::string& kind) {
  std::ifstream in(log + ".chk");
  std::vector<json> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != '{') continue;
    json report = json::parse(line);
    if (report.value("class", "") == kind) out.push_back(report);
  }
  return out;
}

std::vector<json> OfRecord(const std::vector<json>& records, const std::string& kind) {
  std::vector<json> out;
  for (const auto& r : records)
    if (r["record"] == kind) out.push_back(r);
  return out;
}

double Metres(const json& tpv, const json& position) {
  double lat = position["latitude"].get<double>();
  double north = (tpv["lat"].get<double>() - lat) * 111320.0;
  double east = (tpv["lon"].get<double>() - position["longitude"].get<double>()) * 111320.0 *
                std::cos(lat * 3.14159265358979323846 / 180.0);
  return std::hypot(north, east);
}

TEST(SirfReplay, SirfStarVPositionsEqualGpsdFixesFromMessage41) {
  const std::string log = Capture("sirfstarv.log");
  auto records = Decode(log);
  auto positions = OfRecord(records, "position");
  auto tpvs = Reports(log, "TPV");
  ASSERT_EQ(positions.size(), 59u);
  ASSERT_FALSE(tpvs.empty());
  // gpsd reports a cycle when the next one begins: the capture ends inside its last.
  positions.pop_back();
  int compared = 0;
  for (const auto& p : positions) {
    if (p["satellitesUsed"].get<int>() == 0) continue;
    const std::string second = p["utc"].get<std::string>().substr(0, 19);
    bool found = false;
    for (const auto& t : tpvs) {
      if (!t.contains("lat") || t.value("time", "").substr(0, 19) != second) continue;
      bool same = std::fabs(t["lat"].get<double>() - p["latitude"].get<double>()) <= 2e-7 &&
                  std::fabs(t["lon"].get<double>() - p["longitude"].get<double>()) <= 2e-7;
      // In a 2D fix gpsd keeps the height it had; only 3D fixes carry message 41's.
      if (same && t["mode"] == 3)
        same = std::fabs(t["altHAE"].get<double>() - p["ellipsoidHeight"].get<double>()) <= 0.01;
      found |= same;
    }
    EXPECT_TRUE(found) << "no gpsd fix equals " << p.dump();
    ++compared;
  }
  EXPECT_GT(compared, 40);
}

// The older chips, where gpsd computes its fix from message 2 (ECEF, whole metres).
struct OlderChip {
  const char* log;
  size_t positions;
};

class SirfReplayOlderChips : public ::testing::TestWithParam<OlderChip> {};

TEST_P(SirfReplayOlderChips, PositionsAndSkyAgreeWithGpsd) {
  const std::string log = Capture(GetParam().log);
  auto records = Decode(log);
  auto positions = OfRecord(records, "position");
  EXPECT_EQ(positions.size(), GetParam().positions);
  auto tpvs = Reports(log, "TPV");
  std::vector<json> fixes;
  for (const auto& t : tpvs)
    if (t.contains("lat")) fixes.push_back(t);

  for (const auto& p : positions) {
    bool zero = p["latitude"] == 0 && p["longitude"] == 0;
    if (zero) continue;
    double nearest = 1e9;
    for (const auto& t : fixes) nearest = std::min(nearest, Metres(t, p));
    EXPECT_LE(nearest, 1.0) << p.dump();
  }
  if (fixes.empty()) {
    // No fix in the capture: gpsd reports none and every position here is empty.
    for (const auto& p : positions) {
      EXPECT_EQ(p["latitude"], 0);
      EXPECT_EQ(p["satellitesUsed"], 0);
    }
  }

  // Every satellite with a place in the sky is one of a gpsd SKY report, azimuth and
  // elevation truncated to whole degrees.
  std::vector<std::set<std::tuple<int, int, int>>> skies;
  for (const auto& sky : Reports(log, "SKY")) {
    if (!sky.contains("satellites")) continue;
    std::set<std::tuple<int, int, int>> s;
    for (const auto& sat : sky["satellites"])
      s.insert({sat["PRN"].get<int>(), static_cast<int>(sat["az"].get<double>()),
                static_cast<int>(sat["el"].get<double>())});
    skies.push_back(s);
  }
  int tables = 0;
  for (const auto& table : OfRecord(records, "satellites")) {
    std::set<std::tuple<int, int, int>> ours;
    for (const auto& sat : table["satellites"])
      if (sat["id"] != 0 && (sat["azimuth"] != 0 || sat["elevation"] != 0))
        ours.insert({sat["id"].get<int>(), sat["azimuth"].get<int>(), sat["elevation"].get<int>()});
    if (ours.empty()) continue;
    bool found = false;
    for (const auto& sky : skies) found |= std::includes(sky.begin(), sky.end(), ours.begin(), ours.end());
    EXPECT_TRUE(found) << "no gpsd SKY holds " << table.dump();
    ++tables;
  }
  if (!skies.empty()) {
    EXPECT_GT(tables, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Sirf, SirfReplayOlderChips,
                         ::testing::Values(OlderChip{"bu303-moving.log", 11}, OlderChip{"bu303-nofix.log", 7},
                                           OlderChip{"sirf2.log", 775}),
                         [](const auto& info) {
                           std::string name = info.param.log;
                           std::string out;
                           for (char c : name.substr(0, name.find(".log")))
                             if (std::isalnum(static_cast<unsigned char>(c))) out += c;
                           return out;
                         });

}  // namespace
