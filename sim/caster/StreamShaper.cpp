#include "sim/caster/StreamShaper.h"

#include "sim/common/Nmea.h"

namespace sim::caster {
namespace {
// Sizes that fall inside frames, never twice alike in a row, with a long one now and
// then so that a whole frame sometimes fits.
constexpr size_t kOddSizes[] = {1, 3, 7, 2, 13, 5, 29, 11, 64, 4};
}  // namespace

std::string StreamShaper::Chunk(std::string_view data) const {
  return Format("%zX\r\n", data.size()) + std::string(data) + "\r\n";
}

std::string StreamShaper::Shape(std::string_view data) {
  if (dropped_) return {};
  if (shape_.dropAfterBytes && sent_ + data.size() >= *shape_.dropAfterBytes) {
    data = data.substr(0, static_cast<size_t>(*shape_.dropAfterBytes - sent_));
    dropped_ = true;
  }
  sent_ += data.size();
  if (!shape_.chunked || data.empty()) return std::string(data);
  if (!shape_.oddChunks) return Chunk(data);
  std::string out;
  while (!data.empty()) {
    size_t size = std::min(data.size(), kOddSizes[nextSize_]);
    nextSize_ = (nextSize_ + 1) % std::size(kOddSizes);
    out += Chunk(data.substr(0, size));
    data.remove_prefix(size);
  }
  return out;
}

}  // namespace sim::caster
