// The table of window kinds: one row per kind, each descriptor defined beside its kind's
// procedure. A new kind adds its row here.
#include <array>
#include <cstdio>
#include <cstdlib>

#include "ui/ControlKind.h"
#include "win32/CommCtrl.h"
#include "win32/Styles.h"

namespace ui {

extern const KindDescriptor kStaticKind, kButtonKind, kCheckBoxKind, kRadioButtonKind, kGroupBoxKind,
    kEditKind, kComboBoxKind, kListViewKind, kHeaderKind, kTabKind, kSliderKind, kUpDownKind, kCustomKind,
    kDialogKind, kPropertySheetKind, kPropertyPageKind, kMessageBoxKind;

namespace {

const std::array<const KindDescriptor*, 17> kKinds{
    &kStaticKind,   &kButtonKind,   &kCheckBoxKind,      &kRadioButtonKind,  &kGroupBoxKind,   &kEditKind,
    &kComboBoxKind, &kListViewKind, &kHeaderKind,        &kTabKind,          &kSliderKind,     &kUpDownKind,
    &kCustomKind,   &kDialogKind,   &kPropertySheetKind, &kPropertyPageKind, &kMessageBoxKind,
};

}  // namespace

const KindDescriptor& DescriptorOf(WindowKind kind) {
  for (const KindDescriptor* d : kKinds)
    if (d->kind == kind) return *d;
  std::fprintf(stderr, "ui: window kind %d has no descriptor\n", int(kind));
  std::abort();
}

std::string WindowName(const WindowState& w) {
  return std::string(KindName(w.kind)) + " " + std::to_string(w.handle);
}

std::string OutOfRange(const char* what, int value, int count) {
  return std::string(what) + " " + std::to_string(value) + " outside 0.." + std::to_string(count - 1);
}

Window* FocusForInput(HWND handle) {
  Window* w = Tree().Get(handle);
  if (w && DescriptorOf(w->kind).takesFocus && Tree().focus != handle) SetFocus(handle);
  return Tree().Get(handle);
}

void DialogKey(Window& w, int key) {
  Window* top = w.TopLevel();
  int command = key == VK_RETURN ? IDOK : IDCANCEL;
  Dispatch(*top, WM_COMMAND, MAKEWPARAM(WORD(command), BN_CLICKED), 0);
}

void SendKey(HWND handle, int key) {
  if (Window* w = Tree().Get(handle)) Dispatch(*w, WM_KEYDOWN, WPARAM(key), 0);
  if (Window* w = Tree().Get(handle)) Dispatch(*w, WM_KEYUP, WPARAM(key), 0);
}

std::optional<std::string> DialogKeysOnly(HWND handle, const Event& e) {
  Window* w = Tree().Get(handle);
  if (w && e.type == EventType::Key && (e.key == VK_RETURN || e.key == VK_ESCAPE)) DialogKey(*w, e.key);
  return std::nullopt;
}

}  // namespace ui
