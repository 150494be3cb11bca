/*
 * Writes a position or a satellite table as one JSON line at the end of the caller's string. The
 * order of the chained calls is the order of the printed keys, and a test compares whole lines, so
 * moving or renaming a key changes the tools' output format.
 */
#include "tools/JsonRecords.h"

#include <algorithm>
#include <cstdio>

#include "tools/JsonLine.h"

namespace tools {

std::string UtcText(const PositionRecord& p) {
  // The widths are minimums padded with zeros, so month 4 prints as 04. A field with more digits
  // widens the text, and snprintf cuts it at 63 characters instead of overrunning the buffer.
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", p.utcYear, p.utcMonth, p.utcDay,
                p.utcHour, p.utcMinute, p.utcSecond, p.utcMillisecond);
  return text;
}

void AppendPositionJson(std::string& out, const PositionRecord& p) {
  JsonLine line(out);
  line.Text("record", "position")
      .Number("latitude", p.latitude)
      .Number("longitude", p.longitude)
      .Number("ellipsoidHeight", p.ellipsoidHeight)
      .Number("vectorX", p.vectorX)
      .Number("vectorY", p.vectorY)
      .Number("vectorZ", p.vectorZ)
      .Number("altitude", p.altitude)
      .Integer("gpsWeek", p.gpsWeek)
      .Number("timeOfWeek", p.timeOfWeek)
      .Integer("satellitesUsed", p.satellitesUsed)
      .Number("pdop", p.pdop)
      .Number("hdop", p.hdop)
      .Number("course", p.course)
      .Number("speed", p.speed)
      .Integer("glonassUsed", p.glonassUsed)
      .Integer("fixMode", p.fixMode)
      .Integer("correctionAge", p.correctionAge)
      .Number("horizontalError", p.horizontalError)
      .Number("verticalError", p.verticalError)
      .Text("utc", UtcText(p));
  line.End();
}

void AppendSatellitesJson(std::string& out, const SatelliteTable& satellites, int32_t count) {
  // Clamping before the cast keeps a negative count from turning into a huge size_t, and a large
  // one from reading past the table. The "count" key still prints the value as given: -1 gives
  // "count":-1 with an empty array.
  const size_t shown =
      static_cast<size_t>(std::clamp<int32_t>(count, 0, static_cast<int32_t>(satellites.size())));
  JsonLine line(out);
  line.Text("record", "satellites").Integer("count", count).OpenArray("satellites");
  for (size_t i = 0; i < shown; ++i) {
    const SatelliteRecord& s = satellites[i];
    line.Element()
        .Integer("id", s.id)
        .Integer("elevation", s.elevation)
        .Integer("azimuth", s.azimuth)
        .Integer("snr", s.snr)
        .Integer("used", s.used)
        .CloseElement();
  }
  line.CloseArray().End();
}

}  // namespace tools
