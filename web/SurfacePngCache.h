#pragma once
// PNG pictures of the custom windows' surfaces, encoded once per revision: a page fetches
// a surface each time its revision grows, and several pages may fetch the same one.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ui/Snapshot.h"

namespace web {

class SurfacePngCache {
 public:
  struct Picture {
    uint64_t revision = 0;
    std::shared_ptr<const std::vector<uint8_t>> png;
  };
  // The PNG of window `handle` as `snapshot` shows it; empty png with the reason in
  // `error` when the window is unknown or paints no surface.
  Picture Get(const ui::Snapshot& snapshot, uint32_t handle, std::string& error);

 private:
  std::mutex mutex_;
  std::map<uint32_t, Picture> pictures_;
  uint64_t snapshotRevision_ = 0;
};

}  // namespace web
