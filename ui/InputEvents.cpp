#include "ui/InputEvents.h"

#include <algorithm>
#include <cwctype>
#include <set>

#include "ui/CommonControls.h"
#include "ui/ControlHelpers.h"
#include "ui/Loop.h"
#include "ui/Window.h"

namespace {
std::set<int>& KeysDown() {
  static std::set<int> keys;
  return keys;
}
}  // namespace

void keybd_event(BYTE virtualKey, BYTE, DWORD flags, ULONG_PTR) {
  if (flags & KEYEVENTF_KEYUP)
    KeysDown().erase(virtualKey);
  else
    KeysDown().insert(virtualKey);
}

short GetKeyState(int virtualKey) { return KeysDown().count(virtualKey) ? short(0x8000) : 0; }
short GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }

bool RecognizeTapAndHold(HWND) { return ui::Loop::Get().PenDownIsHold(); }

DWORD SHRecognizeGesture(SHRGINFO* info) {
  return info && ui::Loop::Get().PenDownIsHold() ? GN_CONTEXTMENU : 0;
}

namespace {
bool inputPanelUp = false;
}  // namespace

BOOL SHSipPreference(HWND, int state) {
  inputPanelUp = state == SIP_UP;
  return TRUE;
}

bool InputPanelUp() { return inputPanelUp; }

