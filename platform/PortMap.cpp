/*
 * Turns a port name into the path to open. PortKey brings the name to one form, which serves as
 * the key for the in-process map, the environment and the settings store. MappedPortPath returns
 * the first non-empty entry in that order; ResolvePortPath falls back to a numbered serial port,
 * and passes text that is no port name through. The map is shared by the whole process and guarded
 * by one mutex.
 */
#include "platform/PortMap.h"

#include <cstdlib>
#include <cwctype>
#include <map>
#include <mutex>

#include "platform/Registry.h"
#include "platform/Text.h"

namespace platform {
namespace {

std::mutex& MapMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::wstring, std::string>& ProcessMap() {
  static std::map<std::wstring, std::string> map;
  return map;
}

// "COM3:" or "COM3" (any case) gives "COM3"; anything else is not a port name.
std::optional<std::wstring> PortKey(const std::wstring& name) {
  std::wstring body = name;
  if (!body.empty() && body.back() == L':') body.pop_back();
  // "COM" and one to three digits, so std::stoi in ResolvePortPath sees at most 999 and cannot
  // overflow.
  if (body.size() < 4 || body.size() > 6) return std::nullopt;
  std::wstring key;
  for (size_t i = 0; i < body.size(); ++i) {
    const wchar_t c = body[i];
    if (i < 3) {
      key += static_cast<wchar_t>(std::towupper(c));
    } else {
      if (c < L'0' || c > L'9') return std::nullopt;
      key += c;
    }
  }
  if (key.compare(0, 3, L"COM") != 0) return std::nullopt;
  return key;
}

}  // namespace

void SetPortMapping(const std::wstring& portName, const std::string& devicePath) {
  const auto key = PortKey(portName);
  if (!key) return;
  std::lock_guard<std::mutex> lock(MapMutex());
  // An empty path removes the entry, so the environment and the store decide again.
  if (devicePath.empty())
    ProcessMap().erase(*key);
  else
    ProcessMap()[*key] = devicePath;
}

std::optional<std::string> MappedPortPath(const std::wstring& portName) {
  const auto key = PortKey(portName);
  if (!key) return std::nullopt;
  {
    // The lock is held for the map alone and is released before the slower lookups below.
    std::lock_guard<std::mutex> lock(MapMutex());
    const auto it = ProcessMap().find(*key);
    if (it != ProcessMap().end()) return it->second;
  }
  const std::string variable = "OMBREL_PORT_" + WideToUtf8(*key);
  if (const char* value = std::getenv(variable.c_str()); value != nullptr && *value != '\0') return value;
  if (const auto stored = RegQueryValue(Hive::CurrentUser, L"Software\\Ombrel\\Ports", *key);
      stored && stored->type == RegistryValue::Type::String && !stored->text.empty())
    return WideToUtf8(stored->text);
  return std::nullopt;
}

std::string ResolvePortPath(const std::wstring& portNameOrPath) {
  const auto key = PortKey(portNameOrPath);
  if (!key) return WideToUtf8(portNameOrPath);
  if (auto mapped = MappedPortPath(portNameOrPath)) return *mapped;
  // An unmapped "COMn:" is the n-th serial port of this machine.
  const int number = std::stoi(WideToUtf8(key->substr(3)));
  // COM9 gives /dev/ttyS8. COM0 would give -1, so it is held at 0 and shares /dev/ttyS0 with COM1.
  return "/dev/ttyS" + std::to_string(number > 0 ? number - 1 : 0);
}

}  // namespace platform
