// Feeds arbitrary text to the resource library parser: it must refuse or accept it
// without crashing, whatever a "Lang.dll" beside the program holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "resources/ResourceLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  resources::CheckResourceLibraryText(std::string(reinterpret_cast<const char*>(data), size), &error);
  return 0;
}
