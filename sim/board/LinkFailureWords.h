#pragma once
// The cause word the board's firmware puts after "FAIL" in an NTRIP outcome
// ("$PQVRR,NTR,FAIL,AUTH"), from what the network client met: the caster refused the
// login, has no such mount point, or the host could not be reached.
#include <string>
#include <string_view>

namespace sim::board {

// "AUTH", "MOUNT", "HOST", or empty when the failure is none of those.
std::string NtripFailureWord(std::string_view why);

// The outcome line for a failure: "PQVRR,NTR,FAIL" with ",WORD" when there is a word.
std::string NtripFailureReply(std::string_view why);

}  // namespace sim::board
