/*
 * Checks the field parsers by value and by resting position, then the sentence checksum test. The
 * first test runs a table of rows, each with its own parser and a fresh cursor, because a wrong
 * stop would shift the later fields of a sentence even when the number is right. The others walk
 * one cursor through packed digits to the end of the text, try each way a field can end, and pass
 * whole sentences to ChecksumMatches.
 */
#include "receiver/FieldCursor.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "receiver/Checksum.h"

namespace receiver {
namespace {

struct ParseCase {
  const char* name;
  // Returning double lets one table hold the integer parsers too; an int32_t converts to double
  // exactly.
  std::function<double(FieldCursor&)> parse;
  std::string_view text;
  double expected;
  size_t endPosition;  // where the cursor stops
};

const auto kUnsigned = [](FieldCursor& f) { return f.Unsigned(); };
const auto kDecimal = [](FieldCursor& f) { return f.Decimal(); };
const auto kSigned = [](FieldCursor& f) { return f.Signed(); };
const auto kTime = [](FieldCursor& f) { return f.Time(); };
const auto kLatitude = [](FieldCursor& f) { return f.Latitude(); };
const auto kLongitude = [](FieldCursor& f) { return f.Longitude(); };
const auto kNumber = [](FieldCursor& f) { return f.Number(); };
const auto kInteger = [](FieldCursor& f) { return f.Integer(); };

TEST(FieldCursor, ParsesEachFieldToItsEnd) {
  // End positions count from 0 and name the terminator: in "12118.8685453,W,2" the minutes end at
  // 13, the W is at 14 and the cursor rests on the comma at 15.
  const ParseCase cases[] = {
      {"unsigned", kUnsigned, "07,9", 7, 2},
      {"unsigned empty", kUnsigned, ",9", 0, 0},
      {"unsigned beyond its old digit count", kUnsigned, "12345,9", 12345, 5},
      {"unsigned with stray characters", kUnsigned, "12a,9", 12, 3},
      {"unsigned saturates", kUnsigned, "99999999999,", INT32_MAX, 11},
      {"unsigned ends at the checksum", kUnsigned, "3*1F", 3, 1},
      {"decimal", kDecimal, "1102.537,M", 1102.537, 8},
      {"decimal of 100 m or more", kDecimal, "100.250,", 100.25, 7},
      {"decimal with more fraction digits", kDecimal, "2.1234567,", 2.1234567, 9},
      {"decimal without fraction", kDecimal, "12.,", 12, 3},
      {"decimal fraction only", kDecimal, ".5,", 0.5, 2},
      {"decimal skips a sign it cannot read", kDecimal, "-1.1,0.4", 0, 4},
      {"decimal empty", kDecimal, ",", 0, 0},
      {"signed negative", kSigned, "-20.300,M", -20.3, 7},
      {"signed positive", kSigned, "+5.5,", 5.5, 4},
      {"signed unsigned", kSigned, "12.5,", 12.5, 4},
      {"time", kTime, "213121.000,", 77481, 10},
      {"time with fraction", kTime, "213121.25,", 77481.25, 9},
      {"latitude north, seven decimals of minutes", kLatitude, "4404.1295864,N,121", 44 + 4.1295864 / 60, 14},
      {"latitude south", kLatitude, "3330.0000000,S,", -33.5, 14},
      {"latitude, empty hemisphere", kLatitude, "4800.0,,x", 48, 7},
      {"latitude, empty field", kLatitude, ",,x", 0, 1},
      {"longitude west", kLongitude, "12118.8685453,W,2", -(121 + 18.8685453 / 60), 15},
      {"longitude east", kLongitude, "15115.0,E,", 151.25, 9},
      {"number", kNumber, "122.7,T", 122.7, 5},
      {"number with sign and trailing text", kNumber, " +12.5x,", 12.5, 7},
      {"number negative exponent form", kNumber, "-1.5e2,", -150, 6},
      {"number empty", kNumber, ",", 0, 0},
      {"integer", kInteger, "-7,", -7, 2},
      {"integer stops at a non-digit", kInteger, " 5x,", 5, 3},
      {"integer saturates", kInteger, "-99999999999,", INT_MIN, 12},
  };
  for (const ParseCase& c : cases) {
    FieldCursor f(c.text, 0);
    // Parsing moves the cursor, so the position is checked in a later statement. The comparison
    // allows a few units in the last place, since the angles involve a division by 60.
    EXPECT_DOUBLE_EQ(c.parse(f), c.expected) << c.name;
    EXPECT_EQ(f.Position(), c.endPosition) << c.name;
  }
}

TEST(FieldCursor, PackedPartsKeepTheirDigitCountsAndStepsStopAtTheEnd) {
  FieldCursor f("213121.000", 0);
  EXPECT_EQ(f.PackedUnsigned(2), 21);
  EXPECT_EQ(f.PackedUnsigned(2), 31);
  EXPECT_EQ(f.PackedUnsigned(2), 21);
  EXPECT_EQ(f.Peek(), '.');
  // Four characters remain, so the step runs out at the text's end; a "*" among them would have
  // stopped it sooner, with AtEnd still false.
  f.Step(100);
  EXPECT_TRUE(f.AtEnd());
  EXPECT_EQ(f.Peek(), '\0');
  // Reads at the end give empty text or 0, the same as a field missing from a short sentence.
  EXPECT_EQ(f.Field(), "");
  EXPECT_EQ(f.Unsigned(), 0);
}

TEST(FieldCursor, FieldStopsAtEverySeparator) {
  for (std::string_view text : {"abc,def", "abc*12", "abc\r\n", "abc\n", "abc"}) {
    FieldCursor f(text, 0);
    EXPECT_EQ(f.Field(), "abc") << text;
  }
}

TEST(Checksum, TestsTheTwoUpperCaseHexDigitsAfterTheStar) {
  struct Case {
    std::string_view text;
    bool passes;
  };
  // The first two rows differ only in the last checksum digit, the next two only in letter case.
  // Text without a star passes, even when empty, so a decoder cannot take a pass as proof that a
  // checksum was there.
  const Case cases[] = {
      {"$GPZDA,213121.000,07,04,2016,00,00*52\r\n", true},
      {"$GPZDA,213121.000,07,04,2016,00,00*53\r\n", false},
      {"$GPVTG,122.7,T,,M,000.0,N,000.0,K,D*0E\r\n", true},
      {"$GPVTG,122.7,T,,M,000.0,N,000.0,K,D*0e\r\n", false},  // lower case never matches
      {"$GPVTG,122.7,T,,M,000.0,N,000.0,K,D*G0\r\n", false},
      {"$GPZDA,213121.000,07,04,2016,00,00\r\n", true},  // no checksum: accepted untested
      {"$GP\r\n", true},
      {"", true},
  };
  for (const Case& c : cases) EXPECT_EQ(ChecksumMatches(c.text), c.passes) << c.text;
}

}  // namespace
}  // namespace receiver
