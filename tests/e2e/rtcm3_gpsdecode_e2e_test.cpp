// The RTCM 3 framer and message decoders against gpsd's gpsdecode, an independent
// decoder, on one stream of frames with garbage between them: both must find the same
// messages with the same stations, positions, times and satellite counts. (No recorded
// RTCM 3 capture is available on the build machines; the frames come from the tests'
// own encoder. gpsdecode 3.22 hands on frames whose CRC fails, so frames with a bad CRC
// are left to the framer's own tests.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "corrections/Rtcm3Framer.h"
#include "corrections/Rtcm3Messages.h"
#include "corrections/Rtcm3TestFrames.h"
#include "tests/e2e/support/ChildProcess.h"

extern char** environ;

namespace {

using namespace corrections::testing;

// Runs program with `input` as its standard input; its standard output.
std::string RunWithInput(const std::string& program, const std::string& input) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = -1;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string output;
  if (rc == 0) {
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
      output.append(buffer, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
  }
  close(out[0]);
  return output;
}

TEST(Rtcm3AgainstGpsdecode, SameMessagesStationsAndCounts) {
  const std::string gpsdecode = "/usr/bin/gpsdecode";
  ASSERT_TRUE(std::filesystem::exists(gpsdecode))
      << "gpsdecode is missing: scripts/deps installs gpsd-clients";
  const std::string stream = "garbage" + Frame(StationPayload(42, 4177500.1234, 855700.5678, 4727000.9999)) +
                             Frame(LegacyObservationPayload(1004, 42, 345600000, 5, true, 125)) + "zz" +
                             Frame(StationPayload(4095, -2700000.5, -4300000.25, -3850000.125, 1.8765)) +
                             Frame(LegacyObservationPayload(1012, 4095, 86399000, 3, false, 130)) +
                             Frame(LegacyObservationPayload(1002, 42, 1000, 7, false, 74));
  e2e::TempFolder folder;
  const std::string path = folder.File("stream.rtcm3");
  std::ofstream(path, std::ios::binary) << stream;

  std::vector<nlohmann::json> theirs;
  std::istringstream lines(RunWithInput(gpsdecode, path));
  for (std::string line; std::getline(lines, line);) {
    auto report = nlohmann::json::parse(line, nullptr, false);
    if (!report.is_discarded() && report.value("class", "") == "RTCM3") theirs.push_back(report);
  }
  corrections::Rtcm3Framer framer;
  auto ours = framer.Feed(stream);
  EXPECT_EQ(framer.Counts().badCrc, 0u);
  EXPECT_EQ(framer.Counts().skippedBytes, 9u);  // "garbage" and the two bytes between frames
  ASSERT_EQ(ours.size(), theirs.size()) << "gpsdecode found another number of messages";
  ASSERT_EQ(ours.size(), 5u);
  for (size_t i = 0; i < ours.size(); ++i) {
    const auto& t = theirs[i];
    EXPECT_EQ(ours[i].MessageNumber(), t.value("type", -1)) << t.dump();
    if (auto s = corrections::DecodeReferenceStation(ours[i].Payload())) {
      EXPECT_EQ(s->stationId, t.value("station_id", -1)) << t.dump();
      EXPECT_NEAR(s->position.x, t.value("x", 0.0), 1e-4) << t.dump();
      EXPECT_NEAR(s->position.y, t.value("y", 0.0), 1e-4) << t.dump();
      EXPECT_NEAR(s->position.z, t.value("z", 0.0), 1e-4) << t.dump();
      if (s->antennaHeight) {
        EXPECT_NEAR(*s->antennaHeight, t.value("h", -1.0), 1e-4) << t.dump();
      }
    } else {
      auto h = corrections::DecodeObservationHeader(ours[i].Payload());
      ASSERT_TRUE(h) << t.dump();
      EXPECT_EQ(h->stationId, t.value("station_id", -1)) << t.dump();
      EXPECT_EQ(h->epochTime, t.value("tow", 0u)) << t.dump();
      EXPECT_EQ(h->moreFollow, t.value("sync", "") == "true") << t.dump();
      EXPECT_EQ(h->satellites, static_cast<int>(t["satellites"].size())) << t.dump();
    }
  }
}

}  // namespace
