/*
 * Turns payloads, already stripped of their framing, into structs or byte arrays. The structured
 * decoders check the length once at the top and then read at fixed offsets without further checks,
 * so a new field needs the minimum length to cover it. Values stay in raw units, apart from the
 * elevation mask helper, which returns whole degrees.
 */
#include "sirf/SirfDecoders.h"

#include <algorithm>

#include "sirf/SirfFrame.h"

namespace sirf {

std::optional<GeodeticNavigation> DecodeGeodeticNavigation(std::span<const uint8_t> p) {
  // The highest byte read is 89, so 90 bytes cover all the reads below.
  if (p.size() < kGeodeticNavigationMinLength) return std::nullopt;
  GeodeticNavigation n;
  n.navType = ReadU16(p, 3);
  n.gpsWeek = ReadU16(p, 5);
  n.timeOfWeekMs = ReadU32(p, 7);
  n.utcYear = ReadU16(p, 11);
  n.utcMonth = p[13];
  n.utcDay = p[14];
  n.utcHour = p[15];
  n.utcMinute = p[16];
  n.utcSecondMs = ReadU16(p, 17);
  n.satelliteMask = ReadU32(p, 19);
  n.latitude = ReadS32(p, 23);
  n.longitude = ReadS32(p, 27);
  n.heightEllipsoid = ReadS32(p, 31);
  n.heightMsl = ReadS32(p, 35);
  n.speed = ReadU16(p, 40);
  n.course = ReadU16(p, 42);
  n.horizontalError = ReadU32(p, 50);
  n.verticalError = ReadU32(p, 54);
  n.satellitesUsed = p[88];
  n.hdop = p[89];
  return n;
}

std::optional<MeasuredTracker> DecodeMeasuredTracker(std::span<const uint8_t> p) {
  if (p.size() < kTrackerFirstChannel) return std::nullopt;
  MeasuredTracker t;
  t.gpsWeek = ReadU16(p, 1);
  t.timeOfWeek = ReadU32(p, 3);
  size_t held = (p.size() - kTrackerFirstChannel) / kTrackerChannelLength;
  // The message's own count is not enough: with a count byte of 40 and 188 bytes, (188 - 8) / 15 =
  // 12 channels are read. A partial channel at the end is ignored, and the cap keeps writes inside
  // the array.
  size_t count = std::min<size_t>({p[7], held, kTrackerMaxChannels});
  t.channelCount = static_cast<int>(count);
  for (size_t i = 0; i < count; ++i) {
    auto c = p.subspan(kTrackerFirstChannel + i * kTrackerChannelLength, kTrackerChannelLength);
    t.channels[i] = TrackerChannel{c[0], c[1], c[2], c[14]};
  }
  return t;
}

std::optional<NavigationParameters> DecodeNavigationParameters(std::span<const uint8_t> p) {
  if (p.size() < kNavigationParametersLength) return std::nullopt;
  NavigationParameters n;
  std::copy_n(p.begin(), kNavigationParametersLength, n.begin());
  // Reverses in place at the 4-byte fields, then the 2-byte ones. A mask of 10 degrees at offset
  // 20 goes from 00 64 to 64 00.
  for (size_t at : {35, 39, 44, 49, 53}) std::reverse(n.begin() + at, n.begin() + at + 4);
  for (size_t at : {7, 20, 58, 60}) std::reverse(n.begin() + at, n.begin() + at + 2);
  return n;
}

bool SbasOnInNavigationParameters(const NavigationParameters& p) {
  // Mode 1 counts as on too, although DgpsControlPayload sends 0 for on; mode 2 is off whatever
  // the source.
  return p[kNavParamDgpsSource] == 1 && (p[kNavParamDgpsMode] == 0 || p[kNavParamDgpsMode] == 1);
}

// Needs the reversed array: in wire order, 10 degrees would read as 0x6400 and give 2560.
int ElevationMaskInNavigationParameters(const NavigationParameters& p) {
  // Stored little-endian after the reversal; the mask is a signed number of tenths.
  auto tenths = static_cast<int16_t>(p[kNavParamElevationMask] | (p[kNavParamElevationMask + 1] << 8));
  // Division drops the fraction towards zero, so 75 tenths give 7.
  return tenths / 10;
}

SoftwareVersion DecodeSoftwareVersion(std::span<const uint8_t> p) {
  SoftwareVersion v{};
  // The size test comes first because size() - 1 would wrap on an empty payload. A text of 80
  // bytes or more fills the array, leaving no terminating zero.
  if (p.size() > 1) std::copy_n(p.begin() + 1, std::min(p.size() - 1, kSoftwareVersionLength), v.begin());
  return v;
}

}  // namespace sirf
