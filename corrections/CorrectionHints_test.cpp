// The hint rules as a table: each case is a set of facts and the hints (in order) that
// they give, with a word of each hint's text that must be there.
#include "corrections/CorrectionHints.h"

#include <gtest/gtest.h>

namespace corrections {
namespace {

// Facts under which no rule holds with the default limits: 0.5 s quiet is under 10, an age of 1 s
// under 30, 4.2 km under 20, and 120 s up is past both grace times. A case can thus change one
// fact and see that rule alone.
HintFacts Healthy() {
  HintFacts f;
  f.linkUp = true;
  f.secondsUp = 120;
  f.secondsQuiet = 0.5;
  f.stationSeen = true;
  f.ageSeconds = 1;
  f.baselineKm = 4.2;
  return f;
}

TEST(CorrectionHints, EachRuleHoldsForItsFactsAndOnlyThen) {
  struct Case {
    const char* name;
    HintFacts facts;
    std::vector<HintKind> kinds;
    std::vector<std::string> words;  // in the texts, in the same order
  };
  // Starts each case from a fresh healthy link, so that no change carries over to the next case.
  auto with = [](auto change) {
    HintFacts f = Healthy();
    change(f);
    return f;
  };
  const Case cases[] = {
      {"a healthy link", Healthy(), {}, {}},
      {"a link that is down is told nothing",
       with([](HintFacts& f) {
         // Back to the defaults: the link is down and the age and baseline are unset. The GGA rule
         // then fails on linkUp alone.
         f = HintFacts{};
         f.needsGga = true;
       }),
       {},
       {}},
      {"quiet for the no-data time",
       with([](HintFacts& f) { f.secondsQuiet = 10; }),
       {HintKind::kNoData},
       {"No data for 10 s"}},
      {"quiet for a little less", with([](HintFacts& f) { f.secondsQuiet = 9.9; }), {}, {}},
      {"no station after the grace",
       with([](HintFacts& f) { f.stationSeen = false; }),
       {HintKind::kNoStation},
       {"1005/1006"}},
      {"no station, but only just up",
       with([](HintFacts& f) {
         f.stationSeen = false;
         // One second short of the 30 s grace, which is long past the 10 s one.
         f.secondsUp = 29;
       }),
       {},
       {}},
      {"two tracked systems without observations",
       with([](HintFacts& f) {
         f.systemsWithoutObservations = {GnssSystem::kGlonass, GnssSystem::kGalileo};
       }),
       {HintKind::kNoObservations},
       {"No observations for GLONASS and Galileo, which the rover tracks"}},
      {"old corrections",
       with([](HintFacts& f) { f.ageSeconds = 31; }),
       {HintKind::kOldCorrections},
       {"31 s old, over the limit of 30 s"}},
      {"corrections at the limit", with([](HintFacts& f) { f.ageSeconds = 30; }), {}, {}},
      {"GGA needed and none sent",
       with([](HintFacts& f) { f.needsGga = true; }),
       {HintKind::kNeedsGga},
       {"needs the rover's position (GGA)"}},
      {"GGA needed and sent",
       with([](HintFacts& f) {
         // One sentence sent is enough to end the hint, even though the need remains.
         f.needsGga = true;
         f.ggaSent = 1;
       }),
       {},
       {}},
      {"a baseline over 20 km",
       with([](HintFacts& f) { f.baselineKm = 20.05; }),
       {HintKind::kLongBaseline},
       {"20.1 km away"}},
      {"a baseline of 20 km", with([](HintFacts& f) { f.baselineKm = 20.0; }), {}, {}},
      {"fixed: only what foretells the loss of the fix",
       with([](HintFacts& f) {
         // All four facts below break their limits, but only the rules marked whileFixed (quiet
         // and old corrections) may speak; the station and the baseline stay untold.
         f.roverFixed = true;
         f.baselineKm = 35;
         f.stationSeen = false;
         f.secondsQuiet = 12;
         f.ageSeconds = 40;
       }),
       {HintKind::kNoData, HintKind::kOldCorrections},
       {"No data for 12 s", "40 s old"}},
      {"everything at once, the most basic cause first",
       with([](HintFacts& f) {
         // Every rule holds here, so this case pins the order of the whole table.
         f.secondsQuiet = 15;
         f.needsGga = true;
         f.stationSeen = false;
         f.systemsWithoutObservations = {GnssSystem::kGps};
         f.ageSeconds = 45;
         f.baselineKm = 50;
       }),
       {HintKind::kNoData, HintKind::kNeedsGga, HintKind::kNoStation, HintKind::kNoObservations,
        HintKind::kOldCorrections, HintKind::kLongBaseline},
       {"15 s", "GGA", "1005/1006", "for GPS,", "45 s", "50.0 km"}},
  };
  for (const Case& c : cases) {
    const std::vector<Hint> hints = HintsFor(c.facts);
    std::vector<HintKind> kinds;
    for (const Hint& h : hints) kinds.push_back(h.kind);
    // Compares the whole list, so an extra hint or a changed order fails as well as a missing one.
    EXPECT_EQ(kinds, c.kinds) << c.name;
    // Bounded by both lists: when a hint is missing, the comparison above reports it and this loop
    // does not read past the end.
    for (size_t i = 0; i < c.words.size() && i < hints.size(); ++i)
      EXPECT_NE(hints[i].text.find(c.words[i]), std::string::npos) << c.name << ": " << hints[i].text;
  }
}

TEST(CorrectionHints, TheLimitsAreTheCallersOwn) {
  // Each value lies between the caller's limit and the default: 4 s between 3 and 10, 6 s between
  // 5 and 30, 12 km between 10 and 20. With the defaults no hint would come, so three hints show
  // that the passed limits are used.
  HintFacts f = Healthy();
  f.secondsQuiet = 4;
  f.ageSeconds = 6;
  f.baselineKm = 12;
  HintLimits limits;
  limits.noDataSeconds = 3;
  limits.maxAgeSeconds = 5;
  limits.maxBaselineKm = 10;
  const std::vector<Hint> hints = HintsFor(f, limits);
  // Stops the test here on a wrong count, since the lines below index into the list.
  ASSERT_EQ(hints.size(), 3u);
  EXPECT_NE(hints[1].text.find("limit of 5 s"), std::string::npos) << hints[1].text;
  EXPECT_NE(hints[2].text.find("over 10.0 km"), std::string::npos) << hints[2].text;
}

}  // namespace
}  // namespace corrections
