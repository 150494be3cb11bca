// The pure parts of a correction link: source URLs, the caster's answer head and chunked
// body, GGA checks, the reconnect schedule and the rate-limited writer.
#include <gtest/gtest.h>

#include "corrections/CorrectionUrl.h"
#include "corrections/CorrectionWriter.h"
#include "corrections/GgaSentence.h"
#include "corrections/NtripRequest.h"
#include "corrections/NtripResponse.h"
#include "corrections/ReconnectSchedule.h"
#include "corrections/Rtcm3TestFrames.h"

namespace corrections {
namespace {

TEST(SourceUrl, ParsesEveryKindAndRefusesMalformedOnes) {
  struct Case {
    const char* url;
    SourceKind kind;
    const char* host;
    int port;
    const char* mount;
    const char* user;
    const char* password;
    const char* path;
    uint32_t baud;
  };
  const Case cases[] = {
      {"ntrip://caster.example/MOUNT", SourceKind::kNtrip, "caster.example", 2101, "MOUNT", "", "", "",
       38400},
      {"ntrip://u:p%40ss@host:2102/M1", SourceKind::kNtrip, "host", 2102, "M1", "u", "p@ss", "", 38400},
      {"ntrip1://u@host/M", SourceKind::kNtrip1, "host", 2101, "M", "u", "", "", 38400},
      {"ntrips://host:443/M", SourceKind::kNtrips, "host", 443, "M", "", "", "", 38400},
      {"ntrip://[::1]:2101/M", SourceKind::kNtrip, "::1", 2101, "M", "", "", "", 38400},
      {"tcp://10.0.0.2:5000", SourceKind::kTcp, "10.0.0.2", 5000, "", "", "", "", 38400},
      {"serial:/dev/ttyUSB1", SourceKind::kSerial, "", 2101, "", "", "", "/dev/ttyUSB1", 38400},
      {"serial:/dev/ttyUSB1:9600", SourceKind::kSerial, "", 2101, "", "", "", "/dev/ttyUSB1", 9600},
      {"file:/tmp/a.rtcm3", SourceKind::kFile, "", 2101, "", "", "", "/tmp/a.rtcm3", 38400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const UrlResult result = ParseSourceUrl(c.url);
    ASSERT_TRUE(result.spec.has_value()) << result.error;
    EXPECT_EQ(result.spec->kind, c.kind);
    EXPECT_EQ(result.spec->host, c.host);
    if (c.kind != SourceKind::kSerial && c.kind != SourceKind::kFile) {
      EXPECT_EQ(result.spec->port, c.port);
    }
    EXPECT_EQ(result.spec->mountPoint, c.mount);
    EXPECT_EQ(result.spec->user, c.user);
    EXPECT_EQ(result.spec->password, c.password);
    EXPECT_EQ(result.spec->path, c.path);
    EXPECT_EQ(result.spec->baud, c.baud);
  }
  const char* const refused[] = {
      "ntrip://host",     "ntrip://host/",  "ntrip://host:0/M",         "ntrip://host:70000/M",
      "ntrip://host:x/M", "ntrip:///M",     "ntrip://host/a/b",         "ntrip://u:%zz@host/M",
      "tcp://host",       "serial:ttyUSB1", "serial:/dev/ttyUSB1:fast", "file:",
      "http://x/M",
  };
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    const UrlResult result = ParseSourceUrl(url);
    EXPECT_FALSE(result.spec.has_value());
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(SourceUrl, DashPasswordIsReadLaterAndNoPasswordIsEverDescribed) {
  const UrlResult dash = ParseSourceUrl("ntrip://user:-@host/M");
  ASSERT_TRUE(dash.spec);
  EXPECT_TRUE(dash.spec->passwordFromStdin);
  EXPECT_TRUE(dash.spec->password.empty());
  const UrlResult clear = ParseSourceUrl("ntrip://user:secret@host/M");
  EXPECT_EQ(DescribeSource(*clear.spec), "ntrip://user@host:2101/M");
  EXPECT_EQ(ParseSourceUrl("ntrip://user:secret@host:x/M").error.find("secret"), std::string::npos);
}

TEST(NtripRequest, Version2AndVersion1WithBasicLogin) {
  SourceSpec spec = *ParseSourceUrl("ntrip://Aladdin:open%20sesame@host:2101/M").spec;
  const std::string v2 = BuildNtripRequest(spec, true, false);
  EXPECT_EQ(v2.rfind("GET /M HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(v2.find("Ntrip-Version: Ntrip/2.0\r\n"), std::string::npos);
  EXPECT_NE(v2.find("User-Agent: NTRIP Ombrel/"), std::string::npos);
  EXPECT_NE(v2.find("Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"), std::string::npos);
  EXPECT_EQ(v2.substr(v2.size() - 4), "\r\n\r\n");
  const std::string v1 = BuildNtripRequest(spec, false, true);
  EXPECT_EQ(v1.rfind("GET / HTTP/1.0\r\n", 0), 0u);
  EXPECT_EQ(v1.find("Ntrip-Version"), std::string::npos);
}

ResponseKind ParseWhole(std::string_view text, ResponseHead* head = nullptr,
                        std::string_view* body = nullptr) {
  ResponseHeadParser parser;
  std::string_view rest = text;
  const ResponseKind kind = parser.Feed(&rest);
  if (head) *head = parser.Head();
  if (body) *body = rest;
  return kind;
}

TEST(NtripResponse, AHangUpAfterAWholeStatusLineEndsARefusalButNeverData) {
  struct Case {
    const char* text;
    ResponseKind kind;
  };
  const Case cases[] = {
      {"HTTP/1.0 401 Unauthorized\r\n", ResponseKind::kUnauthorized},
      {"HTTP/1.1 404 Not Found\r\nServer: x\r\n", ResponseKind::kNotFound},
      {"HTTP/1.1 503 Busy\r\n", ResponseKind::kHttpError},
      {"SOURCETABLE 200 OK\r\nServer: x\r\n", ResponseKind::kSourceTable},
      {"HTTP/1.1 200 OK\r\nContent-Type: gnss/data\r\n", ResponseKind::kIncomplete},
      {"HTTP/1.0 401 Unauth", ResponseKind::kIncomplete},
      {"", ResponseKind::kIncomplete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ResponseHeadParser parser;
    std::string_view rest = c.text;
    ASSERT_EQ(parser.Feed(&rest), ResponseKind::kIncomplete);
    EXPECT_EQ(parser.End(), c.kind);
    EXPECT_EQ(parser.End(), c.kind) << "the same again";
  }
}

TEST(NtripResponse, ClassifiesEveryAnswerAndLeavesTheBody) {
  struct Case {
    const char* text;
    ResponseKind kind;
    const char* body;
  };
  const Case cases[] = {
      {"ICY 200 OK\r\n\xd3\x00", ResponseKind::kData, "\xd3\x00"},
      {"ICY 200 OK\r\nServer: x\r\n\r\n\xd3", ResponseKind::kData, "Server: x\r\n\r\n\xd3"},
      {"SOURCETABLE 200 OK\r\nServer: x\r\n\r\nSTR;", ResponseKind::kSourceTable, "STR;"},
      {"HTTP/1.1 200 OK\r\nContent-Type: gnss/data\r\nTransfer-Encoding: chunked\r\n\r\n5",
       ResponseKind::kData, "5"},
      {"HTTP/1.1 200 OK\r\nContent-Type: gnss/sourcetable\r\n\r\nCAS", ResponseKind::kSourceTable, "CAS"},
      {"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<html>", ResponseKind::kWebPage,
       "<html>"},
      {"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic\r\n\r\n", ResponseKind::kUnauthorized, ""},
      {"HTTP/1.0 404 Not Found\r\n\r\n", ResponseKind::kNotFound, ""},
      {"HTTP/1.1 503 Busy\r\n\r\n", ResponseKind::kHttpError, ""},
      {"<!DOCTYPE html><html><body>Error</body></html>\r\n", ResponseKind::kWebPage, ""},
      {"\xd3\x01\x13garbage garbage garbage garbage garbage garbage garbage garbage garbage",
       ResponseKind::kNotNtrip, ""},
      {"ICY 200 OK", ResponseKind::kIncomplete, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string_view body;
    const ResponseKind kind = ParseWhole(c.text, nullptr, &body);
    EXPECT_EQ(kind, c.kind);
    if (kind != ResponseKind::kNotNtrip && kind != ResponseKind::kWebPage) {
      EXPECT_EQ(body, c.body);
    }
    // Cut-independent: byte by byte gives the same.
    ResponseHeadParser drip;
    ResponseKind dripKind = ResponseKind::kIncomplete;
    const std::string_view text = c.text;
    for (size_t i = 0; i < text.size() && dripKind == ResponseKind::kIncomplete; ++i) {
      std::string_view one = text.substr(i, 1);
      dripKind = drip.Feed(&one);
    }
    EXPECT_EQ(dripKind, c.kind);
  }
}

TEST(NtripResponse, AnEndlessHeadStopsAtItsBound) {
  std::string endless = "HTTP/1.1 200 OK\r\n";
  while (endless.size() < 3 * ResponseHeadParser::kMaxHead) endless += "X-Filler: aaaaaaaaaaaaaaaa\r\n";
  std::string_view body;
  EXPECT_EQ(ParseWhole(endless, nullptr, &body), ResponseKind::kHeadTooLong);
  EXPECT_GE(body.size(), endless.size() - ResponseHeadParser::kMaxHead - 1);
}

TEST(ChunkedBody, ChunksCutAnywhereGiveTheSameDataAndBadSizesFail) {
  const std::string body = "3\r\nabc\r\n1;ext=1\r\nd\r\nA\r\n0123456789\r\n0\r\nTrailer: x\r\n\r\n";
  for (size_t cut = 1; cut <= body.size(); ++cut) {
    ChunkedDecoder decoder;
    std::string out;
    ChunkedDecoder::Status status = ChunkedDecoder::Status::kMore;
    for (size_t i = 0; i < body.size(); i += cut)
      status = decoder.Feed(std::string_view(body).substr(i, cut), &out);
    EXPECT_EQ(status, ChunkedDecoder::Status::kEnd) << cut;
    EXPECT_EQ(out, "abcd0123456789") << cut;
  }
  for (const std::string& bad : {std::string("zz\r\nab"), std::string("3\r\nabcX"), std::string(100, '1')}) {
    ChunkedDecoder decoder;
    std::string out;
    EXPECT_EQ(decoder.Feed(bad, &out), ChunkedDecoder::Status::kError) << bad;
  }
}

TEST(GgaSentence, OnlyAChecksummedGgaWithAFixGoes) {
  const std::string good = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
  EXPECT_TRUE(IsGgaWithFix(good));
  EXPECT_TRUE(IsGgaWithFix(good + "\r\n"));
  EXPECT_FALSE(
      IsGgaWithFix("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48"));  // checksum
  EXPECT_FALSE(IsGgaWithFix("$GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,*46"));  // no fix
  EXPECT_FALSE(
      IsGgaWithFix("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A"));  // not GGA
  EXPECT_FALSE(
      IsGgaWithFix("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));  // no checksum
}

TEST(ReconnectSchedule, TwelveAttemptsInTheFirstMinuteThenBackingOffToFiveMinutes) {
  ReconnectSchedule schedule;
  std::chrono::seconds elapsed{0};
  int attemptsInFirstMinute = 1;  // the first attempt, at 0
  std::chrono::seconds last{0};
  for (int i = 0; i < 40; ++i) {
    const auto delay = schedule.NextDelay();
    EXPECT_GE(delay, last);
    EXPECT_LE(delay, ReconnectSchedule::kLongestDelay);
    last = delay;
    elapsed += delay;
    if (elapsed < std::chrono::seconds(60)) ++attemptsInFirstMinute;
  }
  EXPECT_LE(attemptsInFirstMinute, 12);
  EXPECT_GE(attemptsInFirstMinute, 10);
  EXPECT_EQ(last, ReconnectSchedule::kLongestDelay);
  schedule.Succeeded();
  EXPECT_EQ(schedule.NextDelay(), ReconnectSchedule::kFirstDelay);
}

TEST(CorrectionWriter, WholeFramesUpToTheLineRateTheRestCountedAndDropped) {
  std::vector<std::string> written;
  CorrectionWriter writer(
      [&](std::string_view bytes) {
        written.emplace_back(bytes);
        return true;
      },
      9600);                                                         // 960 bytes a second
  const Rtcm3Frame frame(testing::Frame(std::string(397, '\x11')));  // 403 bytes
  const auto t0 = CorrectionWriter::Clock::now();
  // Ten frames in one instant: the saved budget (one largest frame at this rate) takes two.
  for (int i = 0; i < 10; ++i) writer.Write(frame, t0);
  EXPECT_EQ(writer.Counts().framesWritten, 2u);
  EXPECT_EQ(writer.Counts().framesDropped, 8u);
  EXPECT_EQ(writer.Counts().bytesDropped, 8u * 403);
  // One second later the line has room for two more.
  for (int i = 0; i < 10; ++i) writer.Write(frame, t0 + std::chrono::seconds(1));
  EXPECT_EQ(writer.Counts().framesWritten, 4u);
  for (const std::string& bytes : written) EXPECT_EQ(bytes, frame.Bytes());
}

}  // namespace
}  // namespace corrections
