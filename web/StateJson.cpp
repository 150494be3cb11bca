/*
 * Adds to the snapshot's JSON what can change without a new snapshot: the waits, the running time
 * of the action and the program's end. Each of these is null when it doesn't apply, so the keys
 * are always there.
 */
#include "web/StateJson.h"

#include "platform/Text.h"
#include "web/SnapshotJson.h"
#include "web/WaitTexts.h"

namespace web {

using nlohmann::json;

namespace {

json WaitJson(const std::string& operation, uint32_t limitMs, uint64_t waitedMs, bool cancellable = false) {
  const WaitText text = DescribeWait(operation);
  return {{"operation", operation},          {"title", text.title}, {"waitingFor", text.waitingFor},
          {"fixedLength", text.fixedLength}, {"limitMs", limitMs},  {"waitedMs", waitedMs},
          {"cancellable", cancellable}};
}

// The subtraction is unsigned, so a start after `nowMs` has to give 0 instead of wrapping to a
// huge time: now 5000 and start 2000 give 3000, now 2000 and start 5000 give 0.
uint64_t Since(uint64_t nowMs, uint32_t startMs) { return nowMs > startMs ? nowMs - startMs : 0; }

}  // namespace

std::string StateJsonText(const ui::Snapshot& snapshot, const WaitStatus::View& wait, uint64_t waitVersion,
                          uint64_t nowMs, const ProgramEnd* ended) {
  json out = SnapshotToJson(snapshot);
  out["waitVersion"] = waitVersion;
  // The wait status wins over the loop's own note, which serves only when no wait is active there
  // and is shown as not cancellable.
  if (wait.active)
    out["wait"] = WaitJson(wait.operation, wait.limitMs, wait.waitedMs, WaitStatus::Cancellable(wait));
  else if (snapshot.busy.on && !snapshot.busy.waitingFor.empty())
    out["wait"] = WaitJson(platform::WideToUtf8(snapshot.busy.waitingFor), snapshot.busy.waitLimitMs,
                           Since(nowMs, snapshot.busy.waitStartMs));
  else
    out["wait"] = nullptr;
  if (wait.background.active)
    out["background"] =
        WaitJson(wait.background.operation, wait.background.limitMs, wait.background.waitedMs);
  else
    out["background"] = nullptr;
  if (snapshot.busy.on)
    out["action"] = {{"elapsedMs", Since(nowMs, snapshot.busy.actionSinceMs)}};
  else
    out["action"] = nullptr;
  if (ended)
    out["ended"] = {{"status", ended->status}, {"how", ended->how}, {"message", ended->message}};
  else
    out["ended"] = nullptr;
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace web
