// Any line: Feed never reads past it, and a point it gives has a position on the globe
// and a time of the form the GPX file needs.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tracks/TrackSentences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tracks::TrackSentences sentences;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end == std::string_view::npos ? input.size() : end + 1);
    input.remove_prefix(line.size());
    if (const auto point = sentences.Feed(line)) {
      if (!(std::fabs(point->latitude) <= 90) || !(std::fabs(point->longitude) <= 180)) std::abort();
      if (point->timeUtc.size() != 24 || point->timeUtc.back() != 'Z') std::abort();
    }
  }
  return 0;
}
