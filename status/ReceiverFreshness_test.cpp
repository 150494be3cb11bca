#include "status/ReceiverFreshness.h"

#include <gtest/gtest.h>

namespace status {
namespace {

PositionRecord At(uint16_t second) {
  PositionRecord p;
  p.latitude = 48.1173;
  p.longitude = 11.5167;
  p.satellitesUsed = 9;
  p.fixMode = 2;
  p.utcSecond = second;
  return p;
}

TEST(ReceiverFreshness, ValuesAreOldFromTheLossUntilANewPositionComes) {
  const struct {
    bool running;
    uint16_t second;
    bool live;
  } steps[] = {
      {true, 1, true},                      // connected
      {false, 1, false},                    // lost: the last fix is old
      {false, 1, false}, {true, 1, false},  // the reader runs again, but nothing new yet
      {true, 2, true},                      // a new epoch
      {false, 2, false}, {true, 3, true},
  };
  ReceiverFreshness freshness;
  int step = 0;
  for (const auto& s : steps) EXPECT_EQ(freshness.Live(s.running, At(s.second)), s.live) << "step " << step++;
}

}  // namespace
}  // namespace status
