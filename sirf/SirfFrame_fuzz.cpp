// Any bytes through the frame reader, the dispatch table and every decoder: no crash,
// no read past a frame, and the published records stay within their bounds.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "sirf/SirfDecoders.h"
#include "sirf/SirfFrameTypes.h"
#include "sirf/SirfReaderState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);

  SirfReaderState state(nullptr);
  state.ProcessBytes(bytes);
  SatelliteTable satellites;
  int count = state.Satellites(&satellites);
  if (count < 0 || count > static_cast<int>(kMaxSatellites)) std::abort();
  (void)state.Position();
  (void)state.NavigationParameters();

  // The decoders on their own, with the input as a payload.
  (void)sirf::DecodeGeodeticNavigation(bytes);
  if (auto t = sirf::DecodeMeasuredTracker(bytes); t && (t->channelCount < 0 || t->channelCount > 32))
    std::abort();
  if (auto n = sirf::DecodeNavigationParameters(bytes)) {
    (void)sirf::SbasOnInNavigationParameters(*n);
    (void)sirf::ElevationMaskInNavigationParameters(*n);
  }
  (void)sirf::DecodeSoftwareVersion(bytes);
  (void)sirf::BinaryFrameType(bytes);
  (void)sirf::NmeaFrameType(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
