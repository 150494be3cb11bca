/*
 * Checks the SiRF replay end to end: captures are built from payload bytes, run through
 * DecodeSirfCapture into a temporary file, and read back as parsed JSON. FrameText makes the bytes
 * and DecodeSirf does the round trip, returning one value per line, with the counts on request.
 * One test covers the printed records, the other damaged input.
 */
#include "tools/SirfCaptureDecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "sirf/SirfFrame.h"
#include "sirf/SirfTestFrames.h"

namespace tools {
namespace {

// The range constructor keeps zero bytes, which payloads such as {18, 0} contain.
std::string FrameText(const std::vector<uint8_t>& payload) {
  auto f = sirf::BuildFrame(payload);
  return std::string(f.begin(), f.end());
}

std::vector<nlohmann::json> DecodeSirf(const std::string& capture, DecodeCounts* counts = nullptr) {
  receiver::ReplayPort port(capture);
  port.SkipLeadingCommentLines();
  std::FILE* out = std::tmpfile();
  DecodeCounts c = DecodeSirfCapture(port, out);
  if (counts) *counts = c;
  std::rewind(out);
  std::string text;
  char chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, out)) > 0;) text.append(chunk, got);
  std::fclose(out);
  std::vector<nlohmann::json> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(SirfCaptureDecoder, PrintsRecordsAndAnswers) {
  sirf::test::Geodetic g;
  // Bit 1 marks satellite 2, which is why it alone prints used 1 below.
  g.mask = 1u << 1;
  std::string capture = "# a comment line\n" + FrameText(sirf::test::GeodeticPayload(g)) +
                        FrameText(sirf::test::TrackerPayload({{2, 100, 91, 45}, {0, 0, 0, 0}})) +
                        FrameText({11, 128}) + FrameText({12, 152}) + FrameText({18, 0}) +
                        FrameText(sirf::test::NavigationParametersPayload(1, 0, 125)) +
                        FrameText({6, 'G', 'S', 'W', 0x01, '3', 0}) + "$GPGGA,1*4B\r\n";
  DecodeCounts counts;
  auto lines = DecodeSirf(capture, &counts);
  // Eight inputs give seven lines: the GGA sentence is counted but prints nothing, and the comment
  // line is skipped before decoding.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0]["record"], "position");
  EXPECT_DOUBLE_EQ(lines[0]["latitude"].get<double>(), 46.5000123);
  EXPECT_EQ(lines[0]["satellitesUsed"], 7);
  EXPECT_EQ(lines[0]["utc"], "2024-05-17T12:30:45.678");
  // Raw 100 becomes azimuth 150 (times 1.5) and raw 91 becomes elevation 45 (halved, fraction
  // dropped).
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"record":"satellites","count":2,"satellites":[
      {"id":2,"elevation":45,"azimuth":150,"snr":45,"used":1},{"id":0,"elevation":0,"azimuth":0,"snr":0,"used":0}]})"));
  EXPECT_EQ(lines[2],
            nlohmann::json::parse(R"({"record":"acknowledgement","acknowledged":1,"message":128})"));
  EXPECT_EQ(lines[3],
            nlohmann::json::parse(R"({"record":"acknowledgement","acknowledged":0,"message":152})"));
  EXPECT_EQ(lines[4], nlohmann::json::parse(R"({"record":"okToSend","ok":0})"));
  // The mask of 125 is in tenths of a degree: 12.5 prints as 12.
  EXPECT_EQ(lines[5],
            nlohmann::json::parse(R"({"record":"navigationParameters","sbas":1,"elevationMask":12})"));
  EXPECT_EQ(lines[6], nlohmann::json::parse(R"({"record":"softwareVersion","text":"GSW?3"})"));
  EXPECT_EQ(counts.sentences, 8u);
  EXPECT_EQ(counts.lines, 7u);
}

TEST(SirfCaptureDecoder, DamagedFramesPrintNothing) {
  std::string good = FrameText({11, 128});
  std::string bad = good;
  bad[7] ^= 0x01;  // checksum
  DecodeCounts counts;
  // The four bytes are a frame start with length 0xFFFF; it must be dropped without losing the
  // good frame that follows.
  auto lines = DecodeSirf(bad + std::string("\xA0\xA2\xFF\xFF", 4) + good, &counts);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["record"], "acknowledgement");
  EXPECT_EQ(counts.rejected, 2u);
}

}  // namespace
}  // namespace tools
