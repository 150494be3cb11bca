// Any bytes through the receiver-kind judge and the plain NMEA receiver's reader state:
// no crash, a verdict that never changes once given, and the published records within
// their bounds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "nmea/NmeaReaderState.h"
#include "nmea/ReceiverKindProbe.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  nmea::KindJudge judge;
  nmea::KindJudge::Verdict first = nmea::KindJudge::Verdict::kUndecided;
  for (size_t at = 0; at < bytes.size(); at += 7) {
    const auto verdict = judge.Feed(bytes.substr(at, 7));
    if (first != nmea::KindJudge::Verdict::kUndecided) Check(verdict == first);
    first = verdict;
  }
  judge.TimeUp();

  NmeaReaderState state(nullptr);
  state.ProcessBytes(bytes);
  state.Flush();
  SatelliteTable table{};
  const int count = state.Satellites(&table);
  Check(count >= 0 && count <= static_cast<int>(kMaxSatellites));
  return 0;
}
