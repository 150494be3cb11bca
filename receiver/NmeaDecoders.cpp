// The standard NMEA sentences of the board, which build the epoch's position and the
// satellite table: parsed by the NMEA parser every receiver kind shares, read as the
// board's line has always been read (a number is what its field begins with, nothing is
// refused but a failed checksum), then applied to the working records.
#include <algorithm>
#include <cmath>
#include <variant>

#include "receiver/Checksum.h"
#include "receiver/Decoders.h"
#include "receiver/GpsTime.h"
#include "receiver/NmeaParse.h"
#include "receiver/ReceiverCodes.h"

namespace receiver {
namespace {

using nmea::Number;

constexpr size_t kGsaSatelliteFields = 12;
constexpr size_t kGsvSatellitesPerSentence = 4;
constexpr int32_t kGsvMaxSentences = 4;
constexpr int32_t kLastStoredSbasId = 138;  // GSA keeps SBAS ids 120 to 138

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

// A field's value as the board's records keep it: 0 when not given; a count or another
// whole number without its fraction and never below 0; a magnitude never below 0.
double ValueOf(const Number& n) { return n.valid ? n.value : 0; }
double MagnitudeOf(const Number& n) { return n.valid && n.value > 0 ? n.value : 0; }
int32_t WholeOf(const Number& n) {
  const double value = MagnitudeOf(n);
  return value >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(value);
}

// Without the clamp the cast would wrap, and 70000 would turn into 4464.
uint16_t ClampToUint16(int32_t value) { return static_cast<uint16_t>(std::clamp(value, 0, 65535)); }

bool BoardDecodes(nmea::SentenceKind kind) {
  using nmea::SentenceKind;
  switch (kind) {
    case SentenceKind::kGga:
    case SentenceKind::kGll:
    case SentenceKind::kGsa:
    case SentenceKind::kGsv:
    case SentenceKind::kGst:
    case SentenceKind::kVtg:
    case SentenceKind::kZda:
      return true;
    default:
      return false;
  }
}

DecodeResult ApplyGga(ReceiverState& state, const nmea::GgaRecord& gga) {
  PositionRecord& position = state.working.position;
  position.latitude = gga.position.latitude;
  position.longitude = gga.position.longitude;
  position.fixMode = gga.quality != 0 ? kFixAutonomous : kFixNone;
  position.satellitesUsed = WholeOf(gga.satellites);
  position.altitude = ValueOf(gga.altitude);
  position.ellipsoidHeight = position.altitude + static_cast<float>(ValueOf(gga.separation));
  position.correctionAge = WholeOf(gga.age);
  return DecodeResult::kDecoded;
}

DecodeResult ApplyGll(ReceiverState& state, const nmea::GllRecord& gll) {
  state.working.position.latitude = gll.position.latitude;
  state.working.position.longitude = gll.position.longitude;
  return DecodeResult::kDecoded;
}

DecodeResult ApplyGsa(ReceiverState& state, const nmea::GsaRecord& gsa, const nmea::Talker& talker) {
  auto& used = state.working.usedSatellites;
  PositionRecord& position = state.working.position;
  // "$GPGSA" and "$GLGSA" each describe the whole set; a "$GNGSA" pair splits it, and its
  // first GPS id starts a new set.
  bool setDecided = !talker.combined;
  if (!talker.combined) {
    used.fill(0);
    position.glonassUsed = 0;
  }
  size_t base = 0;
  size_t stored = 0;
  const size_t fields = std::min(static_cast<size_t>(gsa.numberCount), kGsaSatelliteFields);
  for (size_t field = 0; field < fields; ++field) {
    const int32_t id = SatelliteIdOfNmea(gsa.numbers[field]);
    const bool gps = IsGpsId(id);
    const bool glonass = IsGlonassId(id);
    const bool sbas = id >= kFirstSbasId && id <= kLastStoredSbasId;
    if (!gps && !glonass && !sbas) continue;
    if (!setDecided) {
      setDecided = true;
      if (gps) {
        used.fill(0);
        position.glonassUsed = 0;
      } else {
        base = FilledEntries(used, [](int32_t entry) { return entry == 0; });
      }
    }
    const size_t slot = gps ? stored : stored + base;
    if (slot < used.size()) used[slot] = id;
    if (glonass) position.glonassUsed = 1;
    ++stored;
  }
  position.pdop = static_cast<float>(MagnitudeOf(gsa.pdop));
  position.hdop = static_cast<float>(MagnitudeOf(gsa.hdop));
  return DecodeResult::kDecoded;
}

DecodeResult ApplyGsv(ReceiverState& state, const nmea::GsvRecord& gsv, const nmea::Talker& talker) {
  const int32_t total = std::max(gsv.total, 0), number = std::max(gsv.number, 0);
  if (total < 1 || total > kGsvMaxSentences || number < 1 || number > kGsvMaxSentences)
    return DecodeResult::kIgnored;
  // The last sentence carries what is left of the in-view count, and no sentence more
  // than four: an absurd in-view count must not make the loop below run for ever.
  const int64_t left = static_cast<int64_t>(std::max(gsv.inView, 0)) - 4 * (total - 1);
  const int32_t carried = static_cast<int32_t>(
      std::clamp<int64_t>(number == total ? left : 4, 0, static_cast<int64_t>(kGsvSatellitesPerSentence)));

  SatelliteTable& table = state.working.satellites;
  const bool gpsTalker = talker.Text() == "GP";
  if (number == 1 && gpsTalker) table.fill(SatelliteRecord{});
  size_t entry = static_cast<size_t>(number - 1) * kGsvSatellitesPerSentence;
  if (talker.Text() == "GL") entry = FilledEntries(table, [](const SatelliteRecord& s) { return s.id == 0; });

  const auto& used = state.working.usedSatellites;
  for (int32_t i = 0; i < carried; ++i, ++entry) {
    // A group the sentence does not carry reads as an empty one.
    const nmea::SatelliteInView in =
        i < gsv.count ? gsv.satellites[static_cast<size_t>(i)] : nmea::SatelliteInView{};
    SatelliteRecord satellite;
    satellite.id = SatelliteIdOfNmea(std::max(in.number, 0));
    satellite.elevation = WholeOf(in.elevation);
    satellite.azimuth = WholeOf(in.azimuth);
    satellite.snr = RoundToInt(MagnitudeOf(in.snr));
    satellite.used = satellite.id != 0 && std::find(used.begin(), used.end(), satellite.id) != used.end();
    if (entry < table.size()) table[entry] = satellite;
  }
  if (number != total) return DecodeResult::kDecoded;
  SatelliteView view;
  view.satellites = table;
  view.count = static_cast<int32_t>(FilledEntries(table, [](const SatelliteRecord& s) { return s.id == 0; }));
  state.published.satellites.Set(view);
  return DecodeResult::kSatellitesPublished;
}

DecodeResult ApplyGst(ReceiverState& state, const nmea::GstRecord& gst) {
  const float latitudeSigma = static_cast<float>(MagnitudeOf(gst.sigmaLatitude));
  const float longitudeSigma = static_cast<float>(MagnitudeOf(gst.sigmaLongitude));
  const float heightSigma = static_cast<float>(MagnitudeOf(gst.sigmaAltitude));
  const float horizontal = std::sqrt(longitudeSigma * longitudeSigma + latitudeSigma * latitudeSigma);
  PositionRecord& position = state.working.position;
  position.horizontalError = position.horizontalError2 = horizontal;
  position.verticalError = position.verticalError2 = heightSigma;
  return DecodeResult::kDecoded;
}

DecodeResult ApplyVtg(ReceiverState& state, const nmea::VtgRecord& vtg) {
  const bool valid = vtg.mode != 'N';
  state.working.position.course = valid ? ValueOf(vtg.course) : 0;
  state.working.position.speed = valid ? ValueOf(vtg.speedKmh) : 0;
  return DecodeResult::kDecoded;
}

DecodeResult ApplyZda(ReceiverState& state, const nmea::ZdaRecord& zda) {
  const int32_t ms = zda.time.valid ? zda.time.ms : 0;
  const int32_t hour = ms / 3600000, minute = ms / 60000 % 60, second = ms / 1000 % 60,
                millisecond = ms % 1000;
  PositionRecord& position = state.working.position;
  position.utcYear = ClampToUint16(zda.date.year);
  position.utcMonth = ClampToUint16(zda.date.month);
  position.utcDay = ClampToUint16(zda.date.day);
  position.utcHour = ClampToUint16(hour);
  position.utcMinute = ClampToUint16(minute);
  position.utcSecond = ClampToUint16(second);
  position.utcMillisecond = ClampToUint16(millisecond);
  const GpsTime gps =
      GpsTimeFromUtc(position.utcYear, position.utcMonth, position.utcDay, hour, minute, second, millisecond);
  position.gpsWeek = gps.week;
  position.timeOfWeek = gps.timeOfWeek;
  return DecodeResult::kDecoded;
}

}  // namespace

bool ParseBoardNmea(std::string_view text, BoardRecord* out) {
  if (!ChecksumMatches(text)) return false;
  // Parsed in place: the record is the largest of the board's.
  nmea::Record& record = out->emplace<BoardNmeaSentence>().record;
  if (nmea::ParseSentence(text, &record, nmea::FieldReading::kLenient) == nmea::Rejection::kNone &&
      BoardDecodes(record.kind))
    return true;
  *out = std::monostate{};
  return false;
}

DecodeResult Apply(ReceiverState& state, const BoardNmeaSentence& sentence) {
  const nmea::Record& r = sentence.record;
  if (const auto* gga = std::get_if<nmea::GgaRecord>(&r.payload)) return ApplyGga(state, *gga);
  if (const auto* gll = std::get_if<nmea::GllRecord>(&r.payload)) return ApplyGll(state, *gll);
  if (const auto* gsa = std::get_if<nmea::GsaRecord>(&r.payload)) return ApplyGsa(state, *gsa, r.talker);
  if (const auto* gsv = std::get_if<nmea::GsvRecord>(&r.payload)) return ApplyGsv(state, *gsv, r.talker);
  if (const auto* gst = std::get_if<nmea::GstRecord>(&r.payload)) return ApplyGst(state, *gst);
  if (const auto* vtg = std::get_if<nmea::VtgRecord>(&r.payload)) return ApplyVtg(state, *vtg);
  if (const auto* zda = std::get_if<nmea::ZdaRecord>(&r.payload)) return ApplyZda(state, *zda);
  return DecodeResult::kIgnored;
}

}  // namespace receiver
