/*
 * Checks the formatters and BuildPositionDisplay directly, with no sheet or receiver involved.
 * Most cases sit in tables whose rows state the input and the expected text or flags, with a null
 * text standing for a row that has none. The fixed words in kWords keep these results independent
 * of the loaded string table, which only the last test reads. Fix supplies a complete record in
 * which just the mode and the age vary.
 */
#include "status/PositionTexts.h"

#include <gtest/gtest.h>

namespace status {
namespace {

// The initialisers follow the member order of PositionWords: north, east, south, west, then units,
// status words and times. The quality words are in lower case, so "fixed" and "FIXED" reveal which
// of the two sets a status came from.
const PositionWords kWords{L"N",
                           L"E",
                           L"S",
                           L"W",
                           L"m",
                           L"ft",
                           L"SDGPS",
                           L"DGPS",
                           L"FLOAT",
                           L"FIXED",
                           L"min",
                           L"sec",
                           {L"none", L"single", L"dgnss", L"float", L"fixed", L"estimated"}};

// The cases cover both sides of each boundary: 180 keeps the positive letter while 190 wraps to
// 170 with the negative one. Seconds below ten are not padded, as 48.1173 shows: 0.1173 degrees
// are 7.038 minutes, and 0.038 minutes are 2.28 seconds.
TEST(PositionTexts, AngleText) {
  struct Case {
    double degrees;
    wchar_t positive, negative;
    const wchar_t* text;
  };
  const Case cases[] = {
      {-33.8568, L'N', L'S', L"033\u00B051'24.48000\"S"},
      {151.2153, L'E', L'W', L"151\u00B012'55.08000\"E"},
      {190.0, L'E', L'W', L"170\u00B000'0.00000\"W"},  // over 180: counted the other way round
      {45.5, L'N', L'S', L"045\u00B030'0.00000\"N"},
      {0.0, L'N', L'S', L"000\u00B000'0.00000\"N"},
      {180.0, L'E', L'W', L"180\u00B000'0.00000\"E"},
      {-0.000000001, L'N', L'S', L"000\u00B000'0.00000\"S"},   // rounds to zero, keeps its side
      {12.9999999999, L'N', L'S', L"013\u00B000'0.00000\"N"},  // rounding carries into the degrees
      {48.1173, L'N', L'S', L"048\u00B007'2.28000\"N"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatAngle(c.degrees, c.positive, c.negative), c.text) << c.degrees;
  }
}

TEST(PositionTexts, LengthsInMetresOrUsSurveyFeet) {
  EXPECT_EQ(FormatAltitude(123.4567, false, kWords), L"123.457 m");
  EXPECT_EQ(FormatAltitude(0, false, kWords), L"0.000 m");
  EXPECT_EQ(FormatAltitude(100, true, kWords), L"328.083 ft");
  EXPECT_EQ(FormatAltitude(-12.5, false, kWords), L"-12.500 m");
  EXPECT_EQ(FormatPrecision(0.004, false, kWords), L"0.004 m");
  EXPECT_EQ(FormatPrecision(0.004, true, kWords), L"0.013 ft");
  // A US survey foot is 1200/3937 metre, so 1200 m must come out as exactly 3937 ft; a wrong
  // factor shows most clearly here.
  EXPECT_EQ(FormatPrecision(1200, true, kWords), L"3937.000 ft");
}

TEST(PositionTexts, TimeToFixInSecondsOrStartedMinutes) {
  struct Case {
    int seconds;
    const wchar_t* text;  // nullptr: the row is hidden
  };
  // The pairs 59 and 60, 119 and 120, 9998 and 9999 sit on either side of each change of the text.
  // The largest shown time gives 9998 / 60 + 1 = 167 minutes.
  const Case cases[] = {{1, L"1 sec"},   {59, L"59 sec"}, {60, L"2 min"},
                        {119, L"2 min"}, {120, L"3 min"}, {9998, L"167 min"},
                        {0, nullptr},    {9999, nullptr}, {-5, nullptr}};
  for (const Case& c : cases) {
    std::optional<std::wstring> text = FormatTimeToFix(c.seconds, kWords);
    if (c.text) {
      // Comparing the optional itself, not its content, makes a missing text an ordinary failure
      // instead of a read of an empty optional.
      EXPECT_EQ(text, std::wstring(c.text)) << c.seconds;
    } else {
      EXPECT_FALSE(text) << c.seconds;
    }
  }
}

// The height above the ellipsoid (100) and the altitude (499) lie far apart, and so do the two
// error values, so a mixed-up field changes the expected text.
PositionRecord Fix(int fixMode, int age) {
  PositionRecord p;
  p.latitude = 48.1173;
  p.longitude = 11.5166;
  p.ellipsoidHeight = 100.0;
  p.altitude = 499.0;
  p.satellitesUsed = 9;
  p.pdop = 1.7f;
  p.fixMode = fixMode;
  p.correctionAge = age;
  p.horizontalError = 0.012f;
  p.verticalError = 0.021f;
  return p;
}

TEST(PositionTexts, RowsShownBySolutionTypeAndAge) {
  struct Case {
    int fixMode, age;
    const wchar_t* status;  // nullptr: not set
    bool statusShown, ageShown, precisionShown;
  };
  // With type 3 and age 0 the status shows while the age does not. Type 6 behaves like 0 and 1
  // here because the board's words cover only types 2 to 5.
  const Case cases[] = {
      {0, 3, nullptr, false, false, false}, {1, 3, nullptr, false, false, false},
      {2, 3, L"SDGPS", true, true, false},  {3, 3, L"DGPS", true, true, false},
      {3, 0, L"DGPS", true, false, false},  {4, 2, L"FLOAT", true, true, true},
      {5, 1, L"FIXED", true, true, true},   {5, 0, L"FIXED", true, false, true},
      {6, 1, nullptr, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.fixMode << " age " << c.age);
    PositionDisplay d = BuildPositionDisplay(Fix(c.fixMode, c.age), 2, 1.5f, false, kWords);
    EXPECT_EQ(d.statusShown, c.statusShown);
    EXPECT_EQ(d.ageShown, c.ageShown);
    EXPECT_EQ(d.precisionShown, c.precisionShown);
    if (c.status) {
      EXPECT_EQ(d.status, std::wstring(c.status));
      // The age text is expected even for age 0, where ageShown is false: the text is built with
      // the status and only its visibility depends on the value.
      EXPECT_EQ(d.age, std::to_wstring(c.age) + L" sec");
    } else {
      EXPECT_FALSE(d.status);  // a hidden row keeps its last text
      EXPECT_FALSE(d.age);
    }
    if (c.precisionShown) {
      EXPECT_EQ(d.baseline, std::wstring(L"1.500 m"));
      EXPECT_EQ(d.hrms, std::wstring(L"0.012 m"));
      EXPECT_EQ(d.vrms, std::wstring(L"0.021 m"));
    } else {
      // A single text that is set fails the check, since all three must stay empty for the page to
      // keep its old ones.
      EXPECT_FALSE(d.hrms || d.vrms || d.baseline);
    }
  }
}

// A receiver that is not the board names every quality, and shows the age of its
// corrections whenever it reports one.
TEST(PositionTexts, EveryQualityInWordsForAPlainReceiver) {
  const std::pair<int, const wchar_t*> cases[] = {{0, L"none"},     {1, L"single"}, {2, L"dgnss"},
                                                  {3, L"dgnss"},    {4, L"float"},  {5, L"fixed"},
                                                  {6, L"estimated"}};
  for (const auto& [fixMode, word] : cases) {
    PositionRecord p;
    p.fixMode = fixMode;
    p.satellitesUsed = 9;
    // Only mode 5 gets an age, so the checks below show that the age row follows the reported
    // value while the quality word appears for all seven modes.
    p.correctionAge = fixMode == 5 ? 2 : 0;
    const PositionDisplay d = BuildPositionDisplay(p, 2, 0, false, kWords, true);
    // The test stops at an empty status because the next line dereferences it.
    ASSERT_TRUE(d.status) << fixMode;
    EXPECT_EQ(*d.status, word);
    EXPECT_TRUE(d.statusShown);
    EXPECT_EQ(d.ageShown, fixMode == 5) << fixMode;
    if (fixMode == 5) {
      EXPECT_EQ(*d.age, L"2 sec");
    }
  }
  PositionRecord single;
  // Without the last argument, mode 1 has no word and its status row stays hidden.
  single.fixMode = 1;
  EXPECT_FALSE(BuildPositionDisplay(single, 2, 0, false, kWords).statusShown);  // the board's page as before
}

TEST(PositionTexts, PositionRowsOfAFix) {
  // The lengths are in feet: 0.012 m gives 0.039 and the 0.25 m baseline gives 0.820.
  PositionDisplay d = BuildPositionDisplay(Fix(5, 1), 2, 0.25f, true, kWords);
  EXPECT_EQ(d.latitude, L"048\u00B007'2.28000\"N");
  EXPECT_EQ(d.longitude, L"011\u00B030'59.76000\"E");
  EXPECT_EQ(d.altitude, L"328.083 ft");  // the ellipsoid height
  EXPECT_EQ(d.satellites, L"9");
  EXPECT_EQ(d.pdop, L"1.7");
  EXPECT_EQ(d.hrms, std::wstring(L"0.039 ft"));
  EXPECT_EQ(d.baseline, std::wstring(L"0.820 ft"));
}

TEST(PositionTexts, BasicGpsWithoutSatellitesShowsZeros) {
  // Mode 3 and age 4 would normally show both rows. Types 0 and 1 hide them because the blanked
  // record has mode 0, although the age itself is not cleared.
  PositionRecord p = Fix(3, 4);
  p.satellitesUsed = 0;
  for (int deviceType : {0, 1}) {
    PositionDisplay d = BuildPositionDisplay(p, deviceType, 0, false, kWords);
    EXPECT_EQ(d.latitude, L"000\u00B000'0.00000\"N");
    EXPECT_EQ(d.longitude, L"000\u00B000'0.00000\"E");
    EXPECT_EQ(d.altitude, L"0.000 m");
    EXPECT_EQ(d.satellites, L"0");
    EXPECT_EQ(d.pdop, L"0.0");
    EXPECT_FALSE(d.statusShown);
    EXPECT_FALSE(d.ageShown);
  }
  // The survey board's record is shown as it stands.
  PositionDisplay board = BuildPositionDisplay(p, 2, 0, false, kWords);
  // The same record with device type 2 also has no satellites, yet keeps its position, status and
  // age.
  EXPECT_EQ(board.latitude, L"048\u00B007'2.28000\"N");
  EXPECT_EQ(board.status, std::wstring(L"DGPS"));
  EXPECT_TRUE(board.ageShown);
}

TEST(PositionTexts, WordsComeFromTheStringTable) {
  // The words checked here equal those in kWords, which ties the expected texts above to the real
  // string table.
  PositionWords words = PositionWords::FromResources();
  EXPECT_EQ(words.north, L"N");
  EXPECT_EQ(words.west, L"W");
  EXPECT_EQ(words.feet, L"ft");
  EXPECT_EQ(words.fixed, L"FIXED");
  EXPECT_EQ(words.minutes, L"min");
}

}  // namespace
}  // namespace status
