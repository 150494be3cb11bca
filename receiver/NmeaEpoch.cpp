/*
 * Merges decoded sentences into one position and one satellite list per epoch. Apply dispatches on
 * the sentence kind and writes into working_ and workingSolution_, while GSV messages collect in
 * gsvSets_ and reach inView_ once a set is whole. EndEpoch copies the working state into the
 * records handed out; it is reached from TakeTime when the time changes, from the end of Apply
 * when the learnt last sentence arrives, and from Flush. The working position is not reset between
 * epochs, so a field that a later epoch leaves out keeps its last value.
 */
#include "receiver/NmeaEpoch.h"

#include <algorithm>
#include <cmath>

#include "receiver/GpsTime.h"
#include "receiver/ReceiverCodes.h"

namespace receiver::nmea {
namespace {

constexpr double kKnotsToKmh = 1.852;
// The higher number wins within an epoch, whatever order the sentences come in. EndEpoch puts
// fixPriority_ back to 0, below all three.
constexpr int kPriorityRmc = 1, kPriorityGns = 2, kPriorityGga = 3;

int32_t FixModeOfQuality(int32_t quality) {
  switch (quality) {
    case kQualityInvalid:
      return kFixNone;
    case kQualityDifferential:
      return kFixDifferential;
    case kQualityRtkFixed:
      return kFixRtkFixed;
    case kQualityRtkFloat:
      return kFixRtkFloat;
    case kQualityEstimated:
    case kQualityManual:
      return kFixEstimated;
    default:  // single, PPS, simulation
      return kFixAutonomous;
  }
}

// The mode indicator of RMC, GLL, VTG and GNS.
int32_t FixModeOfIndicator(char mode) {
  switch (mode) {
    case 'N':
      return kFixNone;
    case 'D':
      return kFixDifferential;
    case 'F':
      return kFixRtkFloat;
    case 'R':
      return kFixRtkFixed;
    case 'E':
    case 'M':
      return kFixEstimated;
    default:  // A, P, S
      return kFixAutonomous;
  }
}

// The best of GNS's per-system indicators.
int32_t FixModeOfModes(const GnsRecord& r) {
  // The table is indexed by fix mode, so it has to follow the order of those values. The
  // indicators "NA" give none at rank 0 and then autonomous at rank 2, so the result is
  // autonomous; with no indicators it stays none.
  static constexpr int32_t kRank[] = {0, 2, 1, 3, 4, 5, 1};  // by fix mode: none, single, ..., estimated
  int32_t best = kFixNone;
  for (int i = 0; i < r.modeCount; ++i) {
    const int32_t mode = FixModeOfIndicator(r.modes[static_cast<size_t>(i)]);
    if (kRank[mode] > kRank[best]) best = mode;
  }
  return best;
}

// Packs kind, talker and the end-of-set flag into one number to compare. The kind is raised by one
// so that no key is 0, which cycleEndKey_ uses for "not learnt".
uint32_t KeyOf(const Record& r, bool lastOfSet) {
  return (static_cast<uint32_t>(r.kind) + 1) << 24 | static_cast<uint32_t>(r.talker.letters[0]) << 16 |
         static_cast<uint32_t>(r.talker.letters[1]) << 8 | (lastOfSet ? 1u : 0u);
}

uint16_t ToUint16(int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, 65535)); }

}  // namespace

int32_t SatelliteInSky::BestSnr() const {
  int32_t best = 0;
  for (int i = 0; i < signalCount; ++i) best = std::max(best, signals[static_cast<size_t>(i)].snr);
  return best;
}

// Tests the newest feature first, because a receiver that sends system ids may have set the older
// flags as well.
std::string_view LineSummary::JudgedVersion() const {
  if (systemIds) return "4.11";
  if (navStatus) return "4.10";
  if (modeFields) return "2.3";
  return "2.1";
}

void NmeaEpoch::NoteTalker(const Talker& talker) {
  const std::string letters(talker.Text());
  if (std::find(summary_.talkers.begin(), summary_.talkers.end(), letters) == summary_.talkers.end())
    summary_.talkers.push_back(letters);
}

