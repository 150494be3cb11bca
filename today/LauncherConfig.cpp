/*
 * Builds the default configuration, naming the eight groups, and holds the library's single
 * instance, which TheLauncherConfig() creates at first use.
 */
#include "today/LauncherConfig.h"

LauncherConfig::LauncherConfig() {
  static const wchar_t* const kDefaultGroupNames[kGroupCount] = {L"Main",      L"Tools", L"Comm", L"Web",
                                                                 L"Utilities", L"Work",  L"Nav",  L"Misc"};
  for (int g = 0; g < kGroupCount; ++g) Groups[g].Name = kDefaultGroupNames[g];
}

LauncherConfig& TheLauncherConfig() {
  static LauncherConfig config;
  return config;
}
