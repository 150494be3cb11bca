// The library's entry points with C linkage (see TodayItemExports.h).
#include "today/TodayItemExports.h"

#include <cstdio>

#include "today/ConfigJson.h"
#include "today/ItemWindow.h"
#include "today/LauncherConfigStore.h"

// Default visibility keeps the function in the library's dynamic symbol table even in a build that
// hides symbols by default.
#define TODAY_EXPORT extern "C" __attribute__((visibility("default")))

TODAY_EXPORT HWND InitializeCustomItem(TODAYLISTITEM* item, HWND parent) {
  return today::CreateItemWindow(item, parent);
}

TODAY_EXPORT int OmbrelTodayPrintConfig() {
  LauncherConfig config;
  std::string whyFileNotUsed;
  LoadLauncherConfig(config, &whyFileNotUsed);
  // The note goes to standard error, so this function puts nothing but the JSON on standard
  // output.
  if (!whyFileNotUsed.empty())
    std::fprintf(stderr,
                 "ombrel-today: %s; the registry (Software\\Ombrel) and the defaults are used instead\n",
                 whyFileNotUsed.c_str());
  // printf returns a negative number when output fails, which becomes 1.
  return std::printf("%s\n", today::LauncherConfigToJson(config).c_str()) > 0 ? 0 : 1;
}
