// The library's entry points with C linkage (see TodayItemExports.h).
#include "today/TodayItemExports.h"

#include "today/ItemWindow.h"

extern "C" __attribute__((visibility("default"))) HWND InitializeCustomItem(TODAYLISTITEM* item,
                                                                            HWND parent) {
  return today::CreateItemWindow(item, parent);
}
