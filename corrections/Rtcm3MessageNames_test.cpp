/*
 * Pins names from the fixed table, both ends of each legacy block, MSM numbers of four systems,
 * and two unknown numbers that must give an empty name.
 */
#include "corrections/Rtcm3MessageNames.h"

#include <gtest/gtest.h>

namespace corrections {
namespace {

TEST(Rtcm3MessageNames, StationsObservationsAndOthers) {
  const std::pair<int, const char*> cases[] = {
      {1005, "station"},
      {1006, "station + height"},
      {1004, "GPS L1/L2 ext."},
      {1001, "GPS L1"},
      {1012, "GLONASS L1/L2 ext."},
      {1009, "GLONASS L1"},
      {1074, "GPS MSM4"},
      {1087, "GLONASS MSM7"},
      {1097, "Galileo MSM7"},
      {1127, "BeiDou MSM7"},
      {1019, "GPS ephemeris"},
      {1230, "GLONASS biases"},
      {4094, ""},
      {0, ""},
  };
  // The std::string result makes this a comparison of text, not of pointers.
  for (const auto& [number, name] : cases) EXPECT_EQ(Rtcm3MessageName(number), name) << number;
}

}  // namespace
}  // namespace corrections
