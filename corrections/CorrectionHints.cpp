/*
 * Turns the facts of one moment into sentences by walking a fixed table of rules. HintsFor asks
 * each rule whether it holds, first leaving out those that do not matter while the rover is fixed,
 * and collects the words of the rules that do. Nothing is kept between calls, so the result
 * depends on the facts and limits passed in alone. The small formatters at the top give the rules
 * one way to write times, distances and lists of systems.
 */
#include "corrections/CorrectionHints.h"

#include <cmath>
#include <cstdio>

namespace corrections {
namespace {

// Rounds down, so 9.9 gives "9 s" and 10.0 gives "10 s".
std::string Seconds(double s) { return std::to_string(static_cast<long long>(std::floor(s))) + " s"; }

std::string Kilometres(double km) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f km", km);
  return text;
}

// The separator goes before each name but the first, and is " and " only before the last: three
// systems read "GPS, GLONASS and Galileo", two read "GLONASS and Galileo".
std::string SystemList(const std::vector<GnssSystem>& systems) {
  std::string out;
  for (size_t i = 0; i < systems.size(); ++i) {
    if (i) out += i + 1 == systems.size() ? " and " : ", ";
    out += GnssSystemName(systems[i]);
  }
  return out;
}

struct HintRule {
  HintKind kind;
  bool whileFixed;  // still told while the rover is RTK fixed (it foretells the loss of the fix)
  bool (*holds)(const HintFacts&, const HintLimits&);
  // Called only after holds returned true for the same facts, so the words may dereference an
  // optional that holds has tested.
  std::string (*words)(const HintFacts&, const HintLimits&);
};

// The order here is the order of the hints given, so a new rule belongs after the causes more
// basic than itself.
const HintRule kRules[] = {
    {HintKind::kNoData, true,
     [](const HintFacts& f, const HintLimits& l) { return f.linkUp && f.secondsQuiet >= l.noDataSeconds; },
     [](const HintFacts& f, const HintLimits&) {
       return "No data for " + Seconds(f.secondsQuiet) +
              ": the caster or the base station has stopped sending, or the connection is stalled.";
     }},
    {HintKind::kNeedsGga, false,
     [](const HintFacts& f, const HintLimits&) { return f.linkUp && f.needsGga && f.ggaSent == 0; },
     [](const HintFacts&, const HintLimits&) {
       return std::string(
           "The mount point needs the rover's position (GGA) and none has been sent yet: it is sent once the "
           "receiver has a fix.");
     }},
    {HintKind::kNoStation, false,
     [](const HintFacts& f, const HintLimits& l) {
       return f.linkUp && !f.stationSeen && f.secondsUp >= l.stationGraceSeconds;
     },
     [](const HintFacts& f, const HintLimits&) {
       return "No reference station message (1005/1006) in " + Seconds(f.secondsUp) +
              ": without the station's position the rover cannot use the corrections. Check the mount point.";
     }},
    {HintKind::kNoObservations, false,
     [](const HintFacts& f, const HintLimits& l) {
       return f.linkUp && !f.systemsWithoutObservations.empty() && f.secondsUp >= l.observationGraceSeconds;
     },
     [](const HintFacts& f, const HintLimits&) {
       return "No observations for " + SystemList(f.systemsWithoutObservations) +
              ", which the rover tracks: choose a mount point that sends them.";
     }},
    {HintKind::kOldCorrections, true,
     [](const HintFacts& f, const HintLimits& l) { return f.ageSeconds && *f.ageSeconds > l.maxAgeSeconds; },
     [](const HintFacts& f, const HintLimits& l) {
       return "The corrections are " + Seconds(*f.ageSeconds) + " old, over the limit of " +
              Seconds(l.maxAgeSeconds) + ": the rover no longer uses them.";
     }},
    {HintKind::kLongBaseline, false,
     [](const HintFacts& f, const HintLimits& l) { return f.baselineKm && *f.baselineKm > l.maxBaselineKm; },
     [](const HintFacts& f, const HintLimits& l) {
       return "The reference station is " + Kilometres(*f.baselineKm) + " away, over " +
              Kilometres(l.maxBaselineKm) + ": a fix is slow or does not come. Choose a nearer station.";
     }},
};

}  // namespace

std::vector<Hint> HintsFor(const HintFacts& facts, const HintLimits& limits) {
  std::vector<Hint> hints;
  for (const HintRule& rule : kRules) {
    // A fixed rover plainly gets usable corrections, so a rule such as the long baseline would
    // only distract.
    if (facts.roverFixed && !rule.whileFixed) continue;
    if (rule.holds(facts, limits)) hints.push_back({rule.kind, rule.words(facts, limits)});
  }
  return hints;
}

}  // namespace corrections
