/*
 * Loading and saving use the configuration file and fall back to the registry when it fails;
 * saving first deletes the registry lists.
 */
#include "today/LauncherConfigStore.h"

void LoadLauncherConfig(LauncherConfig& config, std::string* whyFileNotUsed) {
  if (ReadConfigFile(config, whyFileNotUsed)) return;
  today::ReadRegistryGlobals(config);
  ReadRegistryConfig(config);
}

void SaveLauncherConfig(today::MessageSink& owner, const LauncherConfig& config) {
  DeleteRegistryLists(owner);
  if (WriteConfigFile(config)) return;
  WriteRegistryLists(config);
}
