#pragma once
// Which received sentences the NMEA relay passes on: the standard position and
// satellite sentences of any GNSS talker, whole and with a correct checksum. Replies of
// the receiver's own protocol, commands and anything damaged stay behind.
#include <string_view>

namespace receiver {

// True for "$" + talker "G?" + one of GGA, GLL, GSA, GSV, GST, RMC, VTG, ZDA + "," ...
// "*HH" CR LF, where HH is the checksum of the text between "$" and "*".
bool IsRelayedSentence(std::string_view sentence);

}  // namespace receiver
