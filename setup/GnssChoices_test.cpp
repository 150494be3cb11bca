/*
 * Checks the parsing of the elevation field's text against a table of accepted and refused inputs.
 * Comparing optionals keeps a refusal distinct from a mask of 0.
 */
#include "setup/GnssChoices.h"

#include <gtest/gtest.h>

#include <optional>

namespace setup {
namespace {

TEST(GnssChoices, ElevationMaskIsAWholeNumberOfDegreesFrom0To90) {
  struct Case {
    const wchar_t* text;
    std::optional<int> mask;
  };
  // The last two rows do not fit a 32-bit int, whose largest value is 2147483647, so they must be
  // refused without wrapping into the range.
  const Case cases[] = {
      {L"0", 0},
      {L"90", 90},
      {L"15", 15},
      {L" 7\t", 7},
      {L"007", 7},
      {L"95", std::nullopt},
      {L"91", std::nullopt},
      {L"", std::nullopt},
      {L"   ", std::nullopt},
      {L"abc", std::nullopt},
      {L"x12", std::nullopt},
      {L"12abc", std::nullopt},
      {L"1 2", std::nullopt},
      {L"-5", std::nullopt},
      {L"+8", std::nullopt},
      {L"1.5", std::nullopt},
      {L"-", std::nullopt},
      {L"99999999999", std::nullopt},
      {L"2147483648", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ElevationMaskOfText(c.text), c.mask) << "case " << (&c - cases);
}

}  // namespace
}  // namespace setup
