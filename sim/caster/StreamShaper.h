#pragma once
// How the caster puts a mount point's data on the wire: as it is (NTRIP 1.0), or in
// HTTP chunks (2.0), one chunk per epoch or cut at odd places that do not line up with
// the RTCM 3 frames, and the connection dropped after a set number of data bytes
// (possibly in the middle of a frame), so that a client's framing and reconnection
// are tested against what real casters and networks do.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim::caster {

struct StreamShape {
  bool chunked = false;
  bool oddChunks = false;                  // chunks of changing sizes, cutting frames
  std::optional<uint64_t> dropAfterBytes;  // data bytes, before chunk framing
};

class StreamShaper {
 public:
  explicit StreamShaper(StreamShape shape) : shape_(shape) {}

  // What to write for the next data; once the drop point is reached only its bytes up
  // to it (then nothing) and Dropped() is true: the connection is to be closed.
  std::string Shape(std::string_view data);
  bool Dropped() const { return dropped_; }
  uint64_t DataBytes() const { return sent_; }

 private:
  std::string Chunk(std::string_view data) const;

  StreamShape shape_;
  uint64_t sent_ = 0;
  bool dropped_ = false;
  size_t nextSize_ = 0;  // position in the cycle of odd chunk sizes
};

}  // namespace sim::caster