// Returns how often the key has come in this epoch, this time included. The count tells apart
// sentences that repeat within a cycle, such as the GSV sets of one talker on two signals.
int NmeaEpoch::CountKey(uint32_t key) {
  for (KeyCount& k : keyCounts_)
    if (k.key == key) return ++k.count;
  keyCounts_.push_back({key, 1});
  return 1;
}

// An equal priority overwrites, so the latest sentence of the winning kind counts. With GGA first,
// RMC's 1 is below 3 and is ignored; with RMC first, GGA replaces its mode.
void NmeaEpoch::TakeFixMode(int32_t fixMode, int priority) {
  if (priority < fixPriority_) return;
  fixPriority_ = priority;
  workingSolution_.fixMode = fixMode;
  working_.fixMode = fixMode;
}

// The date outlives the epoch: once RMC or ZDA has given one, it also dates epochs that bring
// none.
void NmeaEpoch::TakeDate(const Date& date) {
  if (date.valid) date_ = date;
}

// A timed sentence: a new time of day ends the epoch before it and starts the next.
void NmeaEpoch::TakeTime(const TimeOfDay& time, Outcome* outcome) {
  // A sentence without a time joins whatever epoch is under construction.
  if (!time.valid) return;
  if (epochTime_.valid && time.ms != epochTime_.ms) {
    // EndEpoch has already run for the old time. Running it again here would cut off untimed
    // sentences, such as GSV, that arrived since and belong to the new epoch.
    if (closedByCycle_) {
      closedByCycle_ = false;  // the epoch before was handed out at its cycle's end
    } else {
      // Apply updates lastKey_ only after its switch, so here it still names the sentence before
      // the current one.
      if (epochHasSentences_) {
        // The sentence before this one closed the receiver's cycle.
        cycleEndKey_ = lastKey_;
        cycleEndCount_ = lastKeyCount_;
      }
      const Outcome ended = EndEpoch();
      outcome->positionReady |= ended.positionReady;
      outcome->satellitesReady |= ended.satellitesReady;
    }
  } else if (closedByCycle_ && epochTime_.valid) {
    // More of an epoch that the learnt cycle had ended: learn the cycle again.
    cycleEndKey_ = 0;
    closedByCycle_ = false;
  }
  epochTime_ = time;
  // Splits the milliseconds of the day: 43201000 gives hour 12, minute 720 % 60 = 0 and second
  // 43201 % 60 = 1.
  working_.utcHour = ToUint16(time.ms / 3600000);
  working_.utcMinute = ToUint16(time.ms / 60000 % 60);
  working_.utcSecond = ToUint16(time.ms / 1000 % 60);
  working_.utcMillisecond = ToUint16(time.ms % 1000);
}

// Publishes a position or satellites only if this epoch brought them; otherwise the records handed
// out before stay as they are. usedSet_ and gsvSets_ are kept, so a GSV set under way can finish
// in the next epoch.
NmeaEpoch::Outcome NmeaEpoch::EndEpoch() {
  Outcome outcome;
  if (epochHasPosition_) {
    if (date_.valid) {
      working_.utcYear = ToUint16(date_.year);
      working_.utcMonth = ToUint16(date_.month);
      working_.utcDay = ToUint16(date_.day);
      const GpsTime gps = GpsTimeFromUtc(date_.year, date_.month, date_.day, working_.utcHour,
                                         working_.utcMinute, working_.utcSecond, working_.utcMillisecond);
      working_.gpsWeek = gps.week;
      working_.timeOfWeek = gps.timeOfWeek;
    }
    position_ = working_;
    solution_ = workingSolution_;
    outcome.positionReady = true;
  }
  if (epochHasSatellites_) {
    // Marked only now, because GSA may come before or after GSV within the epoch.
    for (SatelliteInSky& s : inView_)
      s.used = std::find(usedSet_.begin(), usedSet_.end(), s.id) != usedSet_.end();
    satellites_ = inView_;
    outcome.satellitesReady = true;
  }
  inView_.clear();
  epochHasSatellites_ = false;
  epochHasPosition_ = false;
  epochHasSentences_ = false;
  epochHasGsa_ = false;
  fixPriority_ = 0;
  // Counts restart with each epoch; otherwise the learnt count would match only once.
  keyCounts_.clear();
  return outcome;
}

