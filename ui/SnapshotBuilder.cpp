#include "ui/SnapshotBuilder.h"

#include <algorithm>
#include <map>

#include "ui/CommonControls.h"
#include "ui/ControlHelpers.h"
#include "ui/Dialogs.h"
#include "ui/Utf8.h"
#include "ui/Window.h"

namespace ui {

namespace {

std::string MessageBoxIcon(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
      return "stop";
    case MB_ICONQUESTION:
      return "question";
    case MB_ICONEXCLAMATION:
      return "exclamation";
    case MB_ICONINFORMATION:
      return "information";
    default:
      return "none";
  }
}

std::string ListViewName(DWORD style) {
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

// Image lists the list views use, published once per change of their pictures.
struct CachedImageList {
  uint32_t id = 0;
  uint64_t hash = 0;
  uint64_t revision = 0;
  std::shared_ptr<const std::vector<gfx::Bitmap>> images;
  CSize size;
};
std::map<const CImageList*, CachedImageList>& ImageListCache() {
  static std::map<const CImageList*, CachedImageList> cache;
  return cache;
}
std::vector<const CImageList*>* usedImageLists = nullptr;

uint32_t ImageListId(const CImageList* list) {
  if (!list || !list->IsCreated()) return 0;
  auto& cache = ImageListCache();
  auto it = cache.find(list);
  if (it == cache.end()) {
    static uint32_t next = 1;
    it = cache.emplace(list, CachedImageList{next++, 0, 0, nullptr, CSize()}).first;
  }
  if (usedImageLists) usedImageLists->push_back(list);
  return it->second.id;
}

ImageListState PublishImageList(const CImageList* list) {
  CachedImageList& cached = ImageListCache()[list];
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
  std::vector<gfx::Icon> icons;
  for (int i = 0; i < list->GetImageCount(); ++i) {
    icons.push_back(list->ExtractIcon(i));
    for (size_t p = 0; p < icons.back().image.Pixels().size(); ++p)
      mix(icons.back().IsTransparent(int(p) % std::max(1, icons.back().Width()),
                                     int(p) / std::max(1, icons.back().Width()))
              ? 0xFFFFFFFFull
              : icons.back().image.Pixels()[p]);
  }
  mix(uint64_t(list->GetImageSize().cx) << 32 | uint32_t(list->GetImageSize().cy));
  if (!cached.images || hash != cached.hash) {
    auto images = std::make_shared<std::vector<gfx::Bitmap>>();
    for (const gfx::Icon& icon : icons) {
      gfx::Bitmap picture(icon.Width(), icon.Height(), gfx::Rgb(255, 255, 255));
      for (int y = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x)
          if (!icon.IsTransparent(x, y)) picture.Set(x, y, icon.image.At(x, y));
      images->push_back(std::move(picture));
    }
    cached.images = std::move(images);
    cached.hash = hash;
    ++cached.revision;
    cached.size = list->GetImageSize();
  }
  return ImageListState{cached.id, int(cached.size.cx), int(cached.size.cy), cached.revision, cached.images};
}

KindState StateOf(Window& w) {
  switch (w.kind) {
    case WindowKind::Static: {
      DWORD type = w.style & SS_TYPEMASK;
      StaticState s;
      s.align = type == SS_CENTER ? 1 : type == SS_RIGHT ? 2 : 0;
      if (type == SS_ICON || type == SS_BITMAP) s.image = int(w.userData);
      return s;
    }
    case WindowKind::Button:
    case WindowKind::CheckBox:
    case WindowKind::RadioButton: {
      ButtonState s;
      if (auto* d = w.Data<ButtonData>()) s.check = d->check;
      s.defaultButton = (w.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
      return s;
    }
    case WindowKind::Edit: {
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
    case WindowKind::ComboBox: {
      ComboState s;
      if (auto* d = w.Data<ComboData>()) {
        s.items = d->items;
        s.selected = d->selected;
        s.maxLength = d->limit;
      }
      s.editable = (w.style & 0x3) != CBS_DROPDOWNLIST;
      s.sorted = (w.style & CBS_SORT) != 0;
      return s;
    }
    case WindowKind::ListView: {
      ListViewState s;
      s.view = ListViewName(w.style);
      auto* d = w.Data<ListViewData>();
      if (!d) return s;
      if (Window* header = Tree().Get(d->header))
        if (auto* h = header->Data<HeaderData>())
          for (const HeaderItem& item : h->items)
            s.columns.push_back({item.text, item.width, item.format & HDF_JUSTIFYMASK});
      size_t columns = std::max<size_t>(s.columns.size(), 1);
      HWND handle = w.Handle();
      for (size_t i = 0;; ++i) {
        Window* live = Tree().Get(handle);  // texts on demand run the parent's code
        auto* data = live ? live->Data<ListViewData>() : nullptr;
        if (!data || i >= data->rows.size()) break;
        ListItemState item;
        for (size_t c = 0; c < columns; ++c) item.texts.push_back(RowText(*live, int(i), int(c)));
        item.image = RowImage(*live, int(i));
        if (!(live = Tree().Get(handle)) || i >= live->Data<ListViewData>()->rows.size()) break;
        UINT state = live->Data<ListViewData>()->rows[i].state;
        item.selected = (state & LVIS_SELECTED) != 0;
        item.focused = (state & LVIS_FOCUSED) != 0;
        item.cut = (state & LVIS_CUT) != 0;
        s.items.push_back(std::move(item));
      }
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
      s.smallImages = ImageListId(d->imageLists[LVSIL_SMALL]);
      s.largeImages = ImageListId(d->imageLists[LVSIL_NORMAL]);
      return s;
    }
    case WindowKind::Header: {
      HeaderState s;
      if (auto* d = w.Data<HeaderData>())
        for (const HeaderItem& item : d->items)
          s.items.push_back(
              {item.text, item.width, item.format & HDF_JUSTIFYMASK, (item.format & HDF_OWNERDRAW) != 0});
      return s;
    }
    case WindowKind::Tab: {
      TabState s;
      if (auto* d = w.Data<TabData>()) s.tabs = d->tabs, s.selected = d->selected;
      return s;
    }
    case WindowKind::Slider: {
      SliderState s;
      if (auto* d = w.Data<SliderData>()) s.min = d->min, s.max = d->max, s.position = d->position;
      s.vertical = (w.style & TBS_VERT) != 0;
      return s;
    }
    case WindowKind::UpDown: {
      UpDownState s;
      if (auto* d = w.Data<UpDownData>()) {
        s.min = d->min, s.max = d->max;
        s.position = UpDownPosition(w, nullptr);
        s.buddy = NumberFromHandle(d->buddy);
      }
      return s;
    }
    case WindowKind::Dialog: {
      DialogState s;
      if (w.dialog)
        s.modal = w.dialog->modal, s.fullScreen = w.dialog->fullScreen, s.okButton = w.dialog->okButton;
      s.bigIcon = IconResourceId(w.icons[ICON_BIG]);
      s.icon = w.icons[ICON_SMALL] ? IconResourceId(w.icons[ICON_SMALL]) : s.bigIcon;
      return s;
    }
    case WindowKind::PropertySheet: {
      SheetState s;
      if (auto* d = w.Data<SheetData>()) s.pages = d->pages, s.active = d->active;
      return s;
    }
    case WindowKind::MessageBox: {
      MessageBoxState s;
      if (auto* d = w.Data<MessageBoxData>()) {
        s.caption = d->caption;
        s.buttons = MessageBoxButtons(d->type);
        s.icon = MessageBoxIcon(d->type);
        const size_t which = (d->type & MB_DEFMASK) / MB_DEFBUTTON2;
        if (which > 0 && which < s.buttons.size()) s.defaultButton = s.buttons[which];
      }
      return s;
    }
    default:
      return std::monostate{};
  }
}

std::wstring ShownText(const Window& w) {
  if (w.kind == WindowKind::Edit && (w.style & ES_PASSWORD))
    return std::wstring(w.text.size(), L'*');  // the typed secret stays in the tree
  return w.text;
}

WindowState Describe(Window& w, bool parentIsReportList) {
  WindowState s;
  HWND handle = w.Handle();
  s.state = StateOf(w);  // may run owner code (texts on demand): read the rest afterwards
  Window* live = Tree().Get(handle);
  if (!live) return s;
  s.handle = live->number;
  s.id = live->id;
  s.kind = live->kind;
  if (live->kind == WindowKind::Custom) s.className = ToUtf8(live->className);
  s.text = ShownText(*live);
  s.rect = Rect{live->rect.left, live->rect.top, live->rect.Width(), live->rect.Height()};
  s.dlu = PixelsToDialogUnits(live->rect);
  s.visible = live->Visible();
  if (live->kind == WindowKind::Header && live->parent && live->parent->kind == WindowKind::ListView)
    s.visible = parentIsReportList;
  s.enabled = live->Enabled();
  s.focused = Tree().focus == handle;
  s.noActivate = !live->IsChild() && (live->exStyle & WS_EX_NOACTIVATE) != 0;
  if (live->font && live->font->IsValid()) {
    LOGFONT font;
    live->font->GetLogFont(&font);
    s.font =
        FontState{font.lfFaceName, font.lfHeight < 0 ? -font.lfHeight : font.lfHeight, int(font.lfWeight)};
  }
  if (live->surface) {
    if (live->surfaceRevision != live->publishedRevision && live->painting == 0) {
      live->publishedPixels = std::make_shared<const gfx::Bitmap>(*live->surface);
      live->publishedRevision = live->surfaceRevision;
    }
    if (live->publishedPixels)
      s.surface = SurfaceState{live->publishedRevision, live->publishedPixels->Width(),
                               live->publishedPixels->Height(), live->publishedPixels};
  }
  bool report = live->kind == WindowKind::ListView && (live->style & LVS_TYPEMASK) == LVS_REPORT &&
                !(live->style & LVS_NOCOLUMNHEADER);
  std::vector<HWND> children;
  for (Window* child : live->children) children.push_back(child->Handle());
  for (HWND c : children)
    if (Window* child = Tree().Get(c)) s.children.push_back(Describe(*child, report));
  return s;
}

}  // namespace

std::shared_ptr<Snapshot> BuildSnapshot() {
  auto snapshot = std::make_shared<Snapshot>();
  WindowTree& tree = Tree();
  std::vector<HWND> tops;
  for (Window* w : tree.stack) tops.push_back(w->Handle());
  std::vector<const CImageList*> used;
  usedImageLists = &used;
  for (HWND h : tops)
    if (Window* w = tree.Get(h)) snapshot->stack.push_back(Describe(*w, false));
  usedImageLists = nullptr;
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  for (const CImageList* list : used) snapshot->imageLists.push_back(PublishImageList(list));
  std::sort(snapshot->imageLists.begin(), snapshot->imageLists.end(),
            [](const ImageListState& a, const ImageListState& b) { return a.id < b.id; });
  snapshot->screenWidth = kScreenWidth;
  snapshot->screenHeight = kScreenHeight;
  snapshot->focus = NumberFromHandle(tree.focus);
  snapshot->inputPanel = InputPanelUp();
  for (auto it = snapshot->stack.rbegin(); it != snapshot->stack.rend(); ++it)
    if (it->visible && it->kind == WindowKind::MessageBox) {
      snapshot->messageBox = it->handle;
      break;
    } else if (it->visible && !it->noActivate) {
      break;
    }
  return snapshot;
}

}  // namespace ui
