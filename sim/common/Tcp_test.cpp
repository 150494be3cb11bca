#include "sim/common/Tcp.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  // RFC 4648, section 10, and a byte string with every bit pattern of the last group.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"user:pass", "dXNlcjpwYXNz"},
      {std::string("\0\xff\xfe", 3), "AP/+"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64Encode(bytes), text);
    std::string decoded = "left over";
    EXPECT_TRUE(Base64Decode(text, &decoded)) << text;
    EXPECT_EQ(decoded, bytes) << text;
  }
}

TEST(Base64, RefusesTextThatIsNotPaddedStandardBase64) {
  const char* cases[] = {
      "Zg",        // padding missing
      "Zg=",       // padding short
      "Zg===",     // too much padding
      "Z===",      // three '='
      "Zg==Zm8=",  // text after the padding
      "Zm9v\r\n",  // line end
      "Zm 9v",     // space
      "Zm9v-_8=",  // URL-safe alphabet
      "Zm9v*A==",  // not in any alphabet
      "Zm9=",      // bits set past the last byte: not the canonical form
  };
  for (const char* text : cases) {
    std::string decoded = "left over";
    EXPECT_FALSE(Base64Decode(text, &decoded)) << text;
    EXPECT_TRUE(decoded.empty()) << text;
  }
  std::string decoded;
  EXPECT_FALSE(Base64Decode(std::string_view("Zm9v\0AAA", 8), &decoded));
}

}  // namespace
}  // namespace sim
