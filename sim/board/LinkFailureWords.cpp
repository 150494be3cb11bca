#include "sim/board/LinkFailureWords.h"

namespace sim::board {
namespace {

// What the network clients (TcpNetworkLinks, sim/common/Tcp) say, and the word for it.
struct Rule {
  std::string_view contains;
  const char* word;
};
constexpr Rule kRules[] = {
    {" 401", "AUTH"},                  // "caster answered: HTTP/1.1 401 Unauthorized"
    {" 404", "MOUNT"},                 // NTRIP 2.0: no such mount point
    {"no such mount point", "MOUNT"},  // NTRIP 1.0: the caster sent its table instead
    {"connect: ", "HOST"},             // refused, timed out, unreachable
    {"cannot resolve", "HOST"},
    {"not a loopback address", "HOST"},
    {"no port", "HOST"},
};

}  // namespace

std::string NtripFailureWord(std::string_view why) {
  for (const Rule& rule : kRules)
    if (why.find(rule.contains) != std::string_view::npos) return rule.word;
  return {};
}

std::string NtripFailureReply(std::string_view why) {
  const std::string word = NtripFailureWord(why);
  return word.empty() ? "PQVRR,NTR,FAIL" : "PQVRR,NTR,FAIL," + word;
}

}  // namespace sim::board
