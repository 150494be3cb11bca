/*
 * Feeds a recorded byte stream through SirfReaderState and gathers the resulting JSON lines in one
 * string that is written out in large pieces. The read loop hands blocks to the state, which calls
 * the observer with frames; the observer appends lines and updates the counts. It has to be set
 * before the first block, or early frames would go unprinted. An output failure is kept in
 * counts.outputFailed, which also ends the loop.
 */
#include "tools/SirfCaptureDecoder.h"

#include <string>

#include "sirf/SirfDecoders.h"
#include "sirf/SirfFrame.h"
#include "sirf/SirfReaderState.h"
#include "tools/JsonOutput.h"
#include "tools/JsonRecords.h"

namespace tools {
namespace {
constexpr size_t kFlushAt = 1 << 16;
}  // namespace

const char kSirfRecordHelp[] =
    "  position     at each message 41 (all fields, as above)\n"
    "  satellites   at each message 4\n"
    "  acknowledgement       message 11 or 12: acknowledged 0|1, message\n"
    "  okToSend              message 18: ok 0|1\n"
    "  navigationParameters  message 19: sbas 0|1, elevationMask (degrees)\n"
    "  softwareVersion       message 6: text\n";

DecodeCounts DecodeSirfCapture(receiver::ReplayPort& port, std::FILE* out) {
  DecodeCounts counts;
  SirfReaderState state(&port);
  std::string text;
  // The text is below 65536 bytes when a frame arrives, so twice that leaves room for up to 64 KiB
  // from one frame without a new allocation.
  text.reserve(2 * kFlushAt);
  state.SetFrameObserver([&](sirf::FrameType type, std::span<const uint8_t> frame) {
    ++counts.sentences;
    const size_t before = text.size();
    // The start byte keeps out sentences that are not SiRF binary.
    const bool valid = frame.size() >= sirf::kFrameOverhead && frame[0] == sirf::kStart1;
    switch (type) {
      case sirf::kFrameGeodeticNavigation:
        // Decoding here only decides whether a line is due; the printed values come from the
        // state.
        if (valid && sirf::DecodeGeodeticNavigation(sirf::PayloadOf(frame)))
          AppendPositionJson(text, state.Position());
        break;
      case sirf::kFrameMeasuredTracker:
        if (valid && sirf::DecodeMeasuredTracker(sirf::PayloadOf(frame))) {
          SatelliteTable satellites;
          int count = state.Satellites(&satellites);
          AppendSatellitesJson(text, satellites, count);
        }
        break;
      case sirf::kFrameAck:
      case sirf::kFrameNak: {
        JsonObject line = {{"record", "acknowledgement"}, {"acknowledged", type == sirf::kFrameAck ? 1 : 0}};
        // The payload needs at least two bytes, as its second is the one printed; otherwise the
        // line goes out without this field.
        if (valid && frame.size() > sirf::kFrameOverhead + 1) line["message"] = frame[5];
        AppendJsonLine(text, line);
        break;
      }
      case sirf::kFrameOkToSend:
      case sirf::kFrameNotOkToSend: {
        AppendJsonLine(text, {{"record", "okToSend"}, {"ok", type == sirf::kFrameOkToSend ? 1 : 0}});
        break;
      }
      case sirf::kFrameNavigationParameters:
        if (auto n = sirf::DecodeNavigationParameters(sirf::PayloadOf(frame))) {
          AppendJsonLine(
              text, {{"record", "navigationParameters"},
                     {"sbas", static_cast<int64_t>(sirf::SbasOnInNavigationParameters(*n))},
                     {"elevationMask", static_cast<int64_t>(sirf::ElevationMaskInNavigationParameters(*n))}});
        }
        break;
      case sirf::kFrameSoftwareVersion: {
        auto v = sirf::DecodeSoftwareVersion(sirf::PayloadOf(frame));
        std::string version;
        // The text ends at the first zero byte, and bytes outside printable ASCII become question
        // marks: hex 47 53 0A 00 41 gives "GS?".
        for (uint8_t c : v) {
          if (c == 0) break;
          version += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
        }
        AppendJsonLine(text, {{"record", "softwareVersion"}, {"text", version}});
        break;
      }
      default:
        break;
    }
    // A frame that printed nothing leaves the size unchanged and is not counted.
    if (text.size() != before) ++counts.lines;
    if (text.size() >= kFlushAt) {
      if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) counts.outputFailed = true;
      text.clear();
      if (counts.outputFailed) state.RequestStop();
    }
  });
  // The reader thread's loop, reading the capture in blocks rather than byte by byte:
  // every byte still goes through the reader state one at a time.
  uint8_t block[4096];
  uint32_t got = 0;
  // The failure flag is tested first, so nothing more is read once output has failed.
  while (!counts.outputFailed && port.Read(block, sizeof block, &got, SirfReaderState::kReadTimeoutMs))
    state.ProcessBytes({block, got});
  // Writes the remainder that never reached the flush threshold.
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out) != text.size())
    counts.outputFailed = true;
  // fwrite can succeed into the stdio buffer alone, so a full disk may show only here.
  if (std::fflush(out) != 0) counts.outputFailed = true;
  counts.rejected = state.DroppedFrames();
  return counts;
}

}  // namespace tools
