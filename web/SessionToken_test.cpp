/*
 * Checks that tokens are well formed and differ from one another, that near misses are refused,
 * and that cookie lookup goes by the exact name.
 */
#include "web/SessionToken.h"

#include <gtest/gtest.h>

#include <set>

namespace web {
namespace {

TEST(SessionToken, IsSixtyFourFreshHexDigits) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    SessionToken token = SessionToken::Generate();
    ASSERT_EQ(token.Text().size(), 64u);
    EXPECT_EQ(token.Text().find_first_not_of("0123456789abcdef"), std::string::npos);
    // insert reports false for a value already in the set, so a repeated token fails here.
    EXPECT_TRUE(seen.insert(token.Text()).second);
  }
}

TEST(SessionToken, MatchesOnlyItself) {
  SessionToken token = SessionToken::Generate();
  const std::string& t = token.Text();
  EXPECT_TRUE(token.Matches(t));
  std::string flipped = t;
  // Changes the last digit to one that surely differs, keeping the length at 64 so that the byte
  // comparison itself has to refuse it.
  flipped.back() = flipped.back() == '0' ? '1' : '0';
  for (const std::string& other : {std::string(), t.substr(0, 63), t + "0", flipped, std::string(64, '0')})
    EXPECT_FALSE(token.Matches(other)) << other;
  EXPECT_FALSE(SessionToken("").Matches(""));  // a server without a token admits nobody
}

TEST(SessionToken, FindsTheCookieByName) {
  struct Case {
    const char* header;
    const char* name;
    const char* value;  // nullptr: absent
  };
  // "xs" ends in the wanted name but is another cookie; "s" without '=' counts as absent, while
  // "s=" is present with an empty value.
  const Case cases[] = {
      {"s=abc", "s", "abc"},
      {"a=1; s=abc; b=2", "s", "abc"},
      {"a=1;s=abc", "s", "abc"},
      {"s=\"abc\"", "s", "abc"},
      {"xs=abc; s_1=def", "s", nullptr},
      {"s", "s", nullptr},
      {"", "s", nullptr},
      {"s=; t=1", "s", ""},
  };
  for (const Case& c : cases) {
    auto value = CookieValue(c.header, c.name);
    if (c.value) {
      ASSERT_TRUE(value) << c.header;
      EXPECT_EQ(*value, c.value) << c.header;
    } else {
      EXPECT_FALSE(value) << c.header;
    }
  }
}

}  // namespace
}  // namespace web
