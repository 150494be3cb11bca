// Feeds arbitrary bytes to the configuration file reader. Whatever the input, the read
// must not crash or overrun, no group may hold more items than the file has item
// blocks for, and what was read must survive a write and a second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/Text.h"
#include "today/ConfigFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::wstring text = platform::FromUtf16Le(bytes);
  size_t lines = 0;
  for (wchar_t c : text) lines += c == L'\n';
  lines += 1;

  LauncherConfig config;
  today::ParseConfigFileBytes(bytes, config);
  for (const LauncherGroup& group : config.Groups)
    if (group.Items.size() > lines / 5) std::abort();

  LauncherConfig again;
  if (!today::ParseConfigFileText(today::FormatConfigFileText(config), again) || !(again == config))
    std::abort();
  return 0;
}
