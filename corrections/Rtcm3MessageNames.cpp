/*
 * Looks a number up in a fixed table first, then builds an observation name from the system and
 * kind that ObservationKindOf reports. A number known to neither gives an empty string.
 */
#include "corrections/Rtcm3MessageNames.h"

#include "corrections/Rtcm3Messages.h"

namespace corrections {
namespace {

struct NamedMessage {
  int number;
  const char* name;
};
// Messages other than observations that stations commonly send.
constexpr NamedMessage kNames[] = {
    {1005, "station"},
    {1006, "station + height"},
    {1007, "antenna"},
    {1008, "antenna + serial"},
    {1013, "system parameters"},
    {1019, "GPS ephemeris"},
    {1020, "GLONASS ephemeris"},
    {1029, "text"},
    {1033, "receiver + antenna"},
    {1041, "NavIC ephemeris"},
    {1042, "BeiDou ephemeris"},
    {1044, "QZSS ephemeris"},
    {1045, "Galileo F/NAV ephemeris"},
    {1046, "Galileo I/NAV ephemeris"},
    {1230, "GLONASS biases"},
};

// The legacy observation messages by their number's place: L1, L1 extended, L1/L2, L1/L2 extended.
constexpr const char* kLegacyNames[] = {"L1", "L1 ext.", "L1/L2", "L1/L2 ext."};

}  // namespace

std::string Rtcm3MessageName(int messageNumber) {
  for (const NamedMessage& m : kNames)
    if (m.number == messageNumber) return m.name;
  const std::optional<ObservationHeader> kind = ObservationKindOf(messageNumber);
  if (!kind) return {};
  const std::string system = GnssSystemName(kind->system);
  // 1087 is GLONASS at level 7, so it becomes "GLONASS MSM7".
  if (kind->kind == ObservationKind::kMsm) return system + " MSM" + std::to_string(kind->msmLevel);
  // Only 1001-1004 and 1009-1012 get here, so place is 0 to 3 and fits kLegacyNames: 1012 - 1009 =
  // 3 gives "L1/L2 ext.".
  const int place = (messageNumber >= 1009 ? messageNumber - 1009 : messageNumber - 1001) % 4;
  return system + " " + kLegacyNames[place];
}

}  // namespace corrections
