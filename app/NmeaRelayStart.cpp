/*
 * Finds out where NMEA sentences are to be shared and starts the sharing, through a relay path or
 * a TCP server. The two lookup functions prefer the command-line option to the user's registry
 * setting, and the two start functions report success on one stream and the reason for a failure
 * on the other.
 */
#include "app/NmeaRelayStart.h"

#include "platform/Registry.h"
#include "platform/Text.h"
#include "web/ListenAddress.h"

namespace app {
namespace {

std::string OptionOrSetting(const std::optional<std::string>& option, const wchar_t* value) {
  // An option that is given but empty still wins, and so switches off a stored setting for this
  // run.
  if (option) return *option;
  const auto stored = platform::RegQueryValue(platform::Hive::CurrentUser, kNmeaRelayKey, value);
  if (stored && stored->type == platform::RegistryValue::Type::String)
    return platform::WideToUtf8(stored->text);
  return {};
}

}  // namespace

std::string NmeaRelayPath(const std::optional<std::string>& option) {
  return OptionOrSetting(option, kNmeaRelayValue);
}

std::string NmeaTcpAddress(const std::optional<std::string>& option) {
  return OptionOrSetting(option, kNmeaTcpValue);
}

bool OpenNmeaRelay(receiver::NmeaRelay& relay, const std::string& path, std::ostream& out,
                   std::ostream& err) {
  std::string error;
  if (!relay.Open(path, &error)) {
    err << "ombrel: cannot open the NMEA relay: " << error << std::endl;
    return false;
  }
  out << "ombrel: NMEA relay at " << path << " (" << relay.DevicePath()
      << "), read-only; for gpsd: gpsd -N -n " << path << std::endl;
  return true;
}

bool StartNmeaTcp(receiver::NmeaTcpServer& server, const std::string& address, bool allowRemote,
                  std::ostream& out, std::ostream& err) {
  web::ListenOptions where{.host = "127.0.0.1", .port = kNmeaTcpDefaultPort};
  std::string error;
  // Every failing branch leaves its reason in error and falls through to the one message at the
  // end. The server is started only after both checks have passed.
  if (const auto bad = web::ParseListenAddress(address, where)) {
    error = *bad;
  } else if (!web::IsLoopbackHost(where.host) && !allowRemote) {
    error = where.host +
            " is not a loopback address: other machines could follow the receiver's position; add "
            "--allow-remote to serve there anyway";
  } else if (server.Start(where.host, where.port, &error)) {
    // An IPv6 host needs brackets before a port can follow: "::1" becomes "[::1]".
    const std::string host = where.host.find(':') != std::string::npos ? "[" + where.host + "]" : where.host;
    // The port is asked of the server, since a requested port 0 lets the system choose one.
    const std::string url = "tcp://" + host + ":" + std::to_string(server.Port());
    out << "ombrel: NMEA over TCP at " << host << ":" << server.Port() << "; for gpsd: gpsd -N -n " << url
        << std::endl;
    return true;
  }
  err << "ombrel: cannot serve NMEA over TCP on " << address << ": " << error << std::endl;
  return false;
}

}  // namespace app
