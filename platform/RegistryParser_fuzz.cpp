// Hive file parser: any bytes parse or fail cleanly, and what parses survives a
// rewrite unchanged (the store must never lose what it read).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/RegistryDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto parsed = platform::ParseRegistryText(bytes);
  if (!parsed.document) {
    if (parsed.error.line < 1 || parsed.error.reason.empty()) std::abort();
    return 0;
  }
  const std::string written = platform::SerializeRegistry(*parsed.document);
  const auto reread = platform::ParseRegistryText(written);
  if (!reread.document) std::abort();
  if (platform::SerializeRegistry(*reread.document) != written) std::abort();
  return 0;
}
