// ombrel --track and --nmea-log on the simulated board: the GPX file is a valid GPX 1.1
// document with the survey's points while the program runs and after it is killed, and
// the log holds the sentences with their times.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "support/ChildProcess.h"
#include "support/ProgramEnvironment.h"

namespace {

using namespace std::chrono_literals;

// The number of track points libxml2 finds under gpx/trk/trkseg, or -1 when the file
// is not a well-formed GPX 1.1 document.
int TrackPoints(const std::string& path) {
  xmlDocPtr document =
      xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!document) return -1;
  int points = -1;
  const xmlNode* gpx = xmlDocGetRootElement(document);
  if (gpx && xmlStrEqual(gpx->name, BAD_CAST "gpx") && gpx->ns &&
      xmlStrEqual(gpx->ns->href, BAD_CAST "http://www.topografix.com/GPX/1/1")) {
    points = 0;
    for (const xmlNode* trk = gpx->children; trk; trk = trk->next)
      for (const xmlNode* seg = trk->children; seg; seg = seg->next)
        for (const xmlNode* pt = seg->children; pt; pt = pt->next)
          if (pt->type == XML_ELEMENT_NODE && xmlStrEqual(pt->name, BAD_CAST "trkpt")) ++points;
  }
  xmlFreeDoc(document);
  return points;
}

int WaitForPoints(const std::string& path, int count, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int points = -1;
  while (std::chrono::steady_clock::now() < deadline) {
    points = TrackPoints(path);
    if (points >= count) return points;
    std::this_thread::sleep_for(100ms);
  }
  return points;
}

TEST(Track, ASimulatedSurveyGivesAValidGpxTrackThatSurvivesAKill) {
  e2e::ProgramEnvironment environment;
  const e2e::TempFolder& folder = environment.folder;
  const std::string gpx = folder.File("survey.gpx");
  const std::string log = folder.File("survey.nmea");

  e2e::ChildProcess ombrel;
  ASSERT_TRUE(ombrel.Start(OMBREL_OMBREL_PATH, {"--simulate", "board", "--track", gpx, "--nmea-log", log,
                                                "--listen", "127.0.0.1:0"}));
  EXPECT_GE(WaitForPoints(gpx, 3, 60s), 3) << "the track got no points";

  kill(ombrel.Pid(), SIGKILL);
  waitpid(ombrel.Pid(), nullptr, 0);
  const int kept = TrackPoints(gpx);
  EXPECT_GE(kept, 3) << "the file of a killed program is still a valid track";

  std::ifstream in(log);
  std::string line;
  ASSERT_TRUE(std::getline(in, line)) << "the NMEA log is empty";
  EXPECT_EQ(line.size() > 26 ? line.substr(23, 3) : "", "Z $") << line;

  // Started again on the same file, the track goes on in a new segment.
  e2e::ChildProcess again;
  ASSERT_TRUE(
      again.Start(OMBREL_OMBREL_PATH, {"--simulate", "board", "--track", gpx, "--listen", "127.0.0.1:0"}));
  EXPECT_GE(WaitForPoints(gpx, kept + 2, 60s), kept + 2);
  kill(again.Pid(), SIGTERM);
  waitpid(again.Pid(), nullptr, 0);
  EXPECT_GE(TrackPoints(gpx), kept + 2);
}

}  // namespace
