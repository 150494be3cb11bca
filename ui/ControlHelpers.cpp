#include "ui/ControlHelpers.h"

#include <algorithm>
#include <cwctype>

#include "ui/CommCtrl.h"

namespace ui {

int CompareNoCase(const std::wstring& a, const std::wstring& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    wint_t x = std::towlower(a[i]), y = std::towlower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

std::vector<Window*> RadioGroup(Window& radio) {
  std::vector<Window*> group;
  if (!radio.parent) return {&radio};
  auto& siblings = radio.parent->children;
  auto self = std::find(siblings.begin(), siblings.end(), &radio);
  if (self == siblings.end()) return {&radio};
  auto first = self;
  while (first != siblings.begin() && !((*first)->style & WS_GROUP)) --first;
  for (auto it = first; it != siblings.end(); ++it) {
    if (it != first && ((*it)->style & WS_GROUP)) break;
    if ((*it)->kind == WindowKind::RadioButton) group.push_back(*it);
  }
  return group;
}

void ClickButton(Window& button) {
  HWND handle = button.Handle();
  auto* data = button.Data<ButtonData>();
  DWORD type = button.style & BS_TYPEMASK;
  if (data && type == BS_AUTOCHECKBOX) data->check = data->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  if (data && type == BS_AUTO3STATE) data->check = (data->check + 1) % 3;
  if (data && type == BS_AUTORADIOBUTTON) {
    for (Window* other : RadioGroup(button))
      if (auto* d = other->Data<ButtonData>()) d->check = other == &button ? BST_CHECKED : BST_UNCHECKED;
  }
  if (Window* w = Tree().Get(handle)) NotifyCommand(*w, BN_CLICKED);
}

int UpDownPosition(Window& upDown, bool* error) {
  auto* data = upDown.Data<UpDownData>();
  if (error) *error = false;
  if (!data) return 0;
  if ((upDown.style & UDS_SETBUDDYINT) && Tree().Get(data->buddy)) {
    std::wstring text = GetWindowTextString(data->buddy);
    try {
      size_t used = 0;
      long value = text.empty() ? 0 : std::stol(text, &used);
      int low = std::min(data->min, data->max), high = std::max(data->min, data->max);
      if (!text.empty() && used == text.size() && value >= low && value <= high) {
        data->position = int(value);
        return data->position;
      }
    } catch (...) {
    }
    if (error) *error = true;
  }
  return data->position;
}

void SetUpDownPosition(Window& upDown, int position) {
  auto* data = upDown.Data<UpDownData>();
  if (!data) return;
  int low = std::min(data->min, data->max), high = std::max(data->min, data->max);
  data->position = std::clamp(position, low, high);
  if ((upDown.style & UDS_SETBUDDYINT) && Tree().Get(data->buddy))
    SetWindowText(data->buddy, std::to_wstring(data->position).c_str());
}

void ApplyHeaderItem(HeaderItem& entry, const HDITEM& item) {
  if (item.mask & HDI_WIDTH) entry.width = std::max(item.cxy, 0);
  if (item.mask & HDI_FORMAT) entry.format = item.fmt;
  if ((item.mask & HDI_TEXT) && item.pszText) entry.text = item.pszText;
  if (item.mask & HDI_LPARAM) entry.data = item.lParam;
}

void PaintHeader(Window& header) {
  auto* data = header.Data<HeaderData>();
  bool ownerDrawn = data && std::any_of(data->items.begin(), data->items.end(),
                                        [](const HeaderItem& i) { return (i.format & HDF_OWNERDRAW) != 0; });
  if (!ownerDrawn) {
    header.paintPending = header.erasePending = false;
    return;
  }
  HWND handle = header.Handle();
  std::shared_ptr<Window> hold = Tree().Hold(handle);  // an owner may destroy the header while it draws
  Window* w = hold.get();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(handle, &ps);
  if (!dc) return;
  int height = header.rect.Height();
  dc->FillSolidRect(0, 0, header.rect.Width(), height, GetSysColor(COLOR_BTNFACE));
  std::vector<HeaderItem> items = data->items;  // an owner may change the items while it draws
  int left = 0;
  for (size_t i = 0; i < items.size() && !w->destroyed; ++i) {
    CRect r(left, 0, left + items[i].width, height);
    left = r.right;
    if (items[i].format & HDF_OWNERDRAW) {
      DRAWITEMSTRUCT draw;
      draw.CtlType = ODT_HEADER;
      draw.CtlID = UINT(header.id);
      draw.itemID = UINT(i);
      draw.hwndItem = handle;
      draw.hDC = dc;
      draw.rcItem = r;
      draw.itemData = ULONG_PTR(items[i].data);
      if (w->parent) Dispatch(*w->parent, WM_DRAWITEM, WPARAM(w->id), LPARAM(&draw));
    } else {
      CRect text = r;
      text.DeflateRect(4, 0);
      UINT align = (items[i].format & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                   : (items[i].format & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                       : DT_LEFT;
      dc->SetBkMode(TRANSPARENT);
      dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
      dc->DrawText(items[i].text, &text, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
    dc->FillSolidRect(r.right - 1, 0, 1, height, GetSysColor(COLOR_BTNSHADOW));
  }
  EndPaint(handle, &ps);
}

}  // namespace ui
