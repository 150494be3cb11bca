#pragma once
// The raw table of embedded files that EmbedFiles.cmake generates; ends with a null path.
#include <cstddef>

namespace web {

struct EmbeddedFile {
  const char* path;
  const unsigned char* bytes;
  size_t size;
};

extern const EmbeddedFile kEmbeddedFiles[];

}  // namespace web
