/*
 * Tests the decoding of board and plain NMEA captures at two levels. Decode runs
 * DecodeBoardCapture in-process on text held in memory and returns the printed lines, which the
 * first tests compare exactly or read back as numbers. RunDecode starts the built program through
 * a shell to check its exit status, its messages and the replay of a plain NMEA receiver.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "receiver/Decoders.h"
#include "receiver/ReplayPort.h"
#include "tests/data/TestData.h"
#include "tools/BoardCaptureDecoder.h"

namespace tools {
namespace {

// One full epoch of the board receiver: GGA, GSA, a GSV set, GST, VTG, ZDA and VEC.
const std::string kFullEpoch =
    "$GPGGA,213121.000,4404.1295864,N,12118.8685453,W,2,07,1.2,1102.537,M,-20.300,M,,0000*5F\r\n"
    "$GPGSA,A,3,09,23,08,11,27,28,,,,,,,2.5,1.2,2.2*39\r\n"
    "$GPGSV,2,1,06,09,42,158,28,23,12,147,29,08,40,079,23,11,06,123,28*71\r\n"
    "$GPGSV,2,2,06,27,23,047,20,30,64,305,15.5*62\r\n"
    "$GPGST,213121.000,16.1,22.2,10.2,2.0,0.4,0.6,1.4*57\r\n"
    "$GPVTG,122.7,T,,M,000.0,N,000.0,K,D*0E\r\n"
    "$GPZDA,213121.000,07,04,2016,00,00*52\r\n"
    "$PQVRR,VEC,1,8,0.5,12.5,-3.25,0.75,0,0,0,0,0,0,1*27\r\n";

// Returns all that the board decoder prints for the capture. The decoder writes to a FILE, so a
// temporary one collects the lines. restoreCr is for captures whose lines end in a bare LF.
std::string Decode(std::string capture, bool restoreCr = false) {
  receiver::ReplayPort port(std::move(capture));
  // Both settings are made before the decoder reads its first byte.
  port.SkipLeadingCommentLines();
  if (restoreCr) port.RestoreCrBeforeLf();
  std::FILE* out = std::tmpfile();
  DecodeBoardCapture(port, out);
  // Switching a stream from writing to reading needs a reposition in between; this one also goes
  // back to the start.
  std::rewind(out);
  std::string text;
  char chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, out)) > 0;) text.append(chunk, got);
  std::fclose(out);
  return text;
}

// The satellites come first because their set is complete at the second GSV, while the position
// waits for VEC. Latitude 4404.1295864 is 44 + 4.1295864 / 60 = 44.06882644. The ellipsoid height
// is 1102.537 - 20.3, the horizontal error the square root of 0.4² + 0.6², about 0.7211. Satellite
// 30 is missing from GSA, hence used 0, and its snr 15.5 prints as 16.
TEST(OmbrelDecode, PrintsTheRecordsOfOneFullEpochExactly) {
  EXPECT_EQ(Decode(kFullEpoch),
            "{\"record\":\"satellites\",\"count\":6,\"satellites\":["
            "{\"id\":9,\"elevation\":42,\"azimuth\":158,\"snr\":28,\"used\":1},"
            "{\"id\":23,\"elevation\":12,\"azimuth\":147,\"snr\":29,\"used\":1},"
            "{\"id\":8,\"elevation\":40,\"azimuth\":79,\"snr\":23,\"used\":1},"
            "{\"id\":11,\"elevation\":6,\"azimuth\":123,\"snr\":28,\"used\":1},"
            "{\"id\":27,\"elevation\":23,\"azimuth\":47,\"snr\":20,\"used\":1},"
            "{\"id\":30,\"elevation\":64,\"azimuth\":305,\"snr\":16,\"used\":0}]}\n"
            "{\"record\":\"position\",\"latitude\":44.06882644,\"longitude\":-121.314475755,"
            "\"ellipsoidHeight\":1082.2370007629395,\"vectorX\":12.5,\"vectorY\":-3.25,\"vectorZ\":0.75,"
            "\"altitude\":1102.537,\"gpsWeek\":1891,\"timeOfWeek\":423096,\"satellitesUsed\":7,\"pdop\":2.5,"
            "\"hdop\":1.2000000476837158,\"course\":122.7,\"speed\":0,\"glonassUsed\":0,\"fixMode\":3,"
            "\"correctionAge\":0,\"horizontalError\":0.7211102843284607,\"verticalError\":1.399999976158142,"
            "\"utc\":\"2016-04-07T21:31:21.000\"}\n");
}

// Each capture holds replies only, without an epoch. A sentence without a checksum is accepted,
// but a wrong one, as in the last case, is not. In the modem case the fields the reply leaves out
// print as empty strings, and an unset password stays empty instead of turning into "***".
TEST(OmbrelDecode, PrintsEachReplyKindAndMasksSecrets) {
  struct Case {
    std::string capture;
    std::string expected;
  };
  const Case cases[] = {
      {"$PQVRR,ACK\r\n$PQVRR,NAK\r\n", "{\"record\":\"ack\"}\n{\"record\":\"nak\"}\n"},
      {"$PQVRR,PEM,15\r\n", "{\"record\":\"elevationMask\",\"degrees\":15}\n"},
      {"$PQVRR,NTR,OK\r\n", "{\"record\":\"status\",\"reply\":\"NTR\",\"status\":1}\n"},
      {"$PQVRR,NTR,ADD,host,PRT,2101,LGN,me,PWD,secret\r\n",
       "{\"record\":\"ntripParameters\",\"address\":\"host\",\"port\":2101,\"login\":\"me\",\"password\":\"**"
       "*\"}\n"},
      {"$PQVRR,NTR,TBL\r\nno table\r\n", ""},
      {"$PQVRR,MDM,INI,OK\r\n", "{\"record\":\"status\",\"reply\":\"MDM\",\"status\":1}\n"},
      {"$PQVRR,MDM,INIT,PIN,1234,PTC,1\r\n",  // the state INIT, not the outcome of INI
       "{\"record\":\"modem\",\"state\":3,\"power\":\"\",\"pin\":\"***\",\"band\":\"\",\"protocol\":\"1\","
       "\"cbs\":\"\",\"apn\":\"\",\"login\":\"\",\"password\":\"\",\"ipType\":\"\",\"phone\":\"\","
       "\"autoDial\":\"\",\"rno\":0}\n"},
      {"$PQVRR,BTH,PRT,COM5\r\n", "{\"record\":\"bluetooth\",\"port\":\"COM5\"}\n"},
      {"$PQVRR,FIL,CUR,a\"b\\c\r\n", "{\"record\":\"currentFile\",\"name\":\"a\\\"b\\\\c\"}\n"},
      // An overlong form and a surrogate are not UTF-8: each of their bytes prints as U+FFFD.
      {"$PQVRR,FIL,CUR,a\xC0\xAF"
       "b\r\n$PQVRR,FIL,CUR,\xED\xA0\x80\r\n",
       "{\"record\":\"currentFile\",\"name\":\"a\xEF\xBF\xBD\xEF\xBF\xBD"
       "b\"}\n{\"record\":\"currentFile\",\"name\":\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"}\n"},
      {"RECEIVER VERSION: 2.1\r\nGNSS fw: 3\r\nSYS fw: 4\r\nEND\r\n",
       "{\"record\":\"version\",\"gnssFirmware\":\"3\",\"systemFirmware\":\"4\",\"receiverVersion\":\"2.1\"}"
       "\n"},
      {"$PQVRR,WTI,42,1\r\n", "{\"record\":\"timeToFix\",\"seconds\":42}\n"},
      {"$PQVRR,PEM,15*00\r\n$GNGGA,1\r\n", ""},  // rejected and unrecognised sentences print nothing
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.capture), c.expected) << c.capture;
}

TEST(OmbrelDecode, NumbersReadBackToTheSameDouble) {
  // GGA carries the fields; one VEC per GGA publishes them. The receiver's own GGA
  // decoder gives each epoch's latitude, to be compared with what is printed.
  std::string withEpochs;
  // One entry for each GGA, in capture order, so the printed positions can be matched by index.
  std::vector<double> decodedLatitudes;
  std::istringstream lines(testdata::Read("gpsd/bu353-glonass.log"));
  for (std::string line; std::getline(lines, line);) {
    // getline drops the LF but keeps a CR, so adding the LF back restores the line as it was in
    // the capture.
    withEpochs += line + "\n";
    if (line.rfind("$GPGGA", 0) != 0) continue;
    // Placed right after its GGA, so that it publishes that latitude before the next GGA replaces
    // it. It ends in a bare LF, which is why Decode is called with restoreCr set.
    withEpochs += "$PQVRR,VEC,0,0,0,0.1,0.2,0.3,0,0,0,0,0,0,0\n";
    // The sentence is handed to the decoder without its line ending.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A fresh state for each sentence makes the expected latitude depend on this GGA alone; the
    // empty port supplies no bytes.
    receiver::ReplayPort noPort("");
    ReceiverState state(&noPort);
    ASSERT_EQ(receiver::DecodeSentence(state, receiver::kSentenceGga, line), receiver::DecodeResult::kDecoded)
        << line;
    decodedLatitudes.push_back(state.working.position.latitude);
  }
  std::istringstream output(Decode(withEpochs, true));
  size_t positions = 0;
  int fixes = 0, longForms = 0;
  for (std::string line; std::getline(output, line);) {
    const auto record = nlohmann::json::parse(line);  // every line is valid JSON
    if (record["record"] != "position") continue;
    // Checked before the index is used, so one position too many fails the test instead of reading
    // past the end.
    ASSERT_LT(positions, decodedLatitudes.size());
    const double expected = decodedLatitudes[positions++];
    // The printed text itself, read back with the C library's conversion.
    constexpr std::string_view kKey = "\"latitude\":";
    const size_t at = line.find(kKey);
    ASSERT_NE(at, std::string::npos) << line;
    const char* number = line.c_str() + at + kKey.size();
    char* numberEnd = nullptr;
    // Compared exactly, without a tolerance: the shortest round-trip form must give back the same
    // bits. numberEnd marks where the printed number stops.
    EXPECT_EQ(std::strtod(number, &numberEnd), expected) << line;
    const std::string_view printed(number, static_cast<size_t>(numberEnd - number));
    // Counts digits only, leaving out the sign and the point: 44.06882644 has 10 and would not
    // count as a long form.
    if (std::count_if(printed.begin(), printed.end(), [](char c) { return c >= '0' && c <= '9'; }) >= 15)
      ++longForms;
    if (expected != 0) ++fixes;  // later epochs of this capture have no fix
  }
  // Together these show that each GGA gave one position and that the loop compared them all, with
  // real fixes and long numbers among them.
  EXPECT_EQ(positions, 18u);
  EXPECT_EQ(positions, decodedLatitudes.size());
  EXPECT_GT(fixes, 5);
  EXPECT_GT(longForms, 0);  // some latitudes need 15 or more digits to read back exactly
}

// The program itself: exit status and messages.
int RunDecode(const std::string& arguments, std::string* output) {
  // The shell splits the arguments, which is what lets a test pass "- < /dev/null". Its 2>&1
  // merges the error stream into the output, so messages and records arrive in one string.
  std::FILE* pipe = popen((std::string(OMBREL_DECODE_PATH) + " " + arguments + " 2>&1").c_str(), "r");
  char chunk[4096];
  output->clear();
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output->append(chunk, got);
  // pclose returns a wait status, not the exit code. A program ended by a signal gives -1, which
  // matches no expected status.
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OmbrelDecode, ExitStatusAndHelp) {
  std::string output;
  EXPECT_EQ(RunDecode("--help", &output), 0);
  for (const char* kind : {"position", "satellites", "ack", "ntripParameters", "version", "nmeaOutput"})
    EXPECT_NE(output.find(kind), std::string::npos) << kind;
  EXPECT_EQ(RunDecode("/nonexistent/capture.log", &output), 2);
  EXPECT_NE(output.find("cannot read /nonexistent/capture.log"), std::string::npos) << output;
  EXPECT_EQ(RunDecode("/", &output), 2);  // a directory cannot be read as a capture
  EXPECT_EQ(RunDecode("--bogus", &output), 2);
  EXPECT_EQ(RunDecode(testdata::Path("gpsd/skytraq-dgps.log"), &output), 0);
  // Empty input is not an error: the status is 0 and neither stream carries any text.
  EXPECT_EQ(RunDecode("- < /dev/null", &output), 0);
  EXPECT_EQ(output, "");
}

// A plain NMEA receiver's capture, with no epoch-complete sentence: one position per
// epoch at the times gpsd reports, and the satellites of every system (GP and GL GSV).
TEST(OmbrelDecode, ReplaysAPlainNmeaReceiverByItsEpochs) {
  std::string output;
  ASSERT_EQ(RunDecode("--receiver nmea " + testdata::Path("gpsd/bu353-glonass.log"), &output), 0);
  std::istringstream lines(output);
  std::string line;
  int positions = 0;
  // The largest set seen in the whole capture, taken from the length of the array and not from the
  // printed count.
  size_t mostSatellites = 0;
  bool glonass = false;
  while (std::getline(lines, line)) {
    const auto record = nlohmann::json::parse(line);
    if (record["record"] == "position") ++positions;
    if (record["record"] == "satellites") {
      mostSatellites = std::max(mostSatellites, record["satellites"].size());
      // NMEA numbers GLONASS satellites from 65 to 96, so one id in that range proves that the GL
      // sentences were read too.
      for (const auto& s : record["satellites"])
        glonass |= s["id"].get<int>() >= 65 && s["id"].get<int>() <= 96;
    }
  }
  // The board replay of the same capture above gives 18, one for each GGA with its added VEC; here
  // the epochs come from the sentences themselves.
  EXPECT_EQ(positions, 19);  // gpsd's TPV reports of the capture, one a second
  EXPECT_EQ(mostSatellites, 22u);
  EXPECT_TRUE(glonass);
  // A kind that does not exist and a missing value both end as usage errors.
  EXPECT_EQ(RunDecode("--receiver bogus -", &output), 2);
  EXPECT_EQ(RunDecode("--receiver", &output), 2);
}

}  // namespace
}  // namespace tools