NmeaEpoch::Outcome NmeaEpoch::Flush() {
  const Outcome outcome = EndEpoch();  // publishes only what arrived since the last end
  closedByCycle_ = false;
  // Without a valid epoch time, the next timed sentence starts afresh instead of ending an epoch.
  // The learnt cycle is kept.
  epochTime_ = {};
  return outcome;
}

void NmeaEpoch::ApplyGsa(const Talker& talker, const GsaRecord& r) {
  // Consecutive GSA sentences are one set (a combined receiver sends one per system).
  if (!gsaSetOpen_) usedSet_.clear();
  gsaSetOpen_ = true;
  for (int i = 0; i < r.usedCount; ++i) {
    const SatelliteId& id = r.used[static_cast<size_t>(i)];
    if (std::find(usedSet_.begin(), usedSet_.end(), id) == usedSet_.end()) usedSet_.push_back(id);
  }
  if (r.pdop.valid) working_.pdop = static_cast<float>(r.pdop.value);
  if (r.hdop.valid) working_.hdop = static_cast<float>(r.hdop.value);
  // Worked out over the whole set gathered so far, so a GPS sentence that follows the GLONASS one
  // does not clear the flag.
  working_.glonassUsed = std::any_of(usedSet_.begin(), usedSet_.end(),
                                     [](const SatelliteId& id) { return id.system == GnssSystem::kGlonass; });
  if (r.systemId != 0) summary_.systemIds = true;
  epochHasGsa_ = true;
  (void)talker;
}

// Collects the messages of one set, which must arrive as 1, 2, ... up to total, and merges them
// into inView_ only when the last has come. Sets are told apart by talker and signal id, so sets
// of different signals can be interleaved.
void NmeaEpoch::ApplyGsv(const Talker& talker, const GsvRecord& r, bool* lastOfSet) {
  *lastOfSet = false;
  if (r.signalId != 0) summary_.systemIds = true;
  auto set = std::find_if(gsvSets_.begin(), gsvSets_.end(), [&](const GsvSet& s) {
    return s.talker[0] == talker.letters[0] && s.talker[1] == talker.letters[1] && s.signalId == r.signalId;
  });
  if (set == gsvSets_.end()) {
    gsvSets_.push_back({{talker.letters[0], talker.letters[1]}, r.signalId, 0, 0, {}});
    set = gsvSets_.end() - 1;
  }
  if (r.number == 1) {
    if (set->next != 0) ++summary_.incompleteSatelliteSets;  // the last set lacked its end
    set->satellites.clear();
    set->total = r.total;
    set->next = 1;
  }
  if (set->next == 0 || r.number != set->next || r.total != set->total) {
    // A message out of order, or one of a set whose start was lost.
    if (set->next != 0) ++summary_.incompleteSatelliteSets;
    // With next at 0, the remaining messages of the broken set are dropped without being counted
    // again, until a message number 1 starts a new set.
    set->next = 0;
    set->satellites.clear();
    return;
  }
  for (int i = 0; i < r.count; ++i) set->satellites.push_back(r.satellites[static_cast<size_t>(i)]);
  if (r.number != r.total) {
    ++set->next;
    return;
  }
  // A whole set: each satellite once per system and number, with every signal kept.
  *lastOfSet = true;
  set->next = 0;
  for (const SatelliteInView& s : set->satellites) {
    auto sky =
        std::find_if(inView_.begin(), inView_.end(), [&](const SatelliteInSky& e) { return e.id == s.id; });
    if (sky == inView_.end()) {
      inView_.push_back({});
      // Taken again from the end because push_back may invalidate the iterator.
      sky = inView_.end() - 1;
      sky->id = s.id;
    }
    if (s.elevation.valid) {
      sky->elevation = static_cast<int32_t>(std::lround(s.elevation.value));
      sky->hasElevation = true;
    }
    if (s.azimuth.valid) {
      sky->azimuth = static_cast<int32_t>(std::lround(s.azimuth.value));
      sky->hasAzimuth = true;
    }
    // A signal without a strength is still listed, with 0.
    const int32_t snr = s.snr.valid ? static_cast<int32_t>(std::lround(s.snr.value)) : 0;
    auto signal = std::find_if(sky->signals.begin(), sky->signals.begin() + sky->signalCount,
                               [&](const SignalStrength& g) { return g.signalId == r.signalId; });
    if (signal != sky->signals.begin() + sky->signalCount) {
      signal->snr = snr;
    } else if (sky->signalCount < static_cast<int>(sky->signals.size())) {
      // Once the signal array is full, further signals of the satellite are dropped.
      sky->signals[static_cast<size_t>(sky->signalCount++)] = {r.signalId, snr};
    }
  }
  set->satellites.clear();
  epochHasSatellites_ = true;
}

