// Reading and writing image files.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gfx/ImageFiles.h"

namespace gfx {
namespace {

// Image files larger than this are refused unread.
constexpr std::uintmax_t kMaxImageFileBytes = 256u << 20;

// Reads a whole file or nothing. The size is checked before the buffer is allocated, and a file
// that shrinks in between fails the read.
std::optional<std::vector<uint8_t>> ReadAll(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxImageFileBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes(size);
  if (size && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return std::nullopt;
  return bytes;
}

// An empty buffer counts as a failed encoding and leaves the target untouched.
bool WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return false;
  // The process id keeps two processes from writing the same temporary file; staying in the
  // target's folder lets the rename work within one file system.
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Flushing brings out write errors, such as a full disk, before the rename can replace a good
    // file. The block's end closes the stream first.
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) std::remove(temp.c_str());
  return !ec;
}

}  // namespace

std::optional<Bitmap> LoadBmpFile(const std::string& path) {
  auto bytes = ReadAll(path);
  return bytes ? DecodeBmp(bytes->data(), bytes->size()) : std::nullopt;
}

std::optional<Bitmap> ReadPngFile(const std::string& path) {
  auto bytes = ReadAll(path);
  return bytes ? DecodePng(bytes->data(), bytes->size()) : std::nullopt;
}

std::optional<Bitmap> LoadImageFile(const std::string& path) {
  auto bytes = ReadAll(path);
  if (!bytes) return std::nullopt;
  static const uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};
  // The length test keeps the comparison inside short files. Whatever lacks these four bytes goes
  // to the BMP decoder, whatever its file extension.
  if (bytes->size() >= 4 && std::equal(kPngSignature, kPngSignature + 4, bytes->begin()))
    return DecodePng(bytes->data(), bytes->size());
  return DecodeBmp(bytes->data(), bytes->size());
}

bool WritePngFile(const std::string& path, const Bitmap& bitmap) {
  return WriteAtomically(path, EncodePng(bitmap));
}
bool WriteBmpFile(const std::string& path, const Bitmap& bitmap) {
  return WriteAtomically(path, EncodeBmp(bitmap));
}

}  // namespace gfx
