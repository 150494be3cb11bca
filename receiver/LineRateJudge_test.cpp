/*
 * Feeds the judge byte strings and checks at which byte, if at all, it gives its verdict. Garbage
 * must be judged exactly at the bound, while the longest runs in real traffic must pass. A second
 * test checks that a verdict holds until Reset.
 */
#include "receiver/LineRateJudge.h"

#include <gtest/gtest.h>

#include <string>

namespace receiver {
namespace {

// The byte count at the verdict, or 0 without one.
size_t VerdictAt(LineRateJudge& judge, const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    if (judge.OnByte(static_cast<uint8_t>(bytes[i]))) return i + 1;
  return 0;
}

std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(LineRateJudge, GarbageIsAWrongRateWhatTheReceiversSendIsNot) {
  const std::string gga = "$GPGGA,120000.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
  const std::string banner =
      "RECEIVER VERSION: QV 4100 R2\r\nGNSS fw: 3.71.120\r\nSYS fw: 1.12.4\r\nBOARD SN: 41-0077310\r\n";
  // 3 + 77 + 2 = 82 characters. After its "$G" come 80 more, then the 87 of the banner and the
  // next "$", a run of 168 that stays below 192.
  const std::string longestSentence = "$GP" + std::string(77, 'x') + "\r\n";
  // 5 + 187 + 4 = 196 bytes. The explicit length is needed because the header holds a zero byte,
  // which would otherwise end the string.
  std::string tracker =
      std::string("\xA0\xA2\x00\xBC\x04", 5) + std::string(187, '\x11') + "\x0F\x0F\xB0\xB3";
  struct Case {
    const char* name;
    std::string bytes;
    uint32_t bound;
    size_t verdictAt;
  };
  const Case cases[] = {
      {"noise", std::string(1000, '\xC3'), kBoardBytesWithoutStart, 192},
      {"noise holding '$' but never a start", Repeat("$\xF0", 500), kChipBytesWithoutStart, 256},
      {"sentences", Repeat(gga, 40), kBoardBytesWithoutStart, 0},
      {"the longest sentences, the banner between", Repeat(longestSentence + banner, 10),
       kBoardBytesWithoutStart, 0},
      {"the chip's longest binary frames", Repeat(tracker, 10), kChipBytesWithoutStart, 0},
      {"a sentence's tail before the first start", std::string(150, 'x') + Repeat(gga, 5),
       kBoardBytesWithoutStart, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineRateJudge judge(c.bound);
    EXPECT_EQ(VerdictAt(judge, c.bytes), c.verdictAt);
    EXPECT_EQ(judge.WrongRate(), c.verdictAt != 0);
  }
}

TEST(LineRateJudge, TheVerdictStaysUntilReset) {
  LineRateJudge judge(kBoardBytesWithoutStart);
  ASSERT_EQ(VerdictAt(judge, std::string(300, '\x80')), 192u);
  EXPECT_TRUE(judge.OnByte('$'));
  EXPECT_TRUE(judge.OnByte('G'));
  judge.Reset();
  EXPECT_FALSE(judge.WrongRate());
  // One byte short of the bound: the count began again at zero.
  EXPECT_EQ(VerdictAt(judge, std::string(191, '\x80')), 0u);
}

}  // namespace
}  // namespace receiver
