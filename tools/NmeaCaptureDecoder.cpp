/*
 * Pumps bytes from the port into an NmeaReaderState, whose epoch observer appends JSON lines to a
 * text buffer that is written to out in large blocks. Observer, flush and read loop share that
 * buffer and the counts.
 */
#include "tools/NmeaCaptureDecoder.h"

#include <string>

#include "nmea/NmeaReaderState.h"
#include "tools/JsonRecords.h"

namespace tools {

DecodeCounts DecodeNmeaCapture(receiver::ReplayPort& port, std::FILE* out) {
  DecodeCounts counts;
  NmeaReaderState state(&port);
  std::string text;
  state.SetEpochObserver([&](const receiver::nmea::NmeaEpoch::Outcome& outcome) {
    if (outcome.positionReady) {
      AppendPositionJson(text, state.Position());
      ++counts.lines;
    }
    if (outcome.satellitesReady) {
      SatelliteTable satellites{};
      const int count = state.Satellites(&satellites);
      AppendSatellitesJson(text, satellites, count);
      ++counts.lines;
    }
  });
  auto flush = [&] {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out) != text.size())
      counts.outputFailed = true;
    text.clear();
  };
  char buffer[4096];
  for (;;) {
    uint32_t got = 0;
    if (!port.Read(buffer, sizeof buffer, &got, 0)) break;
    if (got == 0) continue;  // the replay's quiet read before its end
    state.ProcessBytes(std::string_view(buffer, got));
    // Writing only from 64 KiB upwards keeps the number of writes low; a failed write ends the
    // replay early.
    if (text.size() >= (1 << 16)) flush();
    if (counts.outputFailed) break;
  }
  // May still publish the last epoch through the observer, so it has to come before the final
  // write.
  state.Flush();
  flush();
  const nmea::LineReport report = state.Report();
  counts.sentences = report.framer.texts;
  for (size_t i = 1; i < report.rejected.size(); ++i) counts.rejected += report.rejected[i];
  if (std::fflush(out) != 0) counts.outputFailed = true;
  return counts;
}

}  // namespace tools
