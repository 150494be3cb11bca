/*
 * Checks the masking of PIN, password and login values and the way LineLog splits text into lines.
 * One table of lines and their masked forms serves two tests: the first masks each line whole, the
 * second feeds it to a SecretMasker in three pieces and expects the same text. The last test goes
 * through LineLog itself, with a collecting sink, without a sink and with a memory stream.
 */
#include "receiver/LineLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace receiver {
namespace {

struct MaskCase {
  const char* line;
  const char* masked;
};
// A masked value becomes "***" whatever its length, and a checksum after it stays readable:
// "pw*5A" gives "***" and then "*5A", written together as "****5A". A star with a single digit
// behind it is not taken for a checksum, so "PWD*5" becomes "PWD****".
const MaskCase kMaskCases[] = {
    {"$PQVRS,MDM,PAR,PIN,1234,PTC,0,PHN,+4912345,ADL,N\r\n",
     "$PQVRS,MDM,PAR,PIN,***,PTC,0,PHN,+4912345,ADL,N"},
    {"$PQVRS,MDM,PAR,PIN,99,PTC,1,APN,inet,LGN,user,PWD,secret\r\n",
     "$PQVRS,MDM,PAR,PIN,***,PTC,1,APN,inet,LGN,***,PWD,***"},
    {"$PQVRS,NTR,PAR,ADD,caster.example,PRT,2101,LGN,me,PWD,pw,TYP,0\r\n",
     "$PQVRS,NTR,PAR,ADD,caster.example,PRT,2101,LGN,***,PWD,***,TYP,0"},
    {"$PQVRR,DIP,RIP,10.0.0.1,PRT,2101,LGN,user,PWD,pw*5A\r\n",
     "$PQVRR,DIP,RIP,10.0.0.1,PRT,2101,LGN,***,PWD,****5A"},
    {"$PQVRR,MDM,ON,PWR:ON,PIN:1234,APN:inet,LGN=bob,PWD:x*00",
     "$PQVRR,MDM,ON,PWR:ON,PIN:***,APN:inet,LGN=***,PWD:***"
     "*00"},
    {"$PQVRS,MDM,PAR,PIN,,PTC,0", "$PQVRS,MDM,PAR,PIN,,PTC,0"},  // empty stays empty
    {"$PQVRS,DIP,RIP,h,PRT,1,LGN,PWD,PWD,secret", "$PQVRS,DIP,RIP,h,PRT,1,LGN,***,PWD,***"},  // login "PWD"
    {"$PQVRS,DIP,RIP,h,PRT,1,LGN", "$PQVRS,DIP,RIP,h,PRT,1,LGN"},
    {"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n",
     "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47"},
    {"$PQVRS,APN,PINE,PWDX", "$PQVRS,APN,PINE,PWDX"},  // words that only begin like a key
    // A checksum right after a key or its separator is no value.
    {"$PQVRS,MDM,PAR,PIN,*5A", "$PQVRS,MDM,PAR,PIN,*5A"},
    {"$PQVRS,NTR,PWD*5A", "$PQVRS,NTR,PWD*5A"},
    {"$PQVRS,NTR,PWD:*5A", "$PQVRS,NTR,PWD:*5A"},
    {"$PQVRS,NTR,PWD*5", "$PQVRS,NTR,PWD****"},
    {"$PQVRS,MDM,PAR,PIN,a*b,PTC,1", "$PQVRS,MDM,PAR,PIN,***,PTC,1"},
};

TEST(LineLog, MasksPinPasswordAndLogin) {
  for (const MaskCase& c : kMaskCases) {
    SCOPED_TRACE(c.line);
    // Most lines go in with their CR LF and are expected without it, so MaskSecrets has to drop
    // the line end too.
    EXPECT_EQ(MaskSecrets(c.line), c.masked);
  }
}

// Cut in three anywhere, each line masks as it does whole: no piece can hold a secret
// that the whole line's masked form does not.
TEST(LineLog, MasksALineCutAnywhereAsTheWholeLine) {
  for (const MaskCase& c : kMaskCases) {
    // The line end is taken off first because the masker is told of it by EndLine and not by the
    // characters.
    std::string_view line = c.line;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // Both cuts run from 0 to the full length and may coincide, so empty pieces and the uncut line
    // are covered as well. A line of 25 characters gives 26 * 27 / 2 = 351 pairs of cuts.
    for (size_t first = 0; first <= line.size(); ++first) {
      for (size_t second = first; second <= line.size(); ++second) {
        SecretMasker masker;
        std::string joined;
        masker.Append(line.substr(0, first), joined);
        masker.Append(line.substr(first, second - first), joined);
        masker.Append(line.substr(second), joined);
        masker.EndLine(joined);
        ASSERT_EQ(joined, c.masked) << c.line << " cut at " << first << " and " << second;
      }
    }
  }
  // The masker starts over after each line: a key at the end of one line masks nothing
  // in the next.
  SecretMasker masker;
  std::string out;
  masker.Append("$PQVRS,DIP,LGN,", out);
  masker.EndLine(out);
  masker.Append("$GPGGA,1", out);
  masker.EndLine(out);
  // Both lines were appended to one string, so they stand side by side. A state left over from
  // "LGN," would have masked "$GPGGA" as a login.
  EXPECT_EQ(out, "$PQVRS,DIP,LGN,$GPGGA,1");
}

TEST(LineLog, SplitsMultiLineTextsAndOnlyEverSeesMaskedLines) {
  std::vector<std::pair<LineDirection, std::string>> lines;
  // The sink's view ends with the call, hence the copy into a string.
  LineLog log([&](LineDirection d, std::string_view line) { lines.emplace_back(d, std::string(line)); });
  ASSERT_TRUE(log.Enabled());
  log.Sent("$PQVRS,MDM,PAR,PIN,4321,PTC,0,PHN,1,ADL,N\r\n");
  log.Received("RECEIVER VERSION: 1.0\r\nGNSS fw: 2.0\r\n\r\nSYS fw: 3.0\r\n");
  // One command and three banner lines: the empty line between the two CR LF pairs does not reach
  // the sink.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].first, LineDirection::Sent);
  EXPECT_EQ(lines[0].second, "$PQVRS,MDM,PAR,PIN,***,PTC,0,PHN,1,ADL,N");
  EXPECT_EQ(lines[1].first, LineDirection::Received);
  EXPECT_EQ(lines[1].second, "RECEIVER VERSION: 1.0");
  EXPECT_EQ(lines[3].second, "SYS fw: 3.0");

  LineLog silent;
  EXPECT_FALSE(silent.Enabled());
  silent.Sent("$PQVRS,RST\r\n");  // no sink: nothing happens

  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  ASSERT_NE(stream, nullptr);
  LineLog toStream = LineLog::ToStream(stream);
  toStream.Sent("$PQVRS,NTR,PAR,ADD,h,PRT,1,LGN,me,PWD,topsecret,TYP,0\r\n");
  toStream.Received("$PQVRR,ACK\r\n");
  // The memory stream's buffer and size are only settled by a flush or close, so the stream is
  // closed before they are read. The buffer then belongs to the test, which frees it.
  std::fclose(stream);
  const std::string written(buffer, size);
  std::free(buffer);
  EXPECT_EQ(written.find("topsecret"), std::string::npos);
  // The search starts at the blank after the time, which differs from run to run, and its LF shows
  // that no CR was written.
  EXPECT_NE(written.find(" > $PQVRS,NTR,PAR,ADD,h,PRT,1,LGN,***,PWD,***,TYP,0\n"), std::string::npos);
  EXPECT_NE(written.find(" < $PQVRR,ACK\n"), std::string::npos);
}

}  // namespace
}  // namespace receiver
