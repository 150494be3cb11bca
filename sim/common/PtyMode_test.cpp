/*
 * Runs placement options through the real parser and ResolvePlacement, one table row per command
 * line, and compares exit status, error output and resulting trajectory.
 */
#include "sim/common/PtyMode.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/TestFolder.h"

namespace sim {
namespace {

TEST(Placement, PositionOrTrackSetTheTrajectoryAndExcludeEachOther) {
  platform::TestFolder folder;
  const std::string track = (folder.Path() / "walk.txt").string();
  // The temporary stream closes at the end of this statement, so the track is complete on disk
  // before a case loads it.
  std::ofstream(track) << "48.0,11.0,500\n48.0001,11.0,502\n";

  // Latitude 1 and a single point mark this value: rows expecting 1, 1 check that the trajectory
  // was left alone, also after a refusal.
  const Trajectory fallback = Trajectory::Fixed({1, 2, 3});
  const struct {
    std::vector<std::string> args;
    std::optional<int> status;
    double firstLatitude;
    size_t points;
  } cases[] = {
      {{}, std::nullopt, 1, 1},
      {{"--position", "-33.9,18.4,10"}, std::nullopt, -33.9, 1},
      {{"--track", track}, std::nullopt, 48.0, 2},
      {{"--track", track, "--position", "1,2,3"}, 2, 1, 1},
      {{"--track", (folder.Path() / "missing.txt").string()}, 2, 1, 1},
  };
  for (const auto& c : cases) {
    OptionParser parser("test", "A test mode.");
    Placement placement;
    AddPlacementOptions(parser, placement);
    std::string error;
    ASSERT_EQ(parser.Parse(c.args, &error), OptionParser::Result::kOk) << error;
    Trajectory trajectory = fallback;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ResolvePlacement(placement, "ombrel-sim test", &trajectory), c.status);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.empty(), !c.status) << err;
    // Stops here on a wrong count, so front() below isn't called on an empty list.
    ASSERT_EQ(trajectory.Points().size(), c.points) << err;
    EXPECT_DOUBLE_EQ(trajectory.Points().front().latitude, c.firstLatitude);
  }
}

}  // namespace
}  // namespace sim
