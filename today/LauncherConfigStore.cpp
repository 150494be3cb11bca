#include "today/LauncherConfigStore.h"

#include "today/ConfigFileFormat.h"

namespace {

// "1,048,576": byte counts the user reads.
std::wstring Grouped(size_t value) {
  std::wstring digits = std::to_wstring(value);
  for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), L",");
  return digits;
}

}  // namespace

void LoadLauncherConfig(LauncherConfig& config, std::string* whyFileNotUsed) {
  if (ReadConfigFile(config, whyFileNotUsed)) return;
  today::ReadRegistryGlobals(config);
  ReadRegistryConfig(config);
}

bool SaveLauncherConfig(today::MessageSink& owner, const LauncherConfig& config) {
  const std::string bytes = today::FormatConfigFileBytes(config);
  // The reader refuses a larger file, and would then start with an empty launcher: such a
  // configuration is not saved, neither to the file nor to the registry, and what was
  // saved last stays in use.
  if (bytes.size() > today::kMaxConfigFileBytes) {
    owner.ShowMessage(L"The programs were not saved: they would take " + Grouped(bytes.size()) +
                          L" bytes, more than the " + Grouped(today::kMaxConfigFileBytes) +
                          L" bytes that can be read back. The programs saved last are kept. Remove some "
                          L"programs and press Done again.",
                      L"Not saved", today::MessageIcon::Warning);
    return false;
  }
  DeleteRegistryLists(owner);
  if (today::WriteConfigFileBytes(bytes)) return true;
  WriteRegistryLists(config);
  return true;
}
