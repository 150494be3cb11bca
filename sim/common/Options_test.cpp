/*
 * Checks option reading, fault rules and the track and coordinate conversions through their public
 * functions. The fault and number tests walk tables of inputs with expected outcomes, so a new
 * case is usually one more row. The option tests build parsers whose specs write into local
 * variables and then look at those variables, the result and the error text. The Geo tests compare
 * with tolerances where the values are computed.
 */
#include "sim/common/Options.h"

#include <gtest/gtest.h>

#include "sim/common/Geo.h"

namespace sim {
namespace {

// One rule for each FaultValue, so the cases below reach each branch of ParseFault. The array has
// static storage and so outlives the parsers that refer to it.
constexpr FaultRule kRules[] = {
    {"silent", FaultValue::kNone, "silent"},       {"nak", FaultValue::kKind, "nak=KIND"},
    {"late", FaultValue::kKindMs, "late=KIND:MS"}, {"delay", FaultValue::kMs, "delay=MS"},
    {"noise", FaultValue::kPermille, "noise=N"},   {"cut-after", FaultValue::kCount, "cut-after=N"},
};

TEST(Faults, ParseByTheirRules) {
  struct Case {
    const char* spec;
    bool ok;
    const char* kind;
    uint32_t number;
  } cases[] = {
      {"silent", true, "", 0},
      {"nak=sti", true, "STI", 0},
      {"nak=NTR,MTP", true, "NTR,MTP", 0},
      {"late=NTR,LOD:11000", true, "NTR,LOD", 11000},
      {"delay=250", true, "", 250},
      {"noise=1000", true, "", 1000},
      {"cut-after=40", true, "", 40},
      {"silent=1", false, "", 0},
      {"nak", false, "", 0},
      {"nak=,STI", false, "", 0},
      {"nak=ST$", false, "", 0},
      {"late=STI", false, "", 0},
      {"late=STI:x", false, "", 0},
      {"noise=1001", false, "", 0},
      {"delay=-1", false, "", 0},
      {"loud", false, "", 0},
  };
  for (const auto& c : cases) {
    Fault f;
    std::string error;
    ASSERT_EQ(ParseFault(c.spec, kRules, &f, &error), c.ok) << c.spec << ": " << error;
    // A refused spec must give a message; its kind and number are not compared, since ParseFault
    // may have filled part of the result.
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.spec;
      continue;
    }
    EXPECT_EQ(f.kind, c.kind) << c.spec;
    EXPECT_EQ(f.number, c.number) << c.spec;
  }
}

TEST(Options, ParsesValuesFlagsAndErrors) {
  LineOptions line;
  std::vector<Fault> faults;
  bool flag = false;
  OptionParser parser("x", "y");
  AddLineOptions(parser, line);
  AddFaultOption(parser, kRules, faults);
  // The assignment yields true, so the check sets the flag and accepts in one expression.
  parser.Add({"flag", "", "a flag", [&flag](const std::string&, std::string*) { return flag = true; }});

  // Mixes both spellings of a value. In "--fault=delay=5" only the first "=" belongs to the
  // option; "delay=5" goes on to ParseFault, which splits it again.
  std::vector<std::string> good = {"--log",           "/tmp/l", "--time-scale=0.05", "--fault", "nak=STI",
                                   "--fault=delay=5", "--flag"};
  std::string error;
  ASSERT_EQ(parser.Parse(good, &error), OptionParser::Result::kOk) << error;
  EXPECT_EQ(line.logPath, "/tmp/l");
  EXPECT_DOUBLE_EQ(line.timeScale.factor, 0.05);
  EXPECT_EQ(line.timeScale.Scaled(1000).count(), 50);
  // The repeated option must add to the list rather than replace it, with delay=5 second.
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_EQ(faults[1].number, 5u);
  EXPECT_TRUE(flag);

  // In turn: a value that is no number, a missing value, an unknown option, a word that is no
  // option, a value given to a flag, and an unknown fault.
  std::vector<std::vector<std::string>> bad = {
      {"--time-scale", "fast"}, {"--log"}, {"--nope"}, {"stray"}, {"--flag=1"}, {"--fault", "loud"}};
  for (const auto& args : bad) {
    // Without this a message left by the previous case would satisfy the check below.
    error.clear();
    EXPECT_EQ(parser.Parse(args, &error), OptionParser::Result::kError) << args[0];
    EXPECT_FALSE(error.empty());
  }
  std::vector<std::string> help = {"--help"};
  EXPECT_EQ(parser.Parse(help, &error), OptionParser::Result::kHelp);
  EXPECT_NE(parser.Help().find("--fault SPEC"), std::string::npos);
}

TEST(Options, NumberOptionsKeepToTheirRange) {
  const struct {
    const char* value;
    const char* error;  // empty: taken
  } cases[] = {
      {"0.05", ""},
      {"+60", ""},
      {"0.04", "--interval 0.04: needs 0.05 to 60 seconds"},
      {"61", "--interval 61: needs 0.05 to 60 seconds"},
      {"soon", "--interval soon: needs 0.05 to 60 seconds"},
  };
  for (const auto& c : cases) {
    OptionParser parser("x", "y");
    double interval = 1;
    // The parser and target are new for each row, so no value carries over from the row before.
    AddNumberOption(parser, "interval", "S", "seconds", 0.05, 60, "needs 0.05 to 60 seconds", interval);
    std::string error;
    const std::vector<std::string> args = {"--interval", c.value};
    EXPECT_EQ(parser.Parse(args, &error),
              *c.error ? OptionParser::Result::kError : OptionParser::Result::kOk);
    // Compares the whole text, which shows that Register puts the option and its value before the
    // reason; an accepted value must leave the error empty.
    EXPECT_EQ(error, c.error);
    if (!*c.error) {
      EXPECT_DOUBLE_EQ(interval, std::stod(c.value));
    }
  }
}

TEST(Options, ModeStartEndsAfterHelpOrABadOptionAndGoesOnOtherwise) {
  OptionParser parser("ombrel-sim test [options]", "A test mode.");
  parser.Add({"flag", "", "a flag", [](const std::string&, std::string*) { return true; }});
  std::vector<std::string> ok = {"--flag"}, help = {"--help"}, bad = {"--nope"};
  // An empty result means that the mode goes on, which is not the same as status 0.
  EXPECT_EQ(ParseModeOptions(parser, ok, "ombrel-sim test"), std::nullopt);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ParseModeOptions(parser, help, "ombrel-sim test"), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("usage: ombrel-sim test"), std::string::npos);
  testing::internal::CaptureStderr();
  // The 2 is the usage status that callers of the program see, written out so that a change of the
  // constant shows up here.
  EXPECT_EQ(ParseModeOptions(parser, bad, "ombrel-sim test", "(see ombrel-sim test --help)"), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ombrel-sim test: unknown option --nope\n(see ombrel-sim test --help)\n");
}

TEST(Geo, TrackMovesBetweenPointsAndStaysAtTheEnd) {
  Trajectory t;
  std::string error;
  // The comment and the blank line take no time, so the two points are one second apart and 0.5
  // falls halfway: height 501 between 500 and 502.
  ASSERT_TRUE(Trajectory::ParseTrack("# walk north\n48.0,11.0,500\n\n48.0001,11.0,502\n", &t, &error))
      << error;
  Motion start = t.At(0), middle = t.At(0.5), end = t.At(5);
  EXPECT_DOUBLE_EQ(start.point.latitude, 48.0);
  EXPECT_NEAR(middle.point.latitude, 48.00005, 1e-9);
  EXPECT_NEAR(middle.point.height, 501, 1e-4);
  EXPECT_NEAR(middle.speedMetresPerSecond, 11.1, 0.1);  // 0.0001 degrees of latitude in a second
  EXPECT_NEAR(middle.courseDegrees, 0, 1e-6);
  // At 5 seconds the track is long over, so the antenna stands at the last point with speed 0.
  EXPECT_DOUBLE_EQ(end.point.latitude, 48.0001);
  EXPECT_EQ(end.speedMetresPerSecond, 0);

  // Latitude 91 is out of range, and the message must name the line of the file where it stands.
  EXPECT_FALSE(Trajectory::ParseTrack("48.0,11.0,500\n91,0,0\n", &t, &error));
  EXPECT_NE(error.find("line 2"), std::string::npos);
  // A track without a single point is refused, as there would be nowhere to stand.
  EXPECT_FALSE(Trajectory::ParseTrack("# nothing\n", &t, &error));
}

TEST(Geo, EcefRoundTripAndLocalOffsets) {
  GeoPoint p{48.1, 11.5, 520};
  GeoPoint back = FromEcef(ToEcef(p));
  // The angles are in degrees, where 1e-9 is about a tenth of a millimetre on the ground; the
  // height is in metres, so its 1e-3 is a millimetre.
  EXPECT_NEAR(back.latitude, p.latitude, 1e-9);
  EXPECT_NEAR(back.longitude, p.longitude, 1e-9);
  EXPECT_NEAR(back.height, p.height, 1e-3);
  double e, n, u;
  // Offset and EastNorthUp must undo each other; the three different values, one negative, would
  // reveal swapped axes or a wrong sign.
  EastNorthUp(p, Offset(p, 30, -40, 2), &e, &n, &u);
  EXPECT_NEAR(e, 30, 1e-3);
  EXPECT_NEAR(n, -40, 1e-3);
  EXPECT_NEAR(u, 2, 1e-3);
}

}  // namespace
}  // namespace sim
