// Decoders of the NMEA sentences that build the epoch's position and the satellite table.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "receiver/Checksum.h"
#include "receiver/Decoders.h"
#include "receiver/FieldCursor.h"
#include "receiver/GpsTime.h"
#include "receiver/ReceiverCodes.h"

namespace receiver {
namespace {

constexpr size_t kGsaSatelliteFields = 12;
constexpr size_t kGsvSatellitesPerSentence = 4;
constexpr int32_t kGsvMaxSentences = 4;
constexpr int32_t kLastStoredSbasId = 138;  // GSA keeps SBAS ids 120 to 138

bool BeginsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// NMEA numbers SBAS satellites 33 to 64; they are kept as that number plus 87.
int32_t SatelliteIdOfNmea(int32_t id) {
  // For example, 46 becomes 133; a number outside that range is returned as it is.
  return id >= kFirstNmeaSbasId && id <= kLastNmeaSbasId ? id + kNmeaSbasOffset : id;
}
bool IsGpsId(int32_t id) { return id >= kFirstGpsId && id <= kLastGpsId; }
bool IsGlonassId(int32_t id) { return id >= kFirstGlonassId && id <= kLastGlonassId; }

// Entries from the start up to the first empty one.
template <class Table, class IsEmpty>
size_t FilledEntries(const Table& table, IsEmpty isEmpty) {
  // A table without an empty entry gives its full size, an index the callers must test before they
  // write.
  return static_cast<size_t>(std::find_if(table.begin(), table.end(), isEmpty) - table.begin());
}

int32_t RoundToInt(double value) {
  // Written as a negated comparison so that NaN, which fails every comparison, gives 0 like a
  // negative value. The upper limit is tested before the cast because a value beyond int32_t has
  // no defined result there.
  if (!(value >= 0)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(std::lround(value));
}

// Without the clamp the cast would wrap, and 70000 would turn into 4464.
uint16_t ClampToUint16(int32_t value) { return static_cast<uint16_t>(std::clamp(value, 0, 65535)); }

}  // namespace

// Fills the working position only and publishes nothing. The cursor moves through the fields in
// order, so even a value that is not kept has to be read to reach the next one.
DecodeResult DecodeGga(ReceiverState& state, std::string_view text) {
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  PositionRecord& position = state.working.position;
  FieldCursor f(text, kNmeaFirstField);
  f.Time();  // not kept
  f.Step();
  position.latitude = f.Latitude();
  f.Step();
  position.longitude = f.Longitude();
  f.Step();
  const int32_t quality = f.Unsigned();
  // All nonzero qualities give the same mode here, 4 as well as 1.
  position.fixMode = quality != 0 ? kFixAutonomous : kFixNone;
  f.Step();
  position.satellitesUsed = f.Unsigned();
  f.Step();
  f.Decimal();  // HDOP: GSA's value is the one kept
  f.Step();
  position.altitude = f.Signed();
  f.Step(3);  // ",M,"
  const float separation = static_cast<float>(f.Signed());
  f.Step(3);
  // With an altitude of 545.4 and a separation of 46.9 the height above the ellipsoid is 592.3.
  position.ellipsoidHeight = position.altitude + separation;
  const double age = f.Decimal();
  // Whole seconds, cut off and not rounded: 3.9 gives 3. An age too large for the cast becomes
  // INT32_MAX.
  position.correctionAge = age < 2147483647.0 ? static_cast<int32_t>(age) : INT32_MAX;
  f.Step();
  f.Unsigned();  // station id, not kept
  return DecodeResult::kDecoded;
}

DecodeResult DecodeGll(ReceiverState& state, std::string_view text) {
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  FieldCursor f(text, kNmeaFirstField);
  // These are the same two fields that DecodeGga writes, so the later sentence of the two decides.
  state.working.position.latitude = f.Latitude();
  f.Step();
  state.working.position.longitude = f.Longitude();
  return DecodeResult::kDecoded;
}

DecodeResult DecodeGsa(ReceiverState& state, std::string_view text) {
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  auto& used = state.working.usedSatellites;
  PositionRecord& position = state.working.position;
  // "$GPGSA" and "$GLGSA" each describe the whole set; a "$GNGSA" pair splits it, and its
  // first GPS id starts a new set.
  const bool combinedTalker = BeginsWith(text, "$GN");
  // Tells whether this sentence starts a new set or adds to the one there. For "$GN" that stays
  // open until the first id that is kept, so a sentence without one leaves the set as it is.
  bool setDecided = !combinedTalker;
  if (!combinedTalker) {
    used.fill(0);
    position.glonassUsed = 0;
  }
  // Starts one character early, on the comma before the selection mode, so that the step of three
  // passes the comma, the mode and the next comma together.
  FieldCursor f(text, kNmeaFirstField - 1);
  f.Step(3);     // ",A," selection mode
  f.Unsigned();  // fix type, not kept
  f.Step();
  size_t base = 0;
  size_t stored = 0;
  for (size_t field = 0; field < kGsaSatelliteFields; ++field) {
    const int32_t id = SatelliteIdOfNmea(f.Unsigned());
    f.Step();
    const bool gps = IsGpsId(id);
    const bool glonass = IsGlonassId(id);
    const bool sbas = id >= kFirstSbasId && id <= kLastStoredSbasId;
    // A field with no id of a known system takes no slot, so the stored ids stay without gaps.
    if (!gps && !glonass && !sbas) continue;
    if (!setDecided) {
      setDecided = true;
      if (gps) {
        used.fill(0);
        position.glonassUsed = 0;
      } else {
        // A GLONASS or SBAS id first means the second half of a pair. After five GPS ids the base
        // is 5, and three GLONASS ids go to slots 5 to 7.
        base = FilledEntries(used, [](int32_t entry) { return entry == 0; });
      }
    }
    const size_t slot = gps ? stored : stored + base;
    // Ids beyond the end of the table are dropped, but reading goes on, since PDOP and HDOP follow
    // the twelve id fields.
    if (slot < used.size()) used[slot] = id;
    if (glonass) position.glonassUsed = 1;
    ++stored;
  }
  position.pdop = static_cast<float>(f.Decimal());
  f.Step();
  position.hdop = static_cast<float>(f.Decimal());
  return DecodeResult::kDecoded;
}

// Builds the satellite table over a group of sentences and publishes it with the last one. GPS
// sentences go to fixed places, four to a sentence, and GLONASS sentences are appended behind what
// is filled. The GPS group therefore has to come first, because its first sentence clears the
// table.
DecodeResult DecodeGsv(ReceiverState& state, std::string_view text) {
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  FieldCursor f(text, kNmeaFirstField);
  const int32_t total = f.Unsigned();
  f.Step();
  const int32_t number = f.Unsigned();
  f.Step();
  if (total < 1 || total > kGsvMaxSentences || number < 1 || number > kGsvMaxSentences)
    return DecodeResult::kIgnored;
  // With 11 satellites in view and three sentences, the first two carry 4 each and the last
  // carries 11 - 4 * 2 = 3.
  const int32_t inView = f.Unsigned();
  f.Step();
  // The last sentence carries what is left of the in-view count, and no sentence more
  // than four: an absurd in-view count must not make the loop below run for ever.
  const int32_t carried = std::clamp(number == total ? inView - 4 * (total - 1) : 4, 0,
                                     static_cast<int32_t>(kGsvSatellitesPerSentence));

  SatelliteTable& table = state.working.satellites;
  const bool gpsTalker = BeginsWith(text, "$GP");
  if (number == 1 && gpsTalker) table.fill(SatelliteRecord{});
  // Sentence 2 starts at entry 4, sentence 3 at entry 8.
  size_t entry = static_cast<size_t>(number - 1) * kGsvSatellitesPerSentence;
  // The sentence number is of no use for GLONASS, as its first entry depends on how many GPS
  // satellites there are. The end is looked up again for each sentence, so the second one follows
  // the first.
  if (BeginsWith(text, "$GL"))
    entry = FilledEntries(table, [](const SatelliteRecord& s) { return s.id == 0; });

  const auto& used = state.working.usedSatellites;
  for (int32_t i = 0; i < carried; ++i, ++entry) {
    SatelliteRecord satellite;
    satellite.id = SatelliteIdOfNmea(f.Unsigned());
    f.Step();
    satellite.elevation = f.Unsigned();
    f.Step();
    satellite.azimuth = f.Unsigned();
    f.Step();
    satellite.snr = RoundToInt(f.Decimal());
    f.Step();
    // The ids come from the GSA sentences decoded so far, so those must arrive before GSV for the
    // mark to be current. Id 0 is left out because unused slots of that set hold 0 and would match
    // it.
    satellite.used = satellite.id != 0 && std::find(used.begin(), used.end(), satellite.id) != used.end();
    if (entry < table.size()) table[entry] = satellite;
  }
  // Each group publishes at its own last sentence: after the GPS group the view holds GPS alone,
  // after the GLONASS group it holds both.
  if (number != total) return DecodeResult::kDecoded;
  SatelliteView view;
  view.satellites = table;
  // The count stops at the first entry without an id, so entries behind such a gap are in the
  // table but not counted.
  view.count = static_cast<int32_t>(FilledEntries(table, [](const SatelliteRecord& s) { return s.id == 0; }));
  state.published.satellites.Set(view);
  return DecodeResult::kSatellitesPublished;
}

DecodeResult DecodeGst(ReceiverState& state, std::string_view text) {
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  FieldCursor f(text, kNmeaFirstField);
  f.Time();
  f.Step();
  for (int notKept = 0; notKept < 4; ++notKept) {  // RMS, semi-major, semi-minor, orientation
    f.Decimal();
    f.Step();
  }
  const float latitudeSigma = static_cast<float>(f.Decimal());
  f.Step();
  const float longitudeSigma = static_cast<float>(f.Decimal());
  f.Step();
  const float heightSigma = static_cast<float>(f.Decimal());
  // The two axis errors are combined as the sides of a right triangle: 3 m and 4 m give 5 m.
  const float horizontal = std::sqrt(longitudeSigma * longitudeSigma + latitudeSigma * latitudeSigma);
  PositionRecord& position = state.working.position;
  position.horizontalError = position.horizontalError2 = horizontal;
  position.verticalError = position.verticalError2 = heightSigma;
  return DecodeResult::kDecoded;
}

DecodeResult DecodeVtg(ReceiverState& state, std::string_view text) {
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  FieldCursor f(text, kNmeaFirstField);
  double course = f.Number();
  f.Step(3);   // ",T,"
  f.Number();  // magnetic course
  f.Step(3);
  f.Number();  // knots
  f.Step(3);
  double speed = f.Number();  // km/h
  f.Step(3);
  // The mode is the last field read, so course and speed are held in locals until it is known, and
  // zeros are stored if it says the values are not valid.
  if (f.Peek() == 'N') course = speed = 0;  // mode: not valid
  state.working.position.course = course;
  state.working.position.speed = speed;
  return DecodeResult::kDecoded;
}

DecodeResult DecodeZda(ReceiverState& state, std::string_view text) {
  if (!ChecksumMatches(text)) return DecodeResult::kRejected;
  FieldCursor f(text, kNmeaFirstField);
  // The time has no separators, so hour, minute and second are taken as two digits each: "123519"
  // gives 12, 35 and 19.
  const int32_t hour = f.PackedUnsigned(2);
  const int32_t minute = f.PackedUnsigned(2);
  const int32_t second = f.PackedUnsigned(2);
  // The fraction of seconds, however many digits, kept to the millisecond.
  int32_t millisecond = 0;
  if (f.Peek() == '.') {
    f.Step();
    for (int digit = 0; digit < 3; ++digit) {
      const char c = f.Peek();
      const bool isDigit = c >= '0' && c <= '9';
      // A missing digit counts as 0 and the cursor stays where it is: ".5" goes 5, 50, 500. Of
      // ".1234" the first three digits give 123, and the rest is passed by the skip to the end of
      // the field.
      millisecond = millisecond * 10 + (isDigit ? c - '0' : 0);
      if (isDigit) f.Step();
    }
  }
  f.SkipToFieldEnd();
  f.Step();
  const int32_t day = f.Unsigned();
  f.Step();
  const int32_t month = f.Unsigned();
  f.Step();
  const int32_t year = f.Unsigned();

  PositionRecord& position = state.working.position;
  position.utcYear = ClampToUint16(year);
  position.utcMonth = ClampToUint16(month);
  position.utcDay = ClampToUint16(day);
  position.utcHour = ClampToUint16(hour);
  position.utcMinute = ClampToUint16(minute);
  position.utcSecond = ClampToUint16(second);
  position.utcMillisecond = ClampToUint16(millisecond);
  // The GPS week and time of week are derived from this one sentence, so they belong to the same
  // moment as the UTC fields stored above.
  const GpsTime gps =
      GpsTimeFromUtc(position.utcYear, position.utcMonth, position.utcDay, hour, minute, second, millisecond);
  position.gpsWeek = gps.week;
  position.timeOfWeek = gps.timeOfWeek;
  return DecodeResult::kDecoded;
}

}  // namespace receiver
