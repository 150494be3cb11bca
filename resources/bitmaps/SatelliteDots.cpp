// The six 7 x 7 sky-plot dots: a round body with a one-pixel grey rim, white corners
// (the transparent colour) and a plus-shaped centre.
#include "resources/bitmaps/BitmapCatalog.h"

namespace resources::bitmaps {
namespace {

// W white corner, R grey rim, B body, C centre.
constexpr const char* kDot[7] = {
    "WWRRRWW", "WRBBBRW", "RBBCBBR", "RBCCCBR", "RBBCBBR", "WRBBBRW", "WWRRRWW",
};

gfx::Bitmap Dot(gfx::Color body, gfx::Color centre) {
  gfx::Bitmap b(7, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      switch (kDot[y][x]) {
        case 'W':
          b.Set(x, y, gfx::Rgb(255, 255, 255));
          break;
        case 'R':
          b.Set(x, y, gfx::Rgb(128, 128, 128));
          break;
        case 'B':
          b.Set(x, y, body);
          break;
        default:
          b.Set(x, y, centre);
          break;
      }
    }
  return b;
}

}  // namespace

std::vector<BitmapEntry> SatelliteDotBitmaps() {
  const gfx::Color yellow = gfx::Rgb(255, 255, 0), red = gfx::Rgb(255, 0, 0), darkGreen = gfx::Rgb(0, 128, 0),
                   silver = gfx::Rgb(192, 192, 192), grey = gfx::Rgb(128, 128, 128),
                   purple = gfx::Rgb(128, 0, 128);
  return {
      {142, [=] { return Dot(yellow, red); }},     // GPS, used, with signal
      {143, [=] { return Dot(darkGreen, red); }},  // GPS, used, no signal
      {141, [=] { return Dot(silver, grey); }},    // GPS, not used
      {139, [=] { return Dot(red, yellow); }},     // GLONASS or SBAS, used, with signal
      {140, [=] { return Dot(purple, yellow); }},  // GLONASS or SBAS, used, no signal
      {138, [=] { return Dot(silver, grey); }},    // GLONASS or SBAS, not used
  };
}

}  // namespace resources::bitmaps
