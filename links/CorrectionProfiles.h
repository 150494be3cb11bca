#pragma once
// The saved profiles of the computer's correction link: one per name, in a saved list
// file of the same shape as the receiver's link lists ("corrections_profiles.txt"), the
// password in the protected form. Two mount points on one caster are two profiles. A
// profile may name another to fall back to after a time without corrections; the one
// used last is marked, and reconnects at start when its flag says so.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "corrections/CorrectionLink.h"
#include "corrections/CorrectionUrl.h"
#include "links/SavedLists.h"
#include "toolbase/ComputerLink.h"

namespace links {

struct CorrectionProfile {
  std::string name;
  corrections::SourceSpec source;  // kind, host, port, mount point, login; path and baud
  bool sendGga = false;            // GGA upload forced on (sent even when the table does not ask)
  std::string fallback;            // the profile to use after fallbackSeconds without data
  int fallbackSeconds = 60;
  bool lastUsed = false;
  bool reconnectAtStart = false;
  int ggaIntervalSeconds = 10;  // between two GGA uploads
  int noDataSeconds = 10;       // told as "no data" after this long without corrections
};

// The kinds a profile can be, in the order the sheet offers them.
inline constexpr corrections::SourceKind kSourceKinds[] = {
    corrections::SourceKind::kNtrip, corrections::SourceKind::kNtrip1, corrections::SourceKind::kNtrips,
    corrections::SourceKind::kTcp,   corrections::SourceKind::kSerial, corrections::SourceKind::kFile,
};
// The seconds a profile's times may take.
inline constexpr int kMinLinkSeconds = 1, kMaxLinkSeconds = 3600;

struct CorrectionProfileTraits {
  static constexpr const wchar_t* kFileName = L"corrections_profiles.txt";
  static constexpr size_t kKeyField = 0;
  static std::vector<FieldSpec> Fields();
  static CorrectionProfile FromRecord(const SavedRecord& r);
  static SavedRecord ToRecord(const CorrectionProfile& p);
};

using CorrectionProfileList = SavedList<CorrectionProfile, CorrectionProfileTraits>;

const char* SourceKindWord(corrections::SourceKind kind);  // "ntrip", "tcp", ...
std::optional<corrections::SourceKind> SourceKindFromWord(const std::string& word);

// The options a profile asks for.
corrections::LinkOptions LinkOptionsOf(const CorrectionProfile& profile);

// The profile to bring up at start: the last used one, when it asked for that.
std::optional<CorrectionProfile> ProfileToReconnect(const std::vector<CorrectionProfile>& profiles);

// Brings up `profile` on `link`, with the saved profile it names to fall back to (none
// when that profile is gone or is itself).
void ConnectProfile(toolbase::ComputerLink& link, const CorrectionProfile& profile,
                    const std::vector<CorrectionProfile>& saved);

// When to change to the fallback profile and back: the primary is used while its
// corrections come; after `after` without any the fallback is used, until a frame of
// the primary (tried beside the fallback) brings it back.
class FallbackPolicy {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Use { kPrimary, kFallback };
  FallbackPolicy(std::chrono::seconds after, bool hasFallback) : after_(after), hasFallback_(hasFallback) {}

  void Started(Clock::time_point now) { lastFrame_ = now; }
  // A frame came from the profile in use.
  void Frame(Use from, Clock::time_point now);
  // What to use now; changes only at the edges described above.
  Use Decide(Clock::time_point now);
  Use InUse() const { return use_; }

 private:
  std::chrono::seconds after_;
  bool hasFallback_;
  Use use_ = Use::kPrimary;
  Clock::time_point lastFrame_{};
};

}  // namespace links
