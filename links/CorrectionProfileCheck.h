#pragma once
// Whether a profile of the computer's correction link can be used, and if not, the
// message that says which field is wrong and how: a host and a port in 1..65535 for the
// network kinds, a station for NTRIP, a serial device or file that exists, times in
// range, and no text the profile file cannot hold.
#include <optional>
#include <string>

#include "links/CorrectionProfiles.h"

namespace links {

enum class ProfileUse {
  kConnect,  // everything the kind needs
  kBrowse,   // only the caster: host, port, login
};

// The message for the first problem, in the order of the sheet's fields; nullopt when
// the profile can be used.
std::optional<std::wstring> ProfileProblem(const CorrectionProfile& profile, ProfileUse use);

// The message when `seconds` is outside the times a profile may take; `fieldNameId` is
// the string naming the field.
std::optional<std::wstring> SecondsProblem(int fieldNameId, int seconds);

}  // namespace links
