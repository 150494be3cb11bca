// The header's descriptor: its items in the snapshot. Taps on a list view's column
// headers arrive as the list view's headerClick; keys go to the header itself.
#include "ui/CommonControls.h"
#include "ui/ControlKind.h"

namespace ui {
namespace {

KindState State(Window& w) {
  HeaderState s;
  if (auto* d = w.Data<HeaderData>())
    for (const HeaderItem& item : d->items)
      s.items.push_back(
          {item.text, item.width, item.format & HDF_JUSTIFYMASK, (item.format & HDF_OWNERDRAW) != 0});
  return s;
}

std::optional<std::string> Apply(HWND handle, const Event& e) {
  if (e.type == EventType::Key) SendKey(handle, e.key);
  return std::nullopt;
}

}  // namespace

extern const KindDescriptor kHeaderKind{WindowKind::Header, false, State, nullptr, Apply};

}  // namespace ui