namespace ui {

namespace {

bool TakesFocus(WindowKind kind) {
  switch (kind) {
    case WindowKind::Button:
    case WindowKind::CheckBox:
    case WindowKind::RadioButton:
    case WindowKind::Edit:
    case WindowKind::ComboBox:
    case WindowKind::ListView:
    case WindowKind::Tab:
    case WindowKind::Slider:
      return true;
    default:
      return false;
  }
}

// Input moves the focus to the control first, as a tap does.
Window* Focus(HWND handle) {
  Window* w = Tree().Get(handle);
  if (w && TakesFocus(w->kind) && Tree().focus != handle) SetFocus(handle);
  return Tree().Get(handle);
}

void TypeText(Window& w, const std::wstring& typed) {
  HWND handle = w.Handle();
  std::wstring text;
  bool digitsOnly = w.kind == WindowKind::Edit && (w.style & ES_NUMBER);
  for (wchar_t c : typed)
    if (!digitsOnly || (c >= L'0' && c <= L'9')) text += c;  // the control refuses other keys
  int limit = 0;
  if (auto* edit = w.Data<EditData>()) limit = edit->limit;
  if (auto* combo = w.Data<ComboData>()) limit = combo->limit;
  if (limit > 0 && int(text.size()) > limit) text.resize(size_t(limit));
  if (text == w.text) return;
  w.text = text;
  if (auto* combo = w.Data<ComboData>()) {
    combo->selected = -1;
    NotifyCommand(w, CBN_EDITCHANGE);
  } else {
    NotifyCommand(w, EN_CHANGE);
  }
  (void)handle;
}

void SelectComboItem(Window& w, int index, bool notify) {
  auto* combo = w.Data<ComboData>();
  if (!combo || index < 0 || index >= int(combo->items.size())) return;
  combo->selected = index;
  w.text = combo->items[size_t(index)];
  if (notify) NotifyCommand(w, CBN_SELCHANGE);
}

// The row is activated, as a double tap or Enter does: the list tells its parent with the
// item-activate notification (a one-click-activate list has done so on the tap already).
void ActivateListRow(HWND handle, int index, bool doubleTap) {
  Window* w = Tree().Get(handle);
  if (!w || index < 0) return;
  if (doubleTap) {
    NMITEMACTIVATE twice;
    twice.hdr.code = NM_DBLCLK;
    twice.iItem = index;
    NotifyParent(*w, twice.hdr);
    if (!(w = Tree().Get(handle)) || (w->Data<ListViewData>()->exStyle & LVS_EX_ONECLICKACTIVATE)) return;
  }
  auto* data = w->Data<ListViewData>();
  if (!data || index >= int(data->rows.size())) return;
  NMITEMACTIVATE activate;
  activate.hdr.code = LVN_ITEMACTIVATE;
  activate.iItem = index;
  NotifyParent(*w, activate.hdr);
}

void TapListRow(Window& list, int index, bool toggle) {
  HWND handle = list.Handle();
  bool multiple = !(list.style & LVS_SINGLESEL);
  toggle = multiple && (toggle || (GetKeyState(VK_CONTROL) & 0x8000));
  if (auto* rows = list.Data<ListViewData>(); !rows || index >= int(rows->rows.size()))
    return;  // gone meanwhile
  if (index < 0) {
    if (!toggle) SetRowState(list, -1, 0, LVIS_SELECTED);
  } else if (toggle) {
    auto* data = list.Data<ListViewData>();
    UINT selected = data->rows[size_t(index)].state & LVIS_SELECTED;
    SetRowState(list, index, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  } else {
    if (multiple) {
      auto* data = list.Data<ListViewData>();
      for (int i = 0; data && i < int(data->rows.size()); ++i) {
        if (i != index && (data->rows[size_t(i)].state & LVIS_SELECTED)) {
          SetRowState(list, i, 0, LVIS_SELECTED);
          Window* again = Tree().Get(handle);
          if (!again) return;
          data = again->Data<ListViewData>();
        }
      }
    }
    if (Window* again = Tree().Get(handle))
      SetRowState(*again, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  Window* w = Tree().Get(handle);
  if (!w) return;
  auto* data = w->Data<ListViewData>();
  if (index >= 0 && index < int(data->rows.size())) {
    data->selectionMark = index;
    EnsureRowVisible(*w, index);
  }
  NMITEMACTIVATE click;
  click.hdr.code = NM_CLICK;
  click.iItem = index < int(data->rows.size()) ? index : -1;
  NotifyParent(*w, click.hdr);
  w = Tree().Get(handle);
  if (w && index >= 0 && (w->Data<ListViewData>()->exStyle & LVS_EX_ONECLICKACTIVATE)) {
    NMITEMACTIVATE activate;
    activate.hdr.code = LVN_ITEMACTIVATE;
    activate.iItem = index;
    NotifyParent(*w, activate.hdr);
  }
}

// The dialog-manager keys: Enter and Escape as the OK and Cancel of the window on top.
void DialogKey(Window& w, int key) {
  Window* top = w.TopLevel();
  int command = key == VK_RETURN ? IDOK : IDCANCEL;
  Dispatch(*top, WM_COMMAND, MAKEWPARAM(WORD(command), BN_CLICKED), 0);
}

void ListKey(Window& list, int key) {
  HWND handle = list.Handle();
  NMLVKEYDOWN down;
  down.hdr.code = LVN_KEYDOWN;
  down.wVKey = WORD(key);
  NotifyParent(list, down.hdr);
  Window* w = Tree().Get(handle);
  if (!w) return;
  if (key == VK_RETURN) {
    NMHDR ret;
    ret.code = NM_RETURN;
    NotifyParent(*w, ret);
    if (Tree().Get(handle)) ActivateListRow(handle, ListView_GetNextItem(handle, -1, LVNI_FOCUSED), false);
    return;
  }
  if (key == VK_UP || key == VK_DOWN) {
    auto* data = w->Data<ListViewData>();
    int count = int(data->rows.size());
    if (count == 0) return;
    int focused = ListView_GetNextItem(handle, -1, LVNI_FOCUSED);
    int next = std::clamp(focused < 0 ? 0 : focused + (key == VK_DOWN ? 1 : -1), 0, count - 1);
    TapListRow(*w, next, false);
  }
}

void EditKey(Window& edit, int key) {
  if (key == VK_BACK) {
    if (!edit.text.empty() && !(edit.style & ES_READONLY))
      TypeText(edit, edit.text.substr(0, edit.text.size() - 1));
  } else if (key == VK_RETURN || key == VK_ESCAPE) {
    DialogKey(edit, key);
  }
}

void MoveSlider(Window& slider, int position) {
  auto* data = slider.Data<SliderData>();
  if (!data || !slider.parent) return;
  data->position = std::clamp(position, data->min, std::max(data->min, data->max));
  HWND handle = slider.Handle();
  UINT message = (slider.style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  for (WORD code : {TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}) {
    Window* w = Tree().Get(handle);
    if (!w || !w->parent) return;
    int pos = w->Data<SliderData>()->position;
    Dispatch(*w->parent, message, MAKEWPARAM(code, WORD(code == TB_ENDTRACK ? 0 : pos)), LPARAM(handle));
  }
}

void Spin(Window& upDown, int delta) {
  auto* data = upDown.Data<UpDownData>();
  if (!data || !upDown.parent) return;
  HWND handle = upDown.Handle();
  int position = UpDownPosition(upDown, nullptr);
  NMUPDOWN nm;
  nm.hdr.code = UDN_DELTAPOS;
  nm.iPos = position;
  nm.iDelta = delta;
  if (NotifyParent(upDown, nm.hdr) != 0) return;  // the parent refused the change
  Window* w = Tree().Get(handle);
  if (!w) return;
  SetUpDownPosition(*w, position + nm.iDelta);
  int now = UpDownPosition(*w, nullptr);
  if (auto* buddy = Tree().Get(w->Data<UpDownData>()->buddy); buddy && buddy->kind == WindowKind::Edit)
    NotifyCommand(*buddy, EN_CHANGE);
  if ((w = Tree().Get(handle)) && w->parent)
    Dispatch(*w->parent, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, WORD(now)), LPARAM(handle));
}

void Pen(const Event& e, UINT message) {
  HWND target = HandleFromNumber(e.window);
  POINT p{e.x, e.y};
  if (HWND capture = Tree().capture; capture && capture != target && Tree().Get(capture)) {
    ClientToScreen(target, &p);
    ScreenToClient(capture, &p);
    target = capture;
  }
  if (Window* w = Tree().Get(target))
    Dispatch(*w, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(WORD(p.x), WORD(p.y)));
}

}  // namespace

std::optional<std::string> ApplyEvent(const Event& e) {
  HWND handle = HandleFromNumber(e.window);
  Window* w = Tree().Get(handle);
  if (!w) return "unknown window " + std::to_string(e.window);
  switch (e.type) {
    case EventType::Click:
      if (!(w = Focus(handle))) return std::nullopt;
      if (w->kind == WindowKind::Static) {
        if (w->style & SS_NOTIFY) NotifyCommand(*w, STN_CLICKED);
      } else {
        ClickButton(*w);
      }
      return std::nullopt;
    case EventType::TypeText:
      if ((w = Focus(handle))) TypeText(*w, e.text);
      return std::nullopt;
    case EventType::SelectItem:
      if (!(w = Focus(handle))) return std::nullopt;
      if (w->kind == WindowKind::ComboBox)
        SelectComboItem(*w, e.index, true);
      else if (w->kind == WindowKind::ListView) {
        TapListRow(*w, e.index, e.toggle);
        if (e.activate) ActivateListRow(handle, e.index, true);
      }
      return std::nullopt;
    case EventType::Check: {
      if (!(w = Focus(handle))) return std::nullopt;
      auto* data = w->Data<ButtonData>();
      bool checked = data && data->check == BST_CHECKED;
      if (checked == e.checked) return std::nullopt;
      if (w->kind == WindowKind::RadioButton && !e.checked)
        return std::string("a radio button is cleared by checking another");
      ClickButton(*w);
      return std::nullopt;
    }
    case EventType::ChangeTab:
      if (w->kind == WindowKind::PropertySheet) {
        Dispatch(*w, UIM_SHEET_SELECT, WPARAM(e.index), 0);
      } else if (auto* tab = w->Data<TabData>(); tab && e.index != tab->selected) {
        if (!(w = Focus(handle))) return std::nullopt;
        NMHDR changing;
        changing.code = TCN_SELCHANGING;
        if (NotifyParent(*w, changing) != 0) return std::nullopt;
        if (!(w = Tree().Get(handle))) return std::nullopt;
        tab = w->Data<TabData>();
        if (e.index >= int(tab->tabs.size())) return std::string("the tab is gone");
        tab->selected = e.index;
        NMHDR change;
        change.code = TCN_SELCHANGE;
        NotifyParent(*w, change);
      }
      return std::nullopt;
    case EventType::DropDownClosed: {
      if (!(w = Focus(handle))) return std::nullopt;
      auto* combo = w->Data<ComboData>();
      combo->dropped = true;
      NotifyCommand(*w, CBN_DROPDOWN);
      if ((w = Tree().Get(handle)) && e.index >= 0) SelectComboItem(*w, e.index, true);
      if ((w = Tree().Get(handle))) {
        w->Data<ComboData>()->dropped = false;
        NotifyCommand(*w, CBN_CLOSEUP);
      }
      return std::nullopt;
    }
    case EventType::SliderMoved:
      if ((w = Focus(handle))) MoveSlider(*w, e.position);
      return std::nullopt;
    case EventType::PenDown:
      Pen(e, WM_LBUTTONDOWN);
      return std::nullopt;
    case EventType::PenUp:
      Pen(e, WM_LBUTTONUP);
      return std::nullopt;
    case EventType::Key:
      switch (w->kind) {
        case WindowKind::ListView:
          ListKey(*w, e.key);
          break;
        case WindowKind::Edit:
          EditKey(*w, e.key);
          break;
        case WindowKind::Button:
        case WindowKind::CheckBox:
        case WindowKind::RadioButton:
          if (e.key == VK_SPACE)
            ClickButton(*w);
          else if (e.key == VK_RETURN || e.key == VK_ESCAPE)
            DialogKey(*w, e.key);
          break;
        case WindowKind::ComboBox:
        case WindowKind::Static:
        case WindowKind::Dialog:
        case WindowKind::PropertyPage:
        case WindowKind::PropertySheet:
          if (e.key == VK_RETURN || e.key == VK_ESCAPE) DialogKey(*w, e.key);
          break;
        default:
          Dispatch(*w, WM_KEYDOWN, WPARAM(e.key), 0);
          if ((w = Tree().Get(handle))) Dispatch(*w, WM_KEYUP, WPARAM(e.key), 0);
          break;
      }
      return std::nullopt;
    case EventType::Ok:
    case EventType::Cancel:
      Dispatch(*w, WM_COMMAND, MAKEWPARAM(WORD(e.type == EventType::Ok ? IDOK : IDCANCEL), BN_CLICKED), 0);
      return std::nullopt;
    case EventType::Answer:
      Dispatch(*w, WM_COMMAND, MAKEWPARAM(WORD(e.button), BN_CLICKED), 0);
      return std::nullopt;
    case EventType::HeaderClick: {
      auto* list = w->Data<ListViewData>();
      Window* header = list ? Tree().Get(list->header) : nullptr;
      if (!header) return std::string("the list has no header");
      NMHEADER nm;
      nm.hdr.code = HDN_ITEMCLICK;
      nm.iItem = e.index;
      NotifyParent(*header, nm.hdr);
      return std::nullopt;
    }
    case EventType::Spin:
      Spin(*w, e.delta);
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace ui
