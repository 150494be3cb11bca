#include "setup/GnssChoices.h"

#include <gtest/gtest.h>

#include <climits>

namespace setup {
namespace {

TEST(GnssChoices, ElevationMaskReadsTheLeadingDecimalNumber) {
  struct Case {
    const wchar_t* text;
    int mask;
  };
  const Case cases[] = {
      {L"95", 95},
      {L"0", 0},
      {L"", 0},
      {L"abc", 0},
      {L"x12", 0},
      {L" 7", 7},
      {L"-5", -5},
      {L"+8", 8},
      {L"12abc", 12},
      {L"1.5", 1},
      {L"-", 0},
      {L"99999999999", INT_MAX},
      {L"-99999999999", INT_MIN},
      {L"2147483647", INT_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(ElevationMaskOfText(c.text), c.mask) << "case " << (&c - cases);
}

}  // namespace
}  // namespace setup
