/*
 * Decides whether a correction profile can be used, and returns the message for the first thing
 * wrong or nullopt. The checks go from the name over the network fields and login to the path and
 * the times, and stop at the first problem. Browsing ends early, after what is needed to ask a
 * caster for its stations; connecting goes through all that apply to the kind.
 */
#include "links/CorrectionProfileCheck.h"

#include <filesystem>
#include <system_error>

#include "links/SavedListFormat.h"
#include "platform/PortMap.h"
#include "platform/Text.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace links {
namespace {

using corrections::SourceKind;

std::wstring Message(int id) { return resources::String(id); }

// Any kind other than serial and file counts as a network kind and must have a host and port.
bool UsesNetwork(SourceKind kind) { return kind != SourceKind::kSerial && kind != SourceKind::kFile; }

// A clear text the saved list cannot hold: the profile would not be saved.
std::optional<std::wstring> TextProblem(int fieldNameId, const std::string& text) {
  if (!BreaksListShape(text)) return std::nullopt;
  return resources::FormatString(IDS_CL_BAD_CHARACTER, {resources::String(fieldNameId)});
}

}  // namespace

// Both limits are themselves allowed. The options dialog passes -1 for a field that is no number
// and relies on its being refused here.
std::optional<std::wstring> SecondsProblem(int fieldNameId, int seconds) {
  if (seconds >= kMinLinkSeconds && seconds <= kMaxLinkSeconds) return std::nullopt;
  return resources::FormatString(
      IDS_CL_BAD_SECONDS,
      {resources::String(fieldNameId), std::to_wstring(kMinLinkSeconds), std::to_wstring(kMaxLinkSeconds)});
}

std::optional<std::wstring> ProfileProblem(const CorrectionProfile& p, ProfileUse use) {
  const corrections::SourceSpec& s = p.source;
  // The name matters only for connecting, which saves the profile; browsing does not.
  if (use == ProfileUse::kConnect)
    if (auto problem = TextProblem(IDS_CL_FIELD_PROFILE, p.name)) return problem;
  if (UsesNetwork(s.kind)) {
    if (s.host.empty()) return Message(IDS_CL_NO_HOST);
    if (auto problem = TextProblem(IDS_CL_FIELD_HOST, s.host)) return problem;
    if (s.port < 1 || s.port > 65535) return Message(IDS_CL_BAD_PORT);
  }
  if (s.IsNtrip()) {
    // While browsing the mount point may still be empty, as it is about to be chosen.
    if (use == ProfileUse::kConnect && s.mountPoint.empty()) return Message(IDS_CL_NO_MOUNT);
    if (auto problem = TextProblem(IDS_CL_FIELD_MOUNT, s.mountPoint)) return problem;
    if (auto problem = TextProblem(IDS_CL_FIELD_USER, s.user)) return problem;
  }
  if (use == ProfileUse::kBrowse) return std::nullopt;
  if (s.kind == SourceKind::kSerial || s.kind == SourceKind::kFile) {
    const bool serial = s.kind == SourceKind::kSerial;
    if (s.path.empty()) return Message(serial ? IDS_CL_NO_DEVICE : IDS_CL_NO_FILE);
    if (auto problem = TextProblem(IDS_CL_FIELD_PATH, s.path)) return problem;
    // The serial port takes port names (COM2:) as well as device paths.
    const std::string host = serial ? platform::ResolvePortPath(platform::Utf8ToWide(s.path)) : s.path;
    // With an error code the call reports a failed lookup instead of throwing, and it counts as
    // missing.
    std::error_code error;
    const auto status = std::filesystem::status(host, error);
    // A serial source must be a character device and a file source a regular file, so a folder is
    // refused for both. Links are followed, so a link to a device passes.
    const bool there = !error && (serial ? std::filesystem::is_character_file(status)
                                         : std::filesystem::is_regular_file(status));
    if (!there)
      return resources::FormatString(serial ? IDS_CL_MISSING_DEVICE : IDS_CL_MISSING_FILE,
                                     {platform::Utf8ToWide(s.path)});
  }
  // Checked here too, because a saved profile can bring times that never went through the options
  // dialog.
  if (auto problem = SecondsProblem(IDS_CL_FIELD_FALLBACK_AFTER, p.fallbackSeconds)) return problem;
  if (auto problem = SecondsProblem(IDS_CL_FIELD_GGA_INTERVAL, p.ggaIntervalSeconds)) return problem;
  return SecondsProblem(IDS_CL_FIELD_NO_DATA, p.noDataSeconds);
}

}  // namespace links
