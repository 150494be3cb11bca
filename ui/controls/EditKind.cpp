// The edit box's descriptor: limit, styles and cue banner in the snapshot; typed text
// replaces the old one as the control would let it (digits only, the length limit),
// Backspace takes the last character, Enter and Escape go to the dialog.
#include "ui/CommonControls.h"
#include "ui/ControlKind.h"

namespace ui {
namespace {

KindState State(Window& w) {
  EditState s;
  if (auto* d = w.Data<EditData>()) {
    s.maxLength = d->limit;
    s.hint = d->cueBanner;
  }
  s.password = (w.style & ES_PASSWORD) != 0;
  s.digitsOnly = (w.style & ES_NUMBER) != 0;
  s.readOnly = (w.style & ES_READONLY) != 0;
  s.multiline = (w.style & ES_MULTILINE) != 0;
  s.align = (w.style & 0x3) == ES_CENTER ? 1 : (w.style & 0x3) == ES_RIGHT ? 2 : 0;
  return s;
}

EventFit Check(const Snapshot&, const Event& e, const WindowState& w) {
  const auto* edit = StateOf<EditState>(w);
  if (e.type != EventType::TypeText || !edit) return NotTaken();
  if (edit->readOnly) return Refuses(WindowName(w) + " is read-only");
  return Takes();
}

void TypeText(Window& w, const std::wstring& typed) {
  std::wstring text;
  bool digitsOnly = (w.style & ES_NUMBER) != 0;
  for (wchar_t c : typed)
    if (!digitsOnly || (c >= L'0' && c <= L'9')) text += c;  // the control refuses other keys
  int limit = 0;
  if (auto* edit = w.Data<EditData>()) limit = edit->limit;
  if (limit > 0 && int(text.size()) > limit) text.resize(size_t(limit));
  if (text == w.text) return;
  w.text = text;
  NotifyCommand(w, EN_CHANGE);
}

std::optional<std::string> Apply(HWND handle, const Event& e) {
  if (e.type == EventType::TypeText) {
    if (Window* w = FocusForInput(handle)) TypeText(*w, e.text);
    return std::nullopt;
  }
  Window* w = Tree().Get(handle);
  if (!w || e.type != EventType::Key) return std::nullopt;
  if (e.key == VK_BACK) {
    if (!w->text.empty() && !(w->style & ES_READONLY)) TypeText(*w, w->text.substr(0, w->text.size() - 1));
    return std::nullopt;
  }
  return DialogKeysOnly(handle, e);
}

}  // namespace

extern const KindDescriptor kEditKind{WindowKind::Edit, true, State, Check, Apply};

}  // namespace ui
