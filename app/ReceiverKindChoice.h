#pragma once
// Which receiver kind the program opens and at which rate it listens first: the
// --receiver option, else the Receiver user setting (auto when absent), and the line rate
// that worked last time on each port (user settings, so that the next start opens at
// once and searches only when that rate fails).
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "nmea/ReceiverKindProbe.h"

namespace app {

inline constexpr const wchar_t* kReceiverKey = L"Software\\Ombrel";
inline constexpr const wchar_t* kReceiverKindValue = L"Receiver";                // auto, board, sirf, nmea
inline constexpr const wchar_t* kLineRatesKey = L"Software\\Ombrel\\LineRates";  // a value per port path
inline constexpr const wchar_t* kLineKindsKey = L"Software\\Ombrel\\LineKinds";  // a value per port path

// The option's kind, else the setting's; auto when neither names a kind. A setting that
// names none is reported on `err` and read as auto.
nmea::ReceiverKind ConfiguredReceiverKind(std::optional<nmea::ReceiverKind> option, std::ostream& err);

// The rate that worked on the port at `portPath` (its host path); 0 when none is known.
uint32_t RememberedLineRate(const std::string& portPath);
void RememberLineRate(const std::string& portPath, uint32_t rate);
// The kind that opened on the port last time (auto when none), so that the next start
// opens it at once; forgotten when it no longer opens.
nmea::ReceiverKind RememberedKind(const std::string& portPath);
void RememberKind(const std::string& portPath, nmea::ReceiverKind kind);

}  // namespace app
