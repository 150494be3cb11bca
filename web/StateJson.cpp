#include "web/StateJson.h"

#include "ui/SnapshotJson.h"
#include "ui/Utf8.h"

namespace web {

using nlohmann::json;

std::string StateJsonText(const ui::Snapshot& snapshot, const WaitStatus::View& wait, uint64_t waitVersion,
                          uint64_t nowMs) {
  json out = ui::SnapshotToJson(snapshot);
  out["waitVersion"] = waitVersion;
  if (wait.active) {
    out["wait"] = {{"operation", wait.operation}, {"limitMs", wait.limitMs}, {"waitedMs", wait.waitedMs}};
  } else if (snapshot.busy.on && !snapshot.busy.waitingFor.empty()) {
    uint64_t waited = nowMs > snapshot.busy.waitStartMs ? nowMs - snapshot.busy.waitStartMs : 0;
    out["wait"] = {{"operation", ui::ToUtf8(snapshot.busy.waitingFor)},
                   {"limitMs", snapshot.busy.waitLimitMs},
                   {"waitedMs", waited}};
  } else {
    out["wait"] = nullptr;
  }
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace web
