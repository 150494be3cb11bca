#pragma once
// Where the receiver's NMEA sentences are shared with other programs, and starting that:
// the relay's pseudo-terminal (--nmea-relay, else the NmeaRelay user setting) and NMEA
// over TCP (--nmea-tcp, else the NmeaTcp user setting).
#include <optional>
#include <ostream>
#include <string>

#include "receiver/NmeaRelay.h"
#include "receiver/NmeaTcpServer.h"

namespace app {

inline constexpr const wchar_t* kNmeaRelayKey = L"Software\\Ombrel";
inline constexpr const wchar_t* kNmeaRelayValue = L"NmeaRelay";
inline constexpr const wchar_t* kNmeaTcpValue = L"NmeaTcp";
// The port NMEA servers use by custom, when the address names none.
inline constexpr int kNmeaTcpDefaultPort = 10110;

// The option's path, else the setting's; empty: no relay.
std::string NmeaRelayPath(const std::optional<std::string>& option);
// The option's address, else the setting's; empty: no NMEA over TCP.
std::string NmeaTcpAddress(const std::optional<std::string>& option);

// Opens `relay` at `path` and says so on `out`. False, with the reason on `err`, when it
// cannot be opened.
bool OpenNmeaRelay(receiver::NmeaRelay& relay, const std::string& path, std::ostream& out, std::ostream& err);

// Starts `server` on `address` ("ADDR:PORT", "ADDR", ":PORT" or "PORT"; 127.0.0.1 and
// 10110 where it names none) and says so on `out`, with how to point gpsd at it. A
// non-loopback address needs allowRemote. False, with the reason on `err`.
bool StartNmeaTcp(receiver::NmeaTcpServer& server, const std::string& address, bool allowRemote,
                  std::ostream& out, std::ostream& err);

}  // namespace app
