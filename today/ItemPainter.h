#pragma once
// Painting the item into an off-screen bitmap of its client size: the screen's
// watermark, the group's background, the menu bar (tabs, lines, arrows and settings
// icon) and the icons of the page with their labels.
#include <functional>

#include "gfx/DeviceContext.h"
#include "today/ItemController.h"
#include "today/ItemResources.h"

namespace today {

struct PaintContext {
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF highlightColor = RGB(0, 0, 128);
  std::function<void(CDC& dc)> drawWatermark;  // may be empty
};

// Lays the item out (controller.Layout) and paints all of it onto `dc`, whose surface
// has the client size.
void PaintItem(CDC& dc, const LauncherConfig& config, ItemController& controller, const ItemState& state,
               const ItemResources& resources, const PaintContext& context);

}  // namespace today
