// PNG decoding of image files from outside.
#include <cstddef>
#include <cstdint>

#include "gfx/ImageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto bitmap = gfx::DecodePng(data, size);
  if (bitmap) {
    volatile gfx::Color sink = bitmap->At(bitmap->Width() - 1, bitmap->Height() - 1);
    (void)sink;
  }
  return 0;
}
