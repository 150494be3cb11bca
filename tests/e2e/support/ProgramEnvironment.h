#pragma once
// One test's own places for a program it starts: a runtime folder (the instance lock),
// settings and device files in a fresh temporary folder, and none of the variables that
// would point the program at the user's own receiver, settings or files.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/e2e/support/ChildProcess.h"

namespace e2e {

class ProgramEnvironment {
 public:
  ProgramEnvironment() {
    for (const char* name : {"OMBREL_DEVICE_ID", "OMBREL_PORT_COM1", "OMBREL_PORT_COM3", "OMBREL_HKCU",
                             "OMBREL_KEY_FILE", "OMBREL_DEVICE_ROOT", "NOTIFY_SOCKET"})
      unsetenv(name);
    for (const char* sub : {"run", "config", "data"}) std::filesystem::create_directories(folder.File(sub));
    chmod(folder.File("run").c_str(), 0700);  // as a runtime folder is
    setenv("XDG_RUNTIME_DIR", folder.File("run").c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
    setenv("XDG_DATA_HOME", folder.File("data").c_str(), 1);
  }
  std::string UserHive() const { return folder.File("config") + "/ombrel/user.reg"; }

  TempFolder folder;
};

}  // namespace e2e