// Applies one record and reports what became ready. In each timed case TakeTime comes first: it
// may publish working_, which must not yet hold values of the new epoch. RMC and ZDA take their
// date after it for the same reason, so an epoch that ends at midnight keeps the old date.
NmeaEpoch::Outcome NmeaEpoch::Apply(const Record& record) {
  Outcome outcome;
  NoteTalker(record.talker);
  ++summary_.sentences[static_cast<size_t>(record.kind)];
  if (record.kind != SentenceKind::kGsa) gsaSetOpen_ = false;
  bool lastOfSet = false;

  switch (record.kind) {
    case SentenceKind::kGga: {
      const auto& r = std::get<GgaRecord>(record.payload);
      TakeTime(r.time, &outcome);
      if (r.position.valid) {
        working_.latitude = r.position.latitude;
        working_.longitude = r.position.longitude;
      }
      TakeFixMode(FixModeOfQuality(r.quality), kPriorityGga);
      workingSolution_.ggaQuality = r.quality;
      if (r.satellites.valid) working_.satellitesUsed = static_cast<int32_t>(r.satellites.value);
      // The HDOP of GSA is preferred once one has come in this epoch.
      if (r.hdop.valid && !epochHasGsa_) working_.hdop = static_cast<float>(r.hdop.value);
      if (r.altitude.valid) {
        working_.altitude = r.altitude.value;
        working_.ellipsoidHeight =
            r.altitude.value +
            (r.separation.valid ? static_cast<double>(static_cast<float>(r.separation.value)) : 0);
      }
      workingSolution_.hasCorrectionAge = r.age.valid;
      workingSolution_.correctionAge = r.age.valid ? r.age.value : 0;
      // The position record holds whole seconds, cut off: an age of 1.5 becomes 1 here, while
      // workingSolution_ keeps 1.5.
      working_.correctionAge = r.age.valid ? static_cast<int32_t>(r.age.value) : 0;
      workingSolution_.station = r.station;
      // Set even without valid coordinates, so that the loss of a fix is handed out too, with the
      // last coordinates still in place.
      epochHasPosition_ = true;
      break;
    }
    case SentenceKind::kRmc: {
      const auto& r = std::get<RmcRecord>(record.payload);
      TakeTime(r.time, &outcome);
      TakeDate(r.date);
      if (r.position.valid) {
        working_.latitude = r.position.latitude;
        working_.longitude = r.position.longitude;
      }
      // An RMC that is not active means no fix whatever its mode says. A mode of 0 means the field
      // was absent, and then the active status alone gives autonomous.
      TakeFixMode(!r.active     ? kFixNone
                  : r.mode != 0 ? FixModeOfIndicator(r.mode)
                                : kFixAutonomous,
                  kPriorityRmc);
      if (r.speedKnots.valid) working_.speed = r.speedKnots.value * kKnotsToKmh;
      if (r.course.valid) working_.course = r.course.value;
      if (r.mode != 0) summary_.modeFields = true;
      if (r.navStatus != 0) {
        summary_.navStatus = true;
        workingSolution_.navStatus = r.navStatus;
      }
      epochHasPosition_ = true;
      break;
    }
    case SentenceKind::kGns: {
      const auto& r = std::get<GnsRecord>(record.payload);
      TakeTime(r.time, &outcome);
      if (r.position.valid) {
        working_.latitude = r.position.latitude;
        working_.longitude = r.position.longitude;
      }
      TakeFixMode(FixModeOfModes(r), kPriorityGns);
      // True only while no GGA has come in this epoch; after one, its height, satellite count, age
      // and station stand.
      if (fixPriority_ == kPriorityGns) {
        if (r.satellites.valid) working_.satellitesUsed = static_cast<int32_t>(r.satellites.value);
        if (r.altitude.valid) {
          working_.altitude = r.altitude.value;
          working_.ellipsoidHeight = r.altitude.value + (r.separation.valid ? r.separation.value : 0);
        }
        workingSolution_.hasCorrectionAge = r.age.valid;
        workingSolution_.correctionAge = r.age.valid ? r.age.value : 0;
        working_.correctionAge = r.age.valid ? static_cast<int32_t>(r.age.value) : 0;
        workingSolution_.station = r.station;
      }
      summary_.modeFields = true;
      if (r.navStatus != 0) {
        summary_.navStatus = true;
        workingSolution_.navStatus = r.navStatus;
      }
      epochHasPosition_ = true;
      break;
    }
    case SentenceKind::kGsa:
      ApplyGsa(record.talker, std::get<GsaRecord>(record.payload));
      break;
    case SentenceKind::kGsv:
      ApplyGsv(record.talker, std::get<GsvRecord>(record.payload), &lastOfSet);
      break;
    case SentenceKind::kGst: {
      const auto& r = std::get<GstRecord>(record.payload);
      TakeTime(r.time, &outcome);
      const float lat = static_cast<float>(r.sigmaLatitude.value),
                  lon = static_cast<float>(r.sigmaLongitude.value);
      // The two axes combine as a root sum of squares: 3 m and 4 m give 5 m.
      if (r.sigmaLatitude.valid && r.sigmaLongitude.valid)
        working_.horizontalError = working_.horizontalError2 = std::sqrt(lat * lat + lon * lon);
      if (r.sigmaAltitude.valid)
        working_.verticalError = working_.verticalError2 = static_cast<float>(r.sigmaAltitude.value);
      break;
    }
    case SentenceKind::kVtg: {
      const auto& r = std::get<VtgRecord>(record.payload);
      // Mode N sets course and speed to zero; otherwise the last movement would stay in working_.
      const bool none = r.mode == 'N';
      if (r.course.valid || none) working_.course = none ? 0 : r.course.value;
      if (r.speedKmh.valid || none) working_.speed = none ? 0 : r.speedKmh.value;
      if (r.mode != 0) summary_.modeFields = true;
      break;
    }
    case SentenceKind::kZda: {
      const auto& r = std::get<ZdaRecord>(record.payload);
      TakeTime(r.time, &outcome);
      TakeDate(r.date);
      break;
    }
    case SentenceKind::kGll: {
      const auto& r = std::get<GllRecord>(record.payload);
      TakeTime(r.time, &outcome);
      if (r.position.valid && r.active) {
        working_.latitude = r.position.latitude;
        working_.longitude = r.position.longitude;
      }
      if (r.mode != 0) summary_.modeFields = true;
      epochHasPosition_ = true;
      break;
    }
  }

  epochHasSentences_ = true;
  // The last message of a GSV set has a key of its own, so a cycle that ends in GSV is recognised
  // however many messages the set takes. Whether three or four come, the closing one has count 1.
  const uint32_t key = KeyOf(record, lastOfSet);
  lastKey_ = key;
  lastKeyCount_ = CountKey(key);
  // Kind, talker and count must all match. In a cycle of GGA, GSA, GSV, RMC, the first RMC of the
  // epoch closes it without waiting for the next time.
  if (cycleEndKey_ != 0 && key == cycleEndKey_ && lastKeyCount_ == cycleEndCount_) {
    const Outcome ended = EndEpoch();
    outcome.positionReady |= ended.positionReady;
    outcome.satellitesReady |= ended.satellitesReady;
    closedByCycle_ = true;
  }
  return outcome;
}

}  // namespace receiver::nmea
