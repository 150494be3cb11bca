// BMP files: a 14-byte file header ("BM", the offset of the pixels) before a
// device-independent bitmap (gfx/Dib.h).
#include "gfx/Dib.h"
#include "gfx/ImageFiles.h"
#include "platform/ByteReader.h"

namespace gfx {

// Decoding checks the signature and passes DecodeDib the whole file, the header's position and the
// pixel offset stored at byte 10; encoding writes an uncompressed 24-bit file.
std::optional<Bitmap> DecodeBmp(const uint8_t* data, size_t size) {
  if (!data || size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
  const std::span<const uint8_t> bytes(data, size);
  // The size check above guarantees bytes 10 to 13 exist, so the result can be dereferenced.
  return DecodeDib(bytes, 14, *platform::ByteReader(bytes).U32(10));
}

std::vector<uint8_t> EncodeBmp(const Bitmap& bitmap) {
  const int w = bitmap.Width(), h = bitmap.Height();
  // Rows are padded to four bytes: width 3 needs 72 bits, giving 12 bytes.
  const size_t stride = ((size_t(w) * 24 + 31) / 32) * 4;
  const size_t imageSize = stride * size_t(h);
  // Zero filling also sets the row padding and the header fields not written below.
  std::vector<uint8_t> out(54 + imageSize, 0);
  auto put16 = [&](size_t at, uint32_t v) { out[at] = uint8_t(v), out[at + 1] = uint8_t(v >> 8); };
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
  out[0] = 'B', out[1] = 'M';
  put32(2, uint32_t(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  put16(26, 1);
  put16(28, 24);
  put32(34, uint32_t(imageSize));
  put32(38, 3780), put32(42, 3780);  // 96 dots per inch
  for (int y = 0; y < h; ++y) {
    // The positive height in the header means bottom-up rows, so y = 0 goes last.
    uint8_t* row = out.data() + 54 + size_t(h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      Color c = bitmap.At(x, y);
      row[3 * x] = uint8_t(c), row[3 * x + 1] = uint8_t(c >> 8), row[3 * x + 2] = uint8_t(c >> 16);
    }
  }
  return out;
}

}  // namespace gfx
