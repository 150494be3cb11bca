#pragma once
// Where the NMEA relay goes (the --nmea-relay option, else the NmeaRelay user setting)
// and opening it at start.
#include <optional>
#include <ostream>
#include <string>

#include "receiver/NmeaRelay.h"

namespace app {

inline constexpr const wchar_t* kNmeaRelayKey = L"Software\\Ombrel";
inline constexpr const wchar_t* kNmeaRelayValue = L"NmeaRelay";

// The option's path, else the setting's; empty: no relay.
std::string NmeaRelayPath(const std::optional<std::string>& option);

// Opens `relay` at `path` and says so on `out`. False, with the reason on `err`, when it
// cannot be opened.
bool OpenNmeaRelay(receiver::NmeaRelay& relay, const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace app
