/*
 * Looks up a picture for a request and encodes it as PNG only when the cache has no current copy.
 * Surfaces and image list images are checked against the caller's snapshot first, then served
 * under the lock, where entries for vanished windows and lists are dropped. Resources do not
 * depend on a snapshot and are keyed by id and size. A failed lookup sets the error text and
 * returns a picture whose png is null.
 */
#include "web/PngCache.h"

#include <algorithm>
#include <set>

#include "gfx/ImageFiles.h"
#include "gfx/Resources.h"

namespace web {

namespace {

void CollectHandles(const ui::WindowState& w, std::set<uint32_t>& out) {
  out.insert(w.handle);
  for (const ui::WindowState& c : w.children) CollectHandles(c, out);
}

}  // namespace

PngCache::Picture PngCache::Encoded(const Key& key, uint64_t revision, const gfx::Bitmap& bitmap) {
  Picture& cached = pictures_[key];
  // The lookup above creates an empty entry for a new key, with revision 0. The null png is what
  // marks it as not yet encoded, since a bitmap at revision 0 would otherwise match.
  if (!cached.png || cached.revision != revision) {
    cached.revision = revision;
    cached.png = std::make_shared<const std::vector<uint8_t>>(gfx::EncodePng(bitmap));
  }
  return cached;
}

void PngCache::ForgetGone(const ui::Snapshot& snapshot) {
  // The sweep runs once per change of snapshot; further pictures of the same revision skip the
  // walk over windows and lists.
  if (snapshot.revision == snapshotRevision_) return;
  snapshotRevision_ = snapshot.revision;
  std::set<uint32_t> windows, lists;
  for (const ui::WindowState& top : snapshot.stack) CollectHandles(top, windows);
  for (const ui::ImageListState& list : snapshot.imageLists) lists.insert(list.id);
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    auto [source, id, index] = it->first;
    // Resource entries match neither test, so they stay cached for as long as the cache lives.
    bool gone = (source == Source::Surface && !windows.count(id)) ||
                (source == Source::ImageList && !lists.count(id));
    it = gone ? pictures_.erase(it) : std::next(it);
  }
}

PngCache::Picture PngCache::Surface(const ui::Snapshot& snapshot, uint32_t handle, std::string& error) {
  const ui::WindowState* w = snapshot.Find(handle);
  if (!w) {
    error = "unknown window " + std::to_string(handle);
    return {};
  }
  if (!w->surface || !w->surface->pixels) {
    error = "window " + std::to_string(handle) + " has no surface";
    return {};
  }
  std::lock_guard lock(mutex_);
  ForgetGone(snapshot);
  return Encoded({Source::Surface, handle, 0}, w->surface->revision, *w->surface->pixels);
}

PngCache::Picture PngCache::ImageListImage(const ui::Snapshot& snapshot, uint32_t list, int index,
                                           std::string& error) {
  auto found = std::find_if(snapshot.imageLists.begin(), snapshot.imageLists.end(),
                            [&](const ui::ImageListState& l) { return l.id == list; });
  if (found == snapshot.imageLists.end() || !found->images) {
    error = "unknown image list " + std::to_string(list);
    return {};
  }
  if (index < 0 || size_t(index) >= found->images->size()) {
    error = "image list " + std::to_string(list) + " has no image " + std::to_string(index);
    return {};
  }
  std::lock_guard lock(mutex_);
  ForgetGone(snapshot);
  return Encoded({Source::ImageList, list, index}, found->revision, (*found->images)[size_t(index)]);
}

PngCache::Picture PngCache::Resource(int id, int size, std::string& error) {
  {
    std::lock_guard lock(mutex_);
    auto it = pictures_.find({Source::Resource, uint32_t(id), size});
    if (it != pictures_.end()) return it->second;
  }
  // Icons keep their transparency so that they sit on whatever the page draws behind them.
  std::vector<uint8_t> png;
  if (std::optional<gfx::Icon> icon = gfx::LoadResourceIcon(id, size))
    png = gfx::EncodePng(*icon);
  else if (std::optional<gfx::Bitmap> bitmap = gfx::LoadResourceBitmap(id))
    png = gfx::EncodePng(*bitmap);
  else {
    error = "no picture resource " + std::to_string(id);
    return {};
  }
  // Loading and encoding ran without the lock, so other pictures were not held up. Two threads
  // that both missed may each encode the same resource; the later one replaces the entry, and the
  // bytes already handed out live on through their shared_ptr.
  std::lock_guard lock(mutex_);
  Picture& cached = pictures_[{Source::Resource, uint32_t(id), size}];
  cached.png = std::make_shared<const std::vector<uint8_t>>(std::move(png));
  return cached;
}

}  // namespace web
