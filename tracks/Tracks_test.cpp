// Tracks: points from sentences, the GPX file read back by libxml2 (also after the writer
// was killed at any moment), continuing a track, and the NMEA log's lines.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/TestFolder.h"
#include "receiver/ReceiverTestSupport.h"
#include "tracks/GpxTrackFile.h"
#include "tracks/TrackRecorder.h"
#include "tracks/TrackSentences.h"

namespace {

using receiver::fixtures::WithChecksum;
using tracks::FixQuality;
using tracks::TrackPoint;

// Its date field, 221226, is where the 2026-12-22 expected of the later points comes from.
const std::string kRmc = WithChecksum("$GNRMC,103637.00,A,4807.0,N,01131.0,E,0.0,0.0,221226,,,A");
// Quality 4 is a fixed RTK solution. The first test checks the fields one by one: 18 satellites,
// hdop 0.8, correction age 1.0 and station 0012.
const std::string kGgaRtk =
    WithChecksum("$GNGGA,103637.25,4807.037763,N,01131.002250,E,4,18,0.8,546.387,M,47.000,M,1.0,0012");

// What libxml2 makes of a file: nullopt when it is not well-formed, else the track points
// (their lat, lon and time) in order, and the number of segments.
struct ParsedTrack {
  // Kept as text, so that a test can check the exact digits written and not just the value.
  std::vector<std::tuple<std::string, std::string, std::string>> points;
  int segments = 0;
};
std::optional<ParsedTrack> Parse(const std::string& path) {
  // Some tests expect a file to fail here, so the parser's messages are silenced. NONET keeps it
  // from fetching anything over the network.
  xmlDocPtr document =
      xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!document) return std::nullopt;
  ParsedTrack track;
  const xmlNode* root = xmlDocGetRootElement(document);
  auto text = [](const xmlNode* node, const char* name) {
    // Finds the first child element of that name and gives an empty string when there is none.
    // libxml2 hands out an allocated copy of the content, which is freed once the string holds it.
    for (const xmlNode* child = node->children; child; child = child->next)
      if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, BAD_CAST name)) {
        xmlChar* content = xmlNodeGetContent(child);
        std::string value = reinterpret_cast<const char*>(content);
        xmlFree(content);
        return value;
      }
    return std::string();
  };
  for (const xmlNode* trk = root ? root->children : nullptr; trk; trk = trk->next) {
    // The children of a node include the white space between elements as text nodes, so each level
    // checks the type before the name.
    if (trk->type != XML_ELEMENT_NODE || !xmlStrEqual(trk->name, BAD_CAST "trk")) continue;
    for (const xmlNode* seg = trk->children; seg; seg = seg->next) {
      if (seg->type != XML_ELEMENT_NODE || !xmlStrEqual(seg->name, BAD_CAST "trkseg")) continue;
      ++track.segments;
      for (const xmlNode* pt = seg->children; pt; pt = pt->next) {
        if (pt->type != XML_ELEMENT_NODE) continue;
        // Both attributes must be there: xmlGetProp returns null for a missing one, and no string
        // can be made from that. The copies it returns belong to the caller.
        xmlChar* lat = xmlGetProp(pt, BAD_CAST "lat");
        xmlChar* lon = xmlGetProp(pt, BAD_CAST "lon");
        track.points.emplace_back(reinterpret_cast<const char*>(lat), reinterpret_cast<const char*>(lon),
                                  text(pt, "time"));
        xmlFree(lat);
        xmlFree(lon);
      }
    }
  }
  // Frees the whole tree, root included. The track holds only copies by now.
  xmlFreeDoc(document);
  return track;
}

// Expects a second from 0 to 59, padded to two digits. The latitude grows by a millionth of a
// degree per second, so that neighbouring points differ.
TrackPoint Point(int second) {
  TrackPoint p;
  p.timeUtc = "2026-12-22T10:36:" + std::string(second < 10 ? "0" : "") + std::to_string(second) + ".000Z";
  p.latitude = 48.1 + second * 1e-6;
  p.longitude = -11.5;
  p.altitude = 546.387;
  p.quality = FixQuality::RtkFixed;
  p.satellites = 18;
  p.hdop = 0.8;
  p.stationId = "<12&>";  // not a number: no dgpsid, and nothing of it in the file
  return p;
}

