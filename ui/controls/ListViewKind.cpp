// The list view's descriptor: view, columns, rows and styles in the snapshot; a tap on a
// row (or on empty space), a double tap, Enter and the arrow keys act on the rows as the
// real control does, and a tap on a column header reaches the parent from the header.
#include <algorithm>

#include "ui/CommonControls.h"
#include "ui/ControlHelpers.h"
#include "ui/ControlKind.h"
#include "ui/SnapshotBuilder.h"

namespace ui {
namespace {

// Translates between a live list view window and the snapshot the front end works with. State
// copies the control out, Check judges an event against the copied state alone, and Apply carries
// the event out on the window. Row taps and arrow keys meet in TapRow, which changes row states
// before it reports the click; ActivateRow follows for a double tap or Enter. Notifications run
// the parent's code, which may destroy the list or delete rows, so the functions hold on to the
// HWND and look the window up again before going on.
std::string ViewName(DWORD style) {
  switch (style & LVS_TYPEMASK) {
    case LVS_ICON:
      return "icon";
    case LVS_SMALLICON:
      return "smallIcon";
    case LVS_LIST:
      return "list";
    default:
      return "report";
  }
}

// Without list data only the view name is filled in. Column widths, texts and justification come
// from the separate header window, so a list whose header is gone reports no columns.
KindState State(Window& w) {
  ListViewState s;
  s.view = ViewName(w.style);
  auto* d = w.Data<ListViewData>();
  if (!d) return s;
  if (Window* header = Tree().Get(d->header))
    if (auto* h = header->Data<HeaderData>())
      for (const HeaderItem& item : h->items)
        s.columns.push_back({item.text, item.width, item.format & HDF_JUSTIFYMASK});
  // A list without header columns still has a text for each row in column 0, so at least one
  // column is read.
  size_t columns = std::max<size_t>(s.columns.size(), 1);
  HWND handle = w.Handle();
  // The row count is read afresh on each pass: if a handler cuts five rows to three while row 1 is
  // read, the loop ends at i = 3.
  for (size_t i = 0;; ++i) {
    Window* live = Tree().Get(handle);  // texts on demand run the parent's code
    auto* data = live ? live->Data<ListViewData>() : nullptr;
    if (!data || i >= data->rows.size()) break;
    ListItemState item;
    for (size_t c = 0; c < columns; ++c) item.texts.push_back(RowText(*live, int(i), int(c)));
    item.image = RowImage(*live, int(i));
    // Fetching the texts and the image may have notified the parent, so the row is looked up again
    // before its state bits are read. A row that vanished is left out of the snapshot.
    if (!(live = Tree().Get(handle)) || i >= live->Data<ListViewData>()->rows.size()) break;
    UINT state = live->Data<ListViewData>()->rows[i].state;
    item.selected = (state & LVIS_SELECTED) != 0;
    item.focused = (state & LVIS_FOCUSED) != 0;
    item.cut = (state & LVIS_CUT) != 0;
    s.items.push_back(std::move(item));
  }
  // The data pointer from the top may be stale after the loop, so it is fetched anew. If the list
  // itself is gone, the rows gathered so far are returned.
  Window* live = Tree().Get(handle);
  if (!live) return s;
  d = live->Data<ListViewData>();
  s.selectionMark = d->selectionMark;
  s.topIndex = d->topIndex;
  s.singleSelection = (live->style & LVS_SINGLESEL) != 0;
  s.showSelectionAlways = (live->style & LVS_SHOWSELALWAYS) != 0;
  s.noColumnHeader = (live->style & LVS_NOCOLUMNHEADER) != 0;
  s.noScroll = (live->style & LVS_NOSCROLL) != 0;
  s.gridLines = (d->exStyle & LVS_EX_GRIDLINES) != 0;
  s.fullRowSelect = (d->exStyle & LVS_EX_FULLROWSELECT) != 0;
  s.oneClickActivate = (d->exStyle & LVS_EX_ONECLICKACTIVATE) != 0;
  s.header = NumberFromHandle(d->header);
  s.smallImages = SnapshotImageListId(d->imageLists[LVSIL_SMALL]);
  s.largeImages = SnapshotImageListId(d->imageLists[LVSIL_NORMAL]);
  return s;
}

EventFit Check(const Snapshot&, const Event& e, const WindowState& w) {
  const auto* list = StateOf<ListViewState>(w);
  if (!list) return NotTaken();
  switch (e.type) {
    case EventType::SelectItem:
      // Index -1 means empty space and is allowed: with three rows, -1 to 2 pass and 3 is refused.
      if (e.index < -1 || e.index >= int(list->items.size()))
        return Refuses(OutOfRange("row", e.index, int(list->items.size())) + " (or -1)");
      return Takes();
    case EventType::HeaderClick:
      if (e.index < 0 || e.index >= int(list->columns.size()))
        return Refuses(OutOfRange("column", e.index, int(list->columns.size())));
      return Takes();
    default:
      return NotTaken();
  }
}

// The row is activated, as a double tap or Enter does: the list tells its parent with the
// item-activate notification (a one-click-activate list has done so on the tap already).
void ActivateRow(HWND handle, int index, bool doubleTap) {
  Window* w = Tree().Get(handle);
  // A negative index comes from a double tap on empty space, or from Enter when no row has the
  // focus; neither activates anything.
  if (!w || index < 0) return;
  if (doubleTap) {
    NMITEMACTIVATE twice;
    twice.hdr.code = NM_DBLCLK;
    twice.iItem = index;
    NotifyParent(*w, twice.hdr);
    if (!(w = Tree().Get(handle)) || (w->Data<ListViewData>()->exStyle & LVS_EX_ONECLICKACTIVATE)) return;
  }
  auto* data = w->Data<ListViewData>();
  // The handler of NM_DBLCLK may have deleted rows, so the index is checked only now, against the
  // current count.
  if (!data || index >= int(data->rows.size())) return;
  NMITEMACTIVATE activate;
  activate.hdr.code = LVN_ITEMACTIVATE;
  activate.iItem = index;
  NotifyParent(*w, activate.hdr);
}

void TapRow(Window& list, int index, bool toggle) {
  HWND handle = list.Handle();
  bool multiple = !(list.style & LVS_SINGLESEL);
  // A single-selection list ignores toggling. Otherwise the event's flag or a held Ctrl key, shown
  // by the high bit of GetKeyState, turns it on.
  toggle = multiple && (toggle || (GetKeyState(VK_CONTROL) & 0x8000));
  if (auto* rows = list.Data<ListViewData>(); !rows || index >= int(rows->rows.size()))
    return;  // gone meanwhile
  if (index < 0) {
    // Row -1 addresses all rows in SetRowState, so this clears the whole selection. The mask
    // leaves the focus where it was, and a toggling tap on empty space changes no row.
    if (!toggle) SetRowState(list, -1, 0, LVIS_SELECTED);
  } else if (toggle) {
    auto* data = list.Data<ListViewData>();
    UINT selected = data->rows[size_t(index)].state & LVIS_SELECTED;
    // The tapped row takes the focus even when the toggle deselects it.
    SetRowState(list, index, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  } else {
    // The other rows are deselected one at a time, each with its own notification, before the
    // tapped row is selected. A single-selection list skips this because SetRowState clears the
    // previous row itself.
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
  // If the row disappeared during the state changes, the click is reported with -1, as for empty
  // space.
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

// The parent hears of each key through LVN_KEYDOWN before the list acts on it, so its handler can
// still change the rows or the focus that the code below reads.
void Key(Window& list, int key) {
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
    // Passing false leaves out NM_DBLCLK and the one-click check, so Enter activates the focused
    // row in a one-click list too.
    if (Tree().Get(handle)) ActivateRow(handle, ListView_GetNextItem(handle, -1, LVNI_FOCUSED), false);
    return;
  }
  if (key == VK_UP || key == VK_DOWN) {
    auto* data = w->Data<ListViewData>();
    int count = int(data->rows.size());
    if (count == 0) return;
    int focused = ListView_GetNextItem(handle, -1, LVNI_FOCUSED);
    // With no focused row either arrow goes to row 0. The ends hold: in a list of three, Down from
    // row 2 gives 3, clamped back to 2.
    int next = std::clamp(focused < 0 ? 0 : focused + (key == VK_DOWN ? 1 : -1), 0, count - 1);
    TapRow(*w, next, false);
  }
}

// The notification is sent from the header window, not from the list. A missing header is returned
// as an error text; nullopt means the click was delivered.
std::optional<std::string> ClickHeader(Window& w, int index) {
  auto* list = w.Data<ListViewData>();
  Window* header = list ? Tree().Get(list->header) : nullptr;
  if (!header) return std::string("the list has no header");
  NMHEADER nm;
  nm.hdr.code = HDN_ITEMCLICK;
  nm.iItem = index;
  NotifyParent(*header, nm.hdr);
  return std::nullopt;
}

std::optional<std::string> Apply(HWND handle, const Event& e) {
  switch (e.type) {
    case EventType::SelectItem:
      if (Window* w = FocusForInput(handle)) {
        TapRow(*w, e.index, e.toggle);
        // Activation comes after the tap, so the parent gets NM_CLICK before NM_DBLCLK. The handle
        // is passed because the tap's handlers may have destroyed the window.
        if (e.activate) ActivateRow(handle, e.index, true);
      }
      return std::nullopt;
    case EventType::Key:
      if (Window* w = Tree().Get(handle)) Key(*w, e.key);
      return std::nullopt;
    case EventType::HeaderClick:
      if (Window* w = Tree().Get(handle)) return ClickHeader(*w, e.index);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

// A const at namespace scope is private to its source file unless declared extern, so the keyword
// is what lets other files link to the descriptor.
extern const KindDescriptor kListViewKind{WindowKind::ListView, true, State, Check, Apply};

}  // namespace ui
