/*
 * Takes the device's identity from the environment variable when it is set and not empty, else
 * from the first line of a file without its trailing blanks.
 */
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/Process.h"
#include "platform/Text.h"

namespace platform {

std::wstring DeviceIdentity() {
  if (const char* id = std::getenv("OMBREL_DEVICE_ID"); id != nullptr && *id != '\0') return Utf8ToWide(id);
  std::ifstream file("/etc/ombrel/device-id");
  std::string line;
  // A missing or empty file gives an empty identity, not an error.
  if (!file || !std::getline(file, line)) return L"";
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return Utf8ToWide(line);
}

}  // namespace platform
