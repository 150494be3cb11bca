/*
 * Copies the live window tree into a Snapshot that later changes to the tree leave untouched.
 * BuildSnapshot walks the top-level windows and Describe recurses into their children, taking
 * control-specific state from each kind's descriptor. Image lists asked for through
 * SnapshotImageListId during that walk are collected behind usedImageLists and published after it.
 * Pixels of surfaces and lists are shared by pointer between snapshots and copied afresh only when
 * they changed.
 */
#include "ui/SnapshotBuilder.h"

#include <algorithm>
#include <map>

#include "platform/Text.h"
#include "ui/CommonControls.h"
#include "ui/ControlHelpers.h"
#include "ui/ControlKind.h"
#include "ui/Dialogs.h"
#include "ui/Window.h"

namespace ui {

namespace {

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
// Points at BuildSnapshot's local vector during its walk and is null outside it.
std::vector<const CImageList*>* usedImageLists = nullptr;

ImageListState PublishImageList(const CImageList* list) {
  CachedImageList& cached = ImageListCache()[list];
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
  std::vector<gfx::Icon> icons;
  for (int i = 0; i < list->GetImageCount(); ++i) {
    icons.push_back(list->ExtractIcon(i));
    // Transparent pixels all hash as one value, so a change of their hidden colour causes no new
    // revision. With width 16, index 35 is x 3, y 2.
    for (size_t p = 0; p < icons.back().image.Pixels().size(); ++p)
      mix(icons.back().IsTransparent(int(p) % std::max(1, icons.back().Width()),
                                     int(p) / std::max(1, icons.back().Width()))
              ? 0xFFFFFFFFull
              : icons.back().image.Pixels()[p]);
  }
  mix(uint64_t(list->GetImageSize().cx) << 32 | uint32_t(list->GetImageSize().cy));
  // The null check forces the first publication whatever the hash is; after that, an equal hash
  // keeps the same shared bitmaps and revision.
  if (!cached.images || hash != cached.hash) {
    auto images = std::make_shared<std::vector<gfx::Bitmap>>();
    for (const gfx::Icon& icon : icons) {
      // Only opaque pixels are copied below, so transparent ones keep this white.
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

std::wstring ShownText(const Window& w) {
  if (w.kind == WindowKind::Edit && (w.style & ES_PASSWORD))
    return std::wstring(w.text.size(), L'*');  // the typed secret stays in the tree
  return w.text;
}

WindowState Describe(Window& w, bool parentIsReportList) {
  WindowState s;
  // Taken first because state(w) may destroy the window: from then on w must not be touched, only
  // what the tree still finds under this handle.
  HWND handle = w.Handle();
  // The kind's state may run owner code (texts on demand): read the rest afterwards.
  if (auto state = DescriptorOf(w.kind).state) s.state = state(w);
  Window* live = Tree().Get(handle);
  if (!live) return s;
  s.handle = live->number;
  s.id = live->id;
  s.kind = live->kind;
  if (live->kind == WindowKind::Custom) s.className = platform::WideToUtf8(live->className);
  s.text = ShownText(*live);
  s.rect = Rect{live->rect.left, live->rect.top, live->rect.Width(), live->rect.Height()};
  s.dlu = PixelsToDialogUnits(live->rect);
  s.visible = live->Visible();
  // A list view's header follows the parent's mode instead of its own flag: it shows only in
  // report view with column headers.
  if (live->kind == WindowKind::Header && live->parent && live->parent->kind == WindowKind::ListView)
    s.visible = parentIsReportList;
  s.enabled = live->Enabled();
  s.focused = Tree().focus == handle;
  s.noActivate = !live->IsChild() && (live->exStyle & WS_EX_NOACTIVATE) != 0;
  if (live->font && live->font->IsValid()) {
    LOGFONT font;
    live->font->GetLogFont(&font);
    // The sign of lfHeight is dropped, so -12 and 12 both give 12.
    s.font =
        FontState{font.lfFaceName, font.lfHeight < 0 ? -font.lfHeight : font.lfHeight, int(font.lfWeight)};
  }
  if (live->surface) {
    // A surface in the middle of a paint is not copied; the snapshot then carries the pixels of
    // the last finished publication, if there are any.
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
  // Handles are gathered first because describing one child may run owner code that changes
  // live->children; a child destroyed meanwhile is skipped.
  std::vector<HWND> children;
  for (Window* child : live->children) children.push_back(child->Handle());
  for (HWND c : children)
    if (Window* child = Tree().Get(c)) s.children.push_back(Describe(*child, report));
  return s;
}

}  // namespace

uint32_t SnapshotImageListId(const CImageList* list) {
  if (!list || !list->IsCreated()) return 0;
  auto& cache = ImageListCache();
  auto it = cache.find(list);
  if (it == cache.end()) {
    static uint32_t next = 1;
    it = cache.emplace(list, CachedImageList{next++, 0, 0, nullptr, CSize()}).first;
  }
  // Noted on each request, repeats included; BuildSnapshot removes the duplicates.
  if (usedImageLists) usedImageLists->push_back(list);
  return it->second.id;
}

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
  // Two list views sharing one image list note it twice. Sorting brings equal pointers together so
  // that unique can drop the repeat.
  std::sort(used.begin(), used.end());
  used.erase(std::unique(used.begin(), used.end()), used.end());
  for (const CImageList* list : used) snapshot->imageLists.push_back(PublishImageList(list));
  // Pointer order varies from run to run, so the published order goes by id.
  std::sort(snapshot->imageLists.begin(), snapshot->imageLists.end(),
            [](const ImageListState& a, const ImageListState& b) { return a.id < b.id; });
  snapshot->screenWidth = kScreenWidth;
  snapshot->screenHeight = kScreenHeight;
  snapshot->focus = NumberFromHandle(tree.focus);
  snapshot->inputPanel = InputPanelUp();
  // Searches from the end of the stack. A visible message box is reported unless a visible window
  // that can be activated comes before it in this search; hidden and no-activate windows are
  // passed over.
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
