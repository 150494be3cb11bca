#include "setuplauncher/ManagerLookup.h"

#include "platform/Registry.h"
#include "platform/Text.h"

namespace setuplauncher {

std::optional<std::string> FindApplicationManager() {
  std::optional<platform::RegistryValue> value =
      platform::RegQueryValue(platform::Hive::LocalMachine, kManagerAppPathsKey, L"");
  if (!value || value->type != platform::RegistryValue::Type::String) return std::nullopt;
  std::string path = platform::WideToUtf8(value->text);
  if (path.size() + 1 > kManagerPathBufferBytes) return std::nullopt;
  return path;
}

}  // namespace setuplauncher