TEST(TrackSentences, AGgaAfterTheDateGivesAPointWithItsQualityAgeAndStation) {
  tracks::TrackSentences sentences;
  // An RMC gives no point itself, but leaves behind the date that the GGA below needs.
  EXPECT_FALSE(sentences.Feed(kRmc));
  const auto point = sentences.Feed(kGgaRtk);
  ASSERT_TRUE(point);
  EXPECT_EQ(point->timeUtc, "2026-12-22T10:36:37.250Z");
  // The expected angles are worked out from the degrees and minutes of the sentence, as the parser
  // does it, and not from rounded decimals.
  EXPECT_NEAR(point->latitude, 48.0 + 7.037763 / 60, 1e-12);
  EXPECT_NEAR(point->longitude, 11.0 + 31.002250 / 60, 1e-12);
  EXPECT_EQ(point->quality, FixQuality::RtkFixed);
  EXPECT_EQ(point->satellites, 18);
  EXPECT_DOUBLE_EQ(point->hdop.value_or(0), 0.8);
  EXPECT_DOUBLE_EQ(point->altitude, 546.387);
  EXPECT_DOUBLE_EQ(point->geoidHeight, 47.0);
  EXPECT_DOUBLE_EQ(point->correctionAge.value_or(0), 1.0);
  EXPECT_EQ(point->stationId, "0012");
  EXPECT_STREQ(tracks::QualityWords(point->quality), "RTK fixed");

  // Index 20 is the 7 of "4807.037763", so the sentence now reads "4801.037763". That is still a
  // good latitude, which leaves the stale checksum as the only reason to refuse it.
  std::string damaged = kGgaRtk;
  damaged[20] = damaged[20] == '1' ? '2' : '1';
  // The cases after the first carry a matching checksum, so each is refused for the reason beside
  // it. The no-fix case has all 15 fields, while the last one has 8.
  const std::string cases[] = {
      damaged,                                                                 // checksum
      WithChecksum("$GPGGA,103638.00,4807.0,N,01131.0,E,0,00,,,M,,M,,"),       // no fix
      WithChecksum("$GPGGA,103638.00,9907.0,N,01131.0,E,1,05,1.0,0,M,0,M,,"),  // latitude > 90
      WithChecksum("$GPGGA,253638.00,4807.0,N,01131.0,E,1,05,1.0,0,M,0,M,,"),  // hour 25
      WithChecksum("$GPGGA,103638.00,4807.0,X,01131.0,E,1,05,1.0,0,M,0,M,,"),  // hemisphere
      WithChecksum("$GPGGA,103638.00,4807.0,N,01131.0,E,1,05"),                // cut short
  };
  for (const auto& sentence : cases) EXPECT_FALSE(sentences.Feed(sentence)) << sentence;
  // S and W make the angles negative: -33.867 and -151.2. The empty age and station at the end
  // still count as fields.
  const auto south =
      sentences.Feed(WithChecksum("$GPGGA,103639.00,3352.0,S,15112.0,W,2,07,1.1,12.0,M,20.0,M,,"));
  ASSERT_TRUE(south);
  EXPECT_LT(south->latitude, 0);
  EXPECT_LT(south->longitude, 0);
  EXPECT_EQ(south->quality, FixQuality::Differential);
}

TEST(GpxTrackFile, WritesAValidTrackAndContinuesItWithANewSegmentButRefusesAForeignFile) {
  platform::TestFolder folder;
  const std::string path = (folder.Path() / "survey.gpx").string();
  {
    // The inner scope matters: the destructor closes the file before the next block opens it
    // again.
    tracks::GpxTrackFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path, &error)) << error;
    // Read back while the writer still has the file open, so this checks what is on disk without
    // any help from Close.
    EXPECT_TRUE(Parse(path)) << "valid before the first point";
    for (int s = 0; s < 3; ++s) ASSERT_TRUE(file.Append(Point(s)));
  }
  {
    tracks::GpxTrackFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path, &error)) << error;
    ASSERT_TRUE(file.Append(Point(10)));
  }
  // Three points from the first opening and one from the second, in two segments. Index 3 is the
  // later point, which shows that the order is kept.
  const auto track = Parse(path);
  ASSERT_TRUE(track);
  EXPECT_EQ(track->segments, 2);
  ASSERT_EQ(track->points.size(), 4u);
  EXPECT_EQ(std::get<2>(track->points[3]), "2026-12-22T10:36:10.000Z");
  EXPECT_EQ(std::get<1>(track->points[0]), "-11.500000000");

  const std::string foreign = (folder.Path() / "notes.gpx").string();
  // Well-formed XML with a gpx root, so the refusal can't rest on a parse error. The temporary
  // stream is closed at the end of this statement, before Open looks at the file.
  std::ofstream(foreign) << "<gpx>mine</gpx>\n";
  tracks::GpxTrackFile file;
  std::string error;
  EXPECT_FALSE(file.Open(foreign, &error));
  EXPECT_NE(error.find("not a track file of Ombrel"), std::string::npos) << error;
  std::ifstream in(foreign);
  // The file must be unchanged to the byte after the refusal.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<gpx>mine</gpx>\n");
}

