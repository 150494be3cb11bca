/*
 * Turns correction profiles into records of text fields and back, and brings a profile up on the
 * computer's link. The saved list uses the traits: Fields() describes the columns, ToRecord()
 * fills them and FromRecord() reads them, all three indexed by the same enum. Reading does not
 * fail on a missing or unusable value but puts a default in its place. ConnectProfile() and
 * ProfileToReconnect() work on profiles already read, and FallbackPolicy keeps only the time of
 * the last primary frame and which profile is in use.
 */
#include "links/CorrectionProfiles.h"

#include <cstdlib>

namespace links {
namespace {

constexpr size_t kText = 33, kHost = 65, kPath = 129;
// These positions are the order of the fields in the file, so moving one makes saved files read
// wrongly. kName must stay at 0, the traits' kKeyField. A new field goes last, just before
// kFieldCount: a shorter record then still reads, as it does without kGgaInterval and kNoData.
enum Field {
  kName,
  kKind,
  kHostField,
  kPort,
  kMount,
  kUser,
  kPassword,
  kPathField,
  kBaud,
  kGga,
  kFallback,
  kFallbackSeconds,
  kLastUsed,
  kReconnect,
  kGgaInterval,
  kNoData,
  kFieldCount
};

struct KindWord {
  corrections::SourceKind kind;
  const char* word;
};
constexpr KindWord kKindWords[] = {
    {corrections::SourceKind::kNtrip, "ntrip"},   {corrections::SourceKind::kNtrip1, "ntrip1"},
    {corrections::SourceKind::kNtrips, "ntrips"}, {corrections::SourceKind::kTcp, "tcp"},
    {corrections::SourceKind::kSerial, "serial"}, {corrections::SourceKind::kFile, "file"},
};

// Empty or non-numeric text gives 0, which the callers read as "off" or replace by a default.
int Number(const std::string& text) { return std::atoi(text.c_str()); }

// A time of the file, or its default when absent (a file of an older version) or out of range.
int Seconds(const std::string& text, int fallback) {
  // An absent field is 0 here, below kMinLinkSeconds, and so takes the fallback; 3600 is kept and
  // 3601 is not.
  const int seconds = Number(text);
  return seconds >= kMinLinkSeconds && seconds <= kMaxLinkSeconds ? seconds : fallback;
}

}  // namespace

// A kind outside the table is written as "ntrip", the same kind FromRecord() assumes for a word it
// does not know.
const char* SourceKindWord(corrections::SourceKind kind) {
  for (const KindWord& k : kKindWords)
    if (k.kind == kind) return k.word;
  return "ntrip";
}

// The match is exact, so "NTRIP" in capitals finds nothing; what to assume then is left to the
// caller.
std::optional<corrections::SourceKind> SourceKindFromWord(const std::string& word) {
  for (const KindWord& k : kKindWords)
    if (word == k.word) return k.kind;
  return std::nullopt;
}

std::vector<FieldSpec> CorrectionProfileTraits::Fields() {
  // Every field starts as short text and the exceptions follow, so a new number, secret or longer
  // text needs its own line here.
  std::vector<FieldSpec> fields(kFieldCount, FieldSpec{FieldKind::Text, kText});
  fields[kHostField] = {FieldKind::Text, kHost};
  fields[kPort] = {FieldKind::Integer, 0};
  fields[kPassword] = {FieldKind::Secret, kText};
  fields[kPathField] = {FieldKind::Text, kPath};
  fields[kBaud] = {FieldKind::Integer, 0};
  fields[kGga] = {FieldKind::Integer, 0};
  fields[kFallbackSeconds] = {FieldKind::Integer, 0};
  fields[kLastUsed] = {FieldKind::Integer, 0};
  fields[kReconnect] = {FieldKind::Integer, 0};
  fields[kGgaInterval] = {FieldKind::Integer, 0};
  fields[kNoData] = {FieldKind::Integer, 0};
  return fields;
}

CorrectionProfile CorrectionProfileTraits::FromRecord(const SavedRecord& r) {
  CorrectionProfile p;
  // A record may have fewer fields than the enum; reading past its end gives empty text instead of
  // an invalid access.
  auto at = [&](Field f) -> std::string { return size_t(f) < r.size() ? r[size_t(f)] : std::string(); };
  p.name = at(kName);
  p.source.kind = SourceKindFromWord(at(kKind)).value_or(corrections::SourceKind::kNtrip);
  p.source.host = at(kHostField);
  p.source.port = Number(at(kPort));
  // This holds for every kind: a serial profile whose port was saved as 0 comes back with the
  // default NTRIP port.
  if (p.source.port <= 0 || p.source.port > 65535) p.source.port = corrections::kDefaultNtripPort;
  p.source.mountPoint = at(kMount);
  p.source.user = at(kUser);
  p.source.password = at(kPassword);
  p.source.path = at(kPathField);
  const int baud = Number(at(kBaud));
  // The sign is tested before the cast, since a negative rate would turn into a huge unsigned one.
  p.source.baud = baud > 0 ? uint32_t(baud) : corrections::kDefaultSerialBaud;
  p.sendGga = Number(at(kGga)) != 0;
  p.fallback = at(kFallback);
  p.fallbackSeconds = Seconds(at(kFallbackSeconds), 60);
  p.lastUsed = Number(at(kLastUsed)) != 0;
  p.reconnectAtStart = Number(at(kReconnect)) != 0;
  p.ggaIntervalSeconds = Seconds(at(kGgaInterval), 10);
  p.noDataSeconds = Seconds(at(kNoData), 10);
  return p;
}

// Values go in unchecked, so a port of 0 is written as "0" and changes to the default only when
// read. The password is plain in the record; its Secret kind in Fields() is what marks it for
// protection.
SavedRecord CorrectionProfileTraits::ToRecord(const CorrectionProfile& p) {
  SavedRecord r(kFieldCount);
  r[kName] = p.name;
  r[kKind] = SourceKindWord(p.source.kind);
  r[kHostField] = p.source.host;
  r[kPort] = std::to_string(p.source.port);
  r[kMount] = p.source.mountPoint;
  r[kUser] = p.source.user;
  r[kPassword] = p.source.password;
  r[kPathField] = p.source.path;
  r[kBaud] = std::to_string(p.source.baud);
  r[kGga] = p.sendGga ? "1" : "0";
  r[kFallback] = p.fallback;
  r[kFallbackSeconds] = std::to_string(p.fallbackSeconds);
  r[kLastUsed] = p.lastUsed ? "1" : "0";
  r[kReconnect] = p.reconnectAtStart ? "1" : "0";
  r[kGgaInterval] = std::to_string(p.ggaIntervalSeconds);
  r[kNoData] = std::to_string(p.noDataSeconds);
  return r;
}

corrections::LinkOptions LinkOptionsOf(const CorrectionProfile& profile) {
  corrections::LinkOptions options;
  options.sendGga = profile.sendGga;
  options.ggaInterval = std::chrono::seconds(profile.ggaIntervalSeconds);
  options.noDataTime = std::chrono::seconds(profile.noDataSeconds);
  return options;
}

std::optional<CorrectionProfile> ProfileToReconnect(const std::vector<CorrectionProfile>& profiles) {
  // The first profile marked as last used decides alone: when it did not ask to reconnect, the
  // search ends with none, even if a later one did ask.
  for (const CorrectionProfile& p : profiles)
    if (p.lastUsed) return p.reconnectAtStart ? std::optional(p) : std::nullopt;
  return std::nullopt;
}

void ConnectProfile(toolbase::ComputerLink& link, const CorrectionProfile& profile,
                    const std::vector<CorrectionProfile>& saved) {
  // Points into `saved`, so it is good only during this call. Only one step is followed: a
  // fallback named by the fallback profile itself is ignored. Each source goes with its own
  // profile's options, but the waiting time is the primary's.
  const CorrectionProfile* fallback = nullptr;
  for (const CorrectionProfile& other : saved)
    if (!profile.fallback.empty() && other.name == profile.fallback && other.name != profile.name)
      fallback = &other;
  if (fallback != nullptr)
    link.ConnectWithFallback(profile.source, LinkOptionsOf(profile), fallback->source,
                             LinkOptionsOf(*fallback), std::chrono::seconds(profile.fallbackSeconds));
  else
    link.Connect(profile.source, LinkOptionsOf(profile));
}

void FallbackPolicy::Frame(Use from, Clock::time_point now) {
  // Frames of the fallback change nothing; the first frame of the primary brings it back.
  if (from != Use::kPrimary) return;
  // Both must change together: with the old time left in place, the next Decide() would go
  // straight back to the fallback.
  use_ = Use::kPrimary;
  lastFrame_ = now;
}

FallbackPolicy::Use FallbackPolicy::Decide(Clock::time_point now) {
  // The limit itself counts: with 30 seconds and a last frame at 5, the primary is kept at 34 and
  // left at 35. This goes one way only, since the return is made by Frame(). Started() has to come
  // first, or the wait is measured from the clock's epoch.
  if (hasFallback_ && use_ == Use::kPrimary && now - lastFrame_ >= after_) use_ = Use::kFallback;
  return use_;
}

}  // namespace links
