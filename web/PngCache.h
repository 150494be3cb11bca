#pragma once
// PNG pictures of what the snapshots show as pixels, encoded once per revision: custom
// windows' surfaces, the images of list views' image lists, and the programs' own icons
// and bitmaps shown by picture statics. Several pages may fetch the same picture.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "ui/Snapshot.h"

namespace web {

class PngCache {
 public:
  struct Picture {
    uint64_t revision = 0;
    std::shared_ptr<const std::vector<uint8_t>> png;  // empty: not found, see `error`
  };

  // Window `handle`'s surface as `snapshot` shows it.
  Picture Surface(const ui::Snapshot& snapshot, uint32_t handle, std::string& error);
  // Image `index` of image list `list` of the snapshot.
  Picture ImageListImage(const ui::Snapshot& snapshot, uint32_t list, int index, std::string& error);
  // Resource icon `id` at `size` pixels with alpha, or else bitmap resource `id`.
  Picture Resource(int id, int size, std::string& error);

 private:
  enum class Source { Surface, ImageList, Resource };
  using Key = std::tuple<Source, uint32_t, int>;
  // The cached picture of `key` at `revision`, encoded from `bitmap` when it is new.
  Picture Encoded(const Key& key, uint64_t revision, const gfx::Bitmap& bitmap);
  void ForgetGone(const ui::Snapshot& snapshot);

  std::mutex mutex_;
  std::map<Key, Picture> pictures_;
  uint64_t snapshotRevision_ = 0;
};

}  // namespace web
