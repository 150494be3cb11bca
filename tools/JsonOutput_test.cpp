/*
 * Checks the text that JsonNumber, JsonText and AppendJsonLine produce, character by character.
 */
#include "tools/JsonOutput.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// 1e300 is whole, but its shortest form has an exponent, so it stays a double; 1.0 has neither
// point nor exponent and becomes an integer.
TEST(JsonOutput, NumbersPrintInTheirShortestFormAndWholeOnesWithoutAFraction) {
  struct Case {
    double value;
    const char* printed;
  } cases[] = {
      {1.0, "1"},
      {-42.0, "-42"},
      {0.5, "0.5"},
      {3600.25, "3600.25"},
      {0.1, "0.1"},
      {1.2000000476837158, "1.2000000476837158"},
      {-121.31447609166666, "-121.31447609166666"},
      {1e300, "1e+300"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(tools::JsonNumber(c.value).dump(), c.printed) << c.value;
}

// The lone byte FF becomes U+FFFD while the valid pair C3 A9 stays.
TEST(JsonOutput, LinesKeepTheOrderOfTheirKeysAndRepairText) {
  tools::JsonObject line;
  line["record"] = "x";
  line["b"] = tools::JsonText("a\"b\\c\r\n\x01");
  line["a"] = tools::JsonText("\xC3\xA9\xFF");
  std::string out = "before\n";
  tools::AppendJsonLine(out, line);
  EXPECT_EQ(out,
            "before\n{\"record\":\"x\",\"b\":\"a\\\"b\\\\c\\r\\n\\u0001\",\"a\":\"\xC3\xA9\xEF\xBF\xBD\"}\n");
}

}  // namespace