TEST(GpxTrackFile, AWriterKilledAtAnyMomentLeavesAValidFileWithEveryPointItWrote) {
  platform::TestFolder folder;
  for (int round = 0; round < 6; ++round) {
    const std::string path = (folder.Path() / ("killed" + std::to_string(round) + ".gpx")).string();
    // The writer sends one byte through this pipe after each Append that succeeded. The count
    // outlives the kill because the kernel holds the bytes until they are read.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t writer = fork();
    if (writer == 0) {
      // The child leaves only through _exit or the kill, so it never runs on into the test
      // framework's own code or its exit handlers.
      close(report[0]);
      tracks::GpxTrackFile file;
      if (!file.Open(path, nullptr)) _exit(1);
      for (int s = 0;; ++s) {
        if (!file.Append(Point(s % 60))) _exit(1);
        const char done = 1;  // one byte per point in the file
        if (write(report[1], &done, 1) != 1) _exit(1);
      }
    }
    // The parent must give up its copy of the writing end, or the read loop below would never see
    // the end of the pipe.
    close(report[1]);
    // Let it write a while, a different while each round, then kill it mid-stride; round 0
    // kills it at once, before or while it makes the file.
    if (round > 0) std::this_thread::sleep_for(std::chrono::milliseconds(7 * round));
    // SIGKILL can't be caught, so neither Close nor a destructor runs in the writer. Waiting for
    // it ensures that it has ended before the file is examined.
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    size_t reported = 0;
    char buffer[4096];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) reported += static_cast<size_t>(n);
    close(report[0]);
    if (round == 0 && !std::filesystem::exists(path)) continue;  // killed before it made the file
    // Killed between writes, the file is valid as it is; killed inside a write, the next
    // open trims the cut point.
    if (!Parse(path)) {
      tracks::GpxTrackFile reopened;
      ASSERT_TRUE(reopened.Open(path, nullptr)) << "round " << round << ": the cut track is not continued";
      reopened.Close();
    }
    const auto track = Parse(path);
    ASSERT_TRUE(track) << "round " << round << ": the killed writer's file is not well-formed";
    // The kill may fall after a point was written but before its byte was sent, hence one point of
    // slack: 200 bytes read allow 200 or 201 points. Fewer would mean that a reported point was
    // lost.
    EXPECT_GE(track->points.size(), reported) << "round " << round;
    EXPECT_LE(track->points.size(), reported + 1) << "round " << round;
  }
}

TEST(TrackRecorder, RecordsTheEpochsItIsOfferedAndTheLogKeepsOnlyTalkerSentences) {
  platform::TestFolder folder;
  const std::string gpx = (folder.Path() / "t.gpx").string();
  const std::string log = (folder.Path() / "t.nmea").string();
  tracks::TrackRecorder track;
  tracks::NmeaLogRecorder nmea;
  std::string error;
  ASSERT_TRUE(track.Start(gpx, &error)) << error;
  ASSERT_TRUE(nmea.Start(log, &error)) << error;
  const std::string reply = WithChecksum("$PQVRR,NTR,CFG,caster,2101,user,secret");
  // The RMC supplies the date and the GGA makes the single point. The log takes both, but neither
  // the reply, whose address starts with P, nor the binary frame, which doesn't start with "$".
  for (const auto& sentence : {kRmc, kGgaRtk, reply, std::string("\xA0\xA2\x00\x02\xB0\xB3")}) {
    track.Offer(sentence);
    nmea.Offer(sentence);
  }
  // Points are written on another thread, so the count is settled only after Drain. It has to be
  // read before Stop, which resets it to 0.
  track.Drain();
  nmea.Drain();
  EXPECT_EQ(track.Points(), 1);
  track.Stop();
  nmea.Stop();
  const auto parsed = Parse(gpx);
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->points.size(), 1u);

  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u) << "the reply (with its password) and the binary frame stay out";
  // The time takes the first 24 characters and a space follows. The sentence is compared without
  // its two characters of line end, which the log replaces with its own.
  EXPECT_EQ(lines[0].substr(24), " " + kRmc.substr(0, kRmc.size() - 2));
  EXPECT_EQ(lines[0][10], 'T');
  EXPECT_EQ(lines[0][23], 'Z');
}

}  // namespace
