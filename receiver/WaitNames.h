#pragma once
// Names of the waits that are not one receiver command, as a WaitObserver or the user
// interface loop's wait note reports them (a command's wait is named after its operation,
// "QueryGnssConfig"). A name may carry a detail after a space ("SirfRateSearch 9600").
// Front-ends turn every name into the user's words from one table (web/WaitTexts.cpp).
#include <string>
#include <string_view>

namespace receiver {

// Open of the basic GPS receiver listening for the chip at one rate (detail: the baud rate).
inline constexpr std::string_view kWaitSirfRateSearch = "SirfRateSearch";
// Open of the basic GPS receiver letting the chip take a protocol or rate switch.
inline constexpr std::string_view kWaitSirfSwitch = "SirfSwitch";
// Listening at one rate for what the line carries, before anything is sent (detail: the
// baud rate); the receiver kind is judged from it.
inline constexpr std::string_view kWaitKindProbe = "KindProbe";
// Open of the board receiver trying one rate (detail: the baud rate).
inline constexpr std::string_view kWaitRateSearch = "RateSearch";
// The pause after PowerOff before the program ends, so that the receiver can power off.
inline constexpr std::string_view kWaitPowerOffPause = "PowerOffPause";
// The pause after debug recording was switched on, before the check that it records.
inline constexpr std::string_view kWaitRecordingCheck = "RecordingCheck";
// The UHF sheet's pause after SetRadioTypeUnknown, while the board detects its radio.
inline constexpr std::string_view kWaitRadioDetection = "RadioDetection";
// The pause that gives the GNSS service, just started, time to come up.
inline constexpr std::string_view kWaitGnssServiceStart = "GnssServiceStart";

// A name with its detail: WaitName(kWaitSirfRateSearch, "9600") is "SirfRateSearch 9600";
// without a detail, the name alone.
inline std::string WaitName(std::string_view name, std::string_view detail) {
  return detail.empty() ? std::string(name) : std::string(name) + " " + std::string(detail);
}

}  // namespace receiver
