/*
 * Answers questions about a published snapshot by walking its window trees depth first. FindPath
 * yields the chain from a top-level window down to a handle, which serves both plain lookup and
 * the tests that depend on ancestors. The stack is stored bottom first, so searches that prefer
 * the topmost window run backwards. Returned pointers point into the snapshot and are valid only
 * as long as it is.
 */
#include "ui/Snapshot.h"

#include <array>
#include <utility>

namespace ui {

namespace {
// The size is written out, so a new kind needs a larger count as well as an entry.
constexpr std::array<std::pair<WindowKind, std::string_view>, 17> kKindNames{{
    {WindowKind::Static, "static"},
    {WindowKind::Button, "button"},
    {WindowKind::CheckBox, "checkbox"},
    {WindowKind::RadioButton, "radio"},
    {WindowKind::GroupBox, "groupbox"},
    {WindowKind::Edit, "edit"},
    {WindowKind::ComboBox, "combobox"},
    {WindowKind::ListView, "listview"},
    {WindowKind::Header, "header"},
    {WindowKind::Tab, "tab"},
    {WindowKind::Slider, "slider"},
    {WindowKind::UpDown, "updown"},
    {WindowKind::Custom, "custom"},
    {WindowKind::Dialog, "dialog"},
    {WindowKind::PropertySheet, "sheet"},
    {WindowKind::PropertyPage, "page"},
    {WindowKind::MessageBox, "messagebox"},
}};

// Depth-first search; fills the chain of ancestors (outermost first) when found.
bool FindPath(const WindowState& w, uint32_t handle, std::vector<const WindowState*>& path) {
  // Pushed before the test and popped on failure, so a failed search leaves the path as it was.
  // IsUsable relies on this when it reuses one vector for several windows.
  path.push_back(&w);
  if (w.handle == handle) return true;
  for (const WindowState& child : w.children)
    if (FindPath(child, handle, path)) return true;
  path.pop_back();
  return false;
}

const WindowState* FindId(const WindowState& w, int id) {
  if (w.id == id) return &w;
  for (const WindowState& child : w.children)
    if (const WindowState* found = FindId(child, id)) return found;
  return nullptr;
}
}  // namespace

std::string_view KindName(WindowKind kind) {
  for (const auto& [k, name] : kKindNames)
    if (k == kind) return name;
  return "static";
}

std::optional<WindowKind> KindFromName(std::string_view name) {
  for (const auto& [k, n] : kKindNames)
    if (n == name) return k;
  return std::nullopt;
}

const WindowState* Snapshot::Find(uint32_t handle) const {
  // Zero means no window, and a window that vanished while it was being described keeps handle 0,
  // so it must not match.
  if (handle == 0) return nullptr;
  std::vector<const WindowState*> path;
  for (const WindowState& top : stack)
    if (FindPath(top, handle, path)) return path.back();
  return nullptr;
}

const WindowState* Snapshot::FindById(int id) const {
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (const WindowState* found = FindId(*it, id)) return found;
  return nullptr;
}

const WindowState* Snapshot::Top() const {
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (it->visible && !it->noActivate) return &*it;
  return nullptr;
}

bool Snapshot::IsOnTop(uint32_t handle) const {
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (!it->visible) continue;
    std::vector<const WindowState*> path;
    if (FindPath(*it, handle, path)) return true;
    // A popup without activation lets the search go on to the window below; the first visible
    // window that does activate ends it.
    if (!it->noActivate) return false;
  }
  return false;
}

bool Snapshot::IsUsable(uint32_t handle) const {
  std::vector<const WindowState*> path;
  for (const WindowState& top : stack) {
    if (!FindPath(top, handle, path)) continue;
    // The path includes the window itself, so one hidden or disabled ancestor is enough to refuse
    // it.
    for (const WindowState* w : path)
      if (!w->visible || !w->enabled) return false;
    return true;
  }
  return false;
}

}  // namespace ui
