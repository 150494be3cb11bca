/*
 * Checks the source table and the request answers without opening a socket or starting a thread.
 * Config builds one table for the request test, with an open mount point, one that needs a login
 * and one that must be ignored. Each request text goes straight to AnswerRequest, and the start of
 * the answer and its two flags are compared.
 */
#include "sim/caster/Caster.h"

#include <gtest/gtest.h>

#include "sim/common/Tcp.h"
#include "tests/data/TestData.h"

namespace sim::caster {
namespace {

// OPEN is in the table alone and so needs no login. LOCKED is missing from the text and gets its
// line through EnsureListed. AFTER stands behind ENDSOURCETABLE, where parsing has stopped.
CasterConfig Config() {
  CasterConfig c;
  c.table = SourceTable::Parse(
      "# comment\nSOURCETABLE 200 OK\r\nServer: x\r\n\r\nCAS;c;2101;x\r\nNET;n;x\r\n"
      "STR;OPEN;Open;RTCM "
      "3.2;;2;GPS;N;DEU;48.1;11.5;1;0;g;none;N;N;9600;\r\nENDSOURCETABLE\r\nSTR;AFTER;;\r\n");
  c.mounts.push_back({"LOCKED", "user", "pass"});
  c.table.EnsureListed(c.mounts[0], 48.0, 11.0);
  return c;
}

TEST(SourceTable, KeepsTheTableLinesOfARealCasterAnswer) {
  SourceTable t;
  std::string error;
  ASSERT_TRUE(SourceTable::Load(testdata::Path("gpsd/ntrip_sourcetable.log"), &t, &error)) << error;
  // The order counts too: the names must come as they stand in the file.
  EXPECT_EQ(t.MountPoints(), (std::vector<std::string>{"VRS_3_2G", "MAC_3_2G", "FKP_3_2G", "EPS"}));
  for (const auto& l : t.Lines())
    EXPECT_TRUE(l.rfind("CAS;", 0) == 0 || l.rfind("NET;", 0) == 0 || l.rfind("STR;", 0) == 0) << l;
  // "ENDSOURCETABLE" has 14 characters and CR LF adds 2, hence 16.
  EXPECT_EQ(t.Body().substr(t.Body().size() - 16), "ENDSOURCETABLE\r\n");
  EXPECT_FALSE(SourceTable::Load("/nonexistent", &t, &error));
}

TEST(Caster, AnswersEachKindOfRequest) {
  CasterConfig c = Config();
  std::string goodAuth = "Authorization: Basic " + Base64Encode("user:pass") + "\r\n";
  std::string badAuth = "Authorization: Basic " + Base64Encode("user:wrong") + "\r\n";
  const std::string v2 = "Ntrip-Version: Ntrip/2.0\r\n";
  // The start of the answer tells the NTRIP versions apart, while the flags tell whether data
  // follows it and in which form.
  struct Case {
    std::string request;
    std::string startsWith;
    bool streams;
    bool chunked;
  } cases[] = {
      {"GET / HTTP/1.0\r\n\r\n", "SOURCETABLE 200 OK\r\n", false, false},
      {"GET / HTTP/1.1\r\n" + v2 + "\r\n", "HTTP/1.1 200 OK\r\nNtrip-Version: Ntrip/2.0\r\n", false, false},
      {"GET /OPEN HTTP/1.0\r\n\r\n", "ICY 200 OK\r\n", true, false},
      {"GET /OPEN HTTP/1.1\r\n" + v2 + "\r\n", "HTTP/1.1 200 OK\r\n", true, true},
      {"GET /LOCKED HTTP/1.0\r\n" + goodAuth + "\r\n", "ICY 200 OK\r\n", true, false},
      {"GET /LOCKED HTTP/1.0\r\n" + badAuth + "\r\n", "HTTP/1.0 401 Unauthorized\r\n", false, false},
      {"GET /LOCKED HTTP/1.1\r\n" + v2 + "\r\n", "HTTP/1.1 401 Unauthorized\r\n", false, false},
      {"GET /NOPE HTTP/1.0\r\n\r\n", "SOURCETABLE 200 OK\r\n", false, false},
      {"GET /NOPE HTTP/1.1\r\n" + v2 + "\r\n", "HTTP/1.1 404 Not Found\r\n", false, false},
      {"POST / HTTP/1.1\r\n\r\n", "HTTP/1.0 400 Bad Request\r\n", false, false},
      {"GET /AFTER HTTP/1.0\r\n\r\n", "SOURCETABLE 200 OK\r\n", false,
       false},  // after ENDSOURCETABLE: not listed
  };
  for (const auto& k : cases) {
    CasterAnswer a = AnswerRequest(c, k.request);
    // rfind from position 0 can match just at the start, so this tests a prefix.
    EXPECT_EQ(a.text.rfind(k.startsWith, 0), 0u) << k.request << "\n" << a.text;
    EXPECT_EQ(a.streams, k.streams) << k.request;
    EXPECT_EQ(a.chunked, k.chunked) << k.request;
  }
  CasterAnswer table = AnswerRequest(c, "GET / HTTP/1.0\r\n\r\n");
  // Skips the 4 characters of the blank line that ends the headers.
  std::string body = table.text.substr(table.text.find("\r\n\r\n") + 4);
  EXPECT_EQ(body, c.table.Body());
  // The announced length must be that of the body alone, in bytes.
  EXPECT_NE(table.text.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
  // The name appears twice because EnsureListed uses it for the field after the mount point as
  // well.
  EXPECT_NE(body.find("STR;LOCKED;LOCKED;"), std::string::npos);
  EXPECT_EQ(body.find("AFTER"), std::string::npos);
}

}  // namespace
}  // namespace sim::caster
