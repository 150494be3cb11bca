#pragma once
// What tests of a property sheet share: the sheet run modally on the test's thread (the
// user-interface thread) with a driver script on another, and the readers that find the
// visible page and a control of it in the driver's snapshot.
#include <functional>

#include "ui/Loop.h"
#include "ui/Snapshot.h"
#include "ui/testing/Driver.h"

namespace ui::testing {

// Runs sheet.DoModal() here while `script` drives it; returns what DoModal returned.
template <class Sheet>
INT_PTR RunSheet(Sheet& sheet, const std::function<void(Driver&)>& script) {
  ui::Loop::Get().AdoptThisThread();
  INT_PTR result = 0;
  RunWithDriver(script, [&] { result = sheet.DoModal(); });
  return result;
}

// The page shown in the sheet on top.
inline const ui::WindowState* VisiblePage(const ui::Snapshot& s) {
  const ui::WindowState* top = s.Top();
  if (!top) return nullptr;
  for (const ui::WindowState& child : top->children)
    if (child.kind == ui::WindowKind::PropertyPage && child.visible) return &child;
  return nullptr;
}

// The window in `w` (or `w` itself) with that control id, shown or hidden.
inline const ui::WindowState* FindAny(const ui::WindowState& w, int id) {
  if (w.id == id && w.handle != 0) return &w;
  for (const ui::WindowState& child : w.children)
    if (const ui::WindowState* found = FindAny(child, id)) return found;
  return nullptr;
}

}  // namespace ui::testing
