/*
 * Checks, with no window and no monitor, how receiver records become rover facts and how byte
 * counts become text. The rover test keeps one table and one position through its calls and
 * changes just the fix mode or the count between them, so a changed result can be traced to that
 * one input.
 */
#include "status/CorrectionTexts.h"

#include <gtest/gtest.h>

#include "receiver/ReceiverCodes.h"

namespace status {
namespace {

using corrections::GnssSystem;

TEST(CorrectionTexts, TheRoverFromTheReceiversRecords) {
  SatelliteTable satellites{};
  // Satellite 12 has no signal, 7 is a second GPS and 999 lies in no system's range, so these
  // eight entries give five systems, each listed once.
  const std::pair<int, int> heard[] = {{5, 40},   {12, 0},   {70, 33},  {7, 41},
                                       {133, 30}, {305, 38}, {420, 36}, {999, 40}};
  int n = 0;
  for (const auto& [id, snr] : heard) {
    satellites[size_t(n)].id = id;
    satellites[size_t(n++)].snr = snr;
  }
  PositionRecord position;
  position.latitude = 48.5, position.longitude = -2.25, position.ellipsoidHeight = 61;
  corrections::RoverFacts rover = RoverFactsOf(position, satellites, n);
  EXPECT_FALSE(rover.position) << "no fix: no position";
  EXPECT_EQ(rover.trackedSystems,
            (std::vector<GnssSystem>{GnssSystem::kGps, GnssSystem::kGlonass, GnssSystem::kSbas,
                                     GnssSystem::kGalileo, GnssSystem::kBeidou}));
  position.fixMode = receiver::kFixRtkFixed;
  rover = RoverFactsOf(position, satellites, 1);
  ASSERT_TRUE(rover.position);
  EXPECT_EQ(rover.position->longitude, -2.25);
  EXPECT_EQ(rover.position->height, 61);
  EXPECT_TRUE(rover.fixed);
  EXPECT_EQ(rover.trackedSystems, (std::vector<GnssSystem>{GnssSystem::kGps}));
  EXPECT_TRUE(RoverFactsOf(position, satellites, 99).trackedSystems.size() == 5)
      << "a count held to the table";
}

TEST(CorrectionTexts, Volumes) {
  // The step is 1000, not 1024, and gigabytes get a second decimal: 123456 rounds to 123.5 kB,
  // while 2750000000 stays 2.75 GB.
  const std::pair<uint64_t, const wchar_t*> cases[] = {{0, L"0 B"},          {999, L"999 B"},
                                                       {1000, L"1.0 kB"},    {123456, L"123.5 kB"},
                                                       {4500000, L"4.5 MB"}, {2750000000ull, L"2.75 GB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(FormatVolume(bytes), text) << bytes;
}

}  // namespace
}  // namespace status
