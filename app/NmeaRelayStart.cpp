/*
 * Chooses the relay's path and opens the relay there; an empty path means the caller skips the
 * opening.
 */
#include "app/NmeaRelayStart.h"

#include "platform/Registry.h"
#include "platform/Text.h"

namespace app {

std::string NmeaRelayPath(const std::optional<std::string>& option) {
  // An option given as an empty string wins too, which turns off a relay named by the user
  // setting.
  if (option) return *option;
  const auto stored = platform::RegQueryValue(platform::Hive::CurrentUser, kNmeaRelayKey, kNmeaRelayValue);
  // A stored value of another type counts as no setting.
  if (stored && stored->type == platform::RegistryValue::Type::String)
    return platform::WideToUtf8(stored->text);
  return {};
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

}  // namespace app
