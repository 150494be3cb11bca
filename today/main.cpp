// ombrel-today: the host of the Today item library. For now it loads the item's
// configuration the way the item does and prints it.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/DeviceFileSystem.h"
#include "today/ConfigJson.h"
#include "today/LauncherConfigStore.h"

namespace {

const char kUsage[] =
    "Usage: ombrel-today [--device-root DIR] --print-config\n"
    "\n"
    "  --print-config      load the Today item's configuration (\\Windows\\Ombrel.dat on the\n"
    "                      device file system, or the registry tree Software\\Ombrel of\n"
    "                      HKEY_CURRENT_USER when the file is missing or invalid) and print\n"
    "                      it as JSON\n"
    "  --device-root DIR   folder that holds the device files (default $OMBREL_DEVICE_ROOT,\n"
    "                      else $XDG_DATA_HOME/ombrel/device)\n"
    "  --help              show this text\n"
    "\n"
    "The user hive is $OMBREL_HKCU, else $XDG_CONFIG_HOME/ombrel/user.reg.\n";

}  // namespace

int main(int argc, char** argv) {
  bool printConfig = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--print-config")) {
      printConfig = true;
    } else if (!std::strcmp(argv[i], "--device-root") && i + 1 < argc) {
      platform::SetDeviceRoot(argv[++i]);
    } else {
      std::fprintf(stderr, "ombrel-today: unknown or incomplete option '%s'\n\n%s", argv[i], kUsage);
      return 2;
    }
  }
  if (!printConfig) {
    std::fprintf(stderr, "ombrel-today: nothing to do\n\n%s", kUsage);
    return 2;
  }
  LauncherConfig config;
  std::string whyFileNotUsed;
  LoadLauncherConfig(config, &whyFileNotUsed);
  if (!whyFileNotUsed.empty())
    std::fprintf(stderr,
                 "ombrel-today: %s; the registry (Software\\Ombrel) and the defaults are used instead\n",
                 whyFileNotUsed.c_str());
  std::printf("%s\n", today::LauncherConfigToJson(config).c_str());
  return 0;
}
