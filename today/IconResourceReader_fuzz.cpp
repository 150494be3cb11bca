// Feeds arbitrary bytes to the icon reader as a program or icon file. Whatever the
// input, nothing may crash or overrun, and an icon that is read has exactly the size
// asked for with a mask of one entry per pixel.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "today/IconResourceReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  static constexpr int kSizes[] = {16, 32, 20};
  for (int id : {0, 1, 2}) {
    for (int edge : kSizes) {
      auto icon = today::ReadIconResource(file, id, edge);
      if (icon && (icon->Width() != edge || icon->Height() != edge ||
                   icon->transparent.size() != size_t(edge) * size_t(edge)))
        std::abort();
    }
  }
  for (int id : today::IconResourceIds(file))
    if (id < 0 || id > 0xFFFF) std::abort();
  return 0;
}
