/*
 * Keeps one encoded picture per window handle and encodes again only when the surface's revision
 * differs from the cached one. A changed snapshot revision first drops the entries of windows no
 * longer in the tree.
 */
#include "web/SurfacePngCache.h"

#include "gfx/ImageFiles.h"

namespace web {

namespace {

void CollectHandles(const ui::WindowState& w, std::map<uint32_t, bool>& out) {
  out[w.handle] = true;
  for (const ui::WindowState& c : w.children) CollectHandles(c, out);
}

}  // namespace

SurfacePngCache::Picture SurfacePngCache::Get(const ui::Snapshot& snapshot, uint32_t handle,
                                              std::string& error) {
  const ui::WindowState* w = snapshot.Find(handle);
  if (!w) {
    error = "unknown window " + std::to_string(handle);
    return {};
  }
  if (!w->surface || !w->surface->pixels) {
    error = "window " + std::to_string(handle) + " has no surface";
    return {};
  }
  const ui::SurfaceState& surface = *w->surface;
  // Held during encoding too, so pages asking for the same revision at once cause one encoding and
  // the others wait for it.
  std::lock_guard lock(mutex_);
  if (snapshot.revision != snapshotRevision_) {
    // Forget the pictures of windows that are gone.
    std::map<uint32_t, bool> alive;
    for (const ui::WindowState& top : snapshot.stack) CollectHandles(top, alive);
    for (auto it = pictures_.begin(); it != pictures_.end();)
      it = alive.count(it->first) ? std::next(it) : pictures_.erase(it);
    snapshotRevision_ = snapshot.revision;
  }
  // A new entry starts at revision 0 without a png; testing png as well gets a surface at revision
  // 0 encoded.
  Picture& cached = pictures_[handle];
  if (!cached.png || cached.revision != surface.revision) {
    cached.revision = surface.revision;
    cached.png = std::make_shared<const std::vector<uint8_t>>(gfx::EncodePng(*surface.pixels));
  }
  // Returns a copy whose shared pointer keeps the bytes alive after the entry is replaced or
  // erased.
  return cached;
}

}  // namespace web
