// The descriptor of a window of a registered class that paints itself: no state of its own
// (its pixels are the snapshot's surface); it takes the pen, which every window takes, and
// keys as messages.
#include "ui/ControlKind.h"

namespace ui {
namespace {

std::optional<std::string> Apply(HWND handle, const Event& e) {
  if (e.type == EventType::Key) SendKey(handle, e.key);
  return std::nullopt;
}

}  // namespace

extern const KindDescriptor kCustomKind{WindowKind::Custom, false, nullptr, nullptr, Apply};

}  // namespace ui
