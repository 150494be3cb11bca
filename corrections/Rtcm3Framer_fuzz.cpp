// Any bytes through the RTCM 3 framer and every frame it finds through the message
// decoders. Properties: what the framer hands out does not depend on how the bytes are
// cut (whole, byte by byte, pieces of a size taken from the input); every frame it hands
// out has a good CRC and the length its header says; every byte is accounted for; it
// never holds more than one frame.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "corrections/Crc24q.h"
#include "corrections/Rtcm3Framer.h"
#include "corrections/Rtcm3Messages.h"

namespace {

struct Result {
  std::vector<std::string> frames;
  corrections::Rtcm3FramerCounts counts;
  size_t pending;
};

Result FeedInPieces(std::string_view bytes, size_t piece) {
  corrections::Rtcm3Framer framer;
  Result r;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    std::string_view part = bytes.substr(at, piece);
    while (auto f = framer.Next(&part)) r.frames.emplace_back(f->Bytes());
    if (framer.Pending() > corrections::kRtcm3MaxFrame) abort();
  }
  r.counts = framer.Counts();
  r.pending = framer.Pending();
  return r;
}

void Check(const std::string& frame) {
  if (frame.size() < 6 || static_cast<uint8_t>(frame[0]) != corrections::kRtcm3Preamble) abort();
  size_t length = ((static_cast<uint8_t>(frame[1]) & 0x03) << 8) | static_cast<uint8_t>(frame[2]);
  if ((static_cast<uint8_t>(frame[1]) & 0xFC) != 0 || frame.size() != length + 6) abort();
  uint32_t crc = (static_cast<uint32_t>(static_cast<uint8_t>(frame[length + 3])) << 16) |
                 (static_cast<uint32_t>(static_cast<uint8_t>(frame[length + 4])) << 8) |
                 static_cast<uint8_t>(frame[length + 5]);
  if (corrections::Crc24q(std::string_view(frame).substr(0, length + 3)) != crc) abort();
  std::string_view payload = std::string_view(frame).substr(3, length);
  corrections::DecodeReferenceStation(payload);
  if (auto h = corrections::DecodeObservationHeader(payload)) {
    if (h->satellites < 0 || h->satellites > 64 || h->signals < 0 || h->signals > 32) abort();
  }
}

bool Same(const Result& a, const Result& b) {
  return a.frames == b.frames && a.counts.frames == b.counts.frames && a.counts.badCrc == b.counts.badCrc &&
         a.counts.skippedBytes == b.counts.skippedBytes && a.counts.bytesIn == b.counts.bytesIn &&
         a.pending == b.pending;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Result whole = FeedInPieces(bytes, bytes.size() + 1);
  uint64_t inFrames = 0;
  for (const auto& f : whole.frames) {
    Check(f);
    inFrames += f.size();
  }
  if (whole.counts.bytesIn != size || inFrames + whole.counts.skippedBytes + whole.pending != size) abort();
  if (!Same(whole, FeedInPieces(bytes, 1))) abort();
  size_t piece = size > 0 ? 1 + data[0] % 17 : 1;
  if (!Same(whole, FeedInPieces(bytes, piece))) abort();
  return 0;
}
