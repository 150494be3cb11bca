/*
 * An icon handle is the resource id itself cast to a pointer, so nothing is allocated; LoadIcon
 * checks that the id exists and IconResourceId casts back.
 */
#include <algorithm>
#include <climits>

#include "gfx/Resources.h"
#include "ui/WinApi.h"

HICON LoadIcon(HINSTANCE, int resourceId) {
  if (resourceId <= 0) return nullptr;
  const std::vector<int> icons = gfx::ResourceIconIds();
  if (std::find(icons.begin(), icons.end(), resourceId) == icons.end()) return nullptr;
  return reinterpret_cast<HICON>(uintptr_t(resourceId));
}

namespace ui {

int IconResourceId(HICON icon) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(icon);
  return value <= uintptr_t(INT_MAX) ? int(value) : 0;
}

}  // namespace ui
