#pragma once
// What the server needs of the user interface: the published snapshots and a way to post
// events. LoopSource gives the real message loop; tests give a scripted one.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "ui/Event.h"
#include "ui/Snapshot.h"

namespace web {

class UiSource {
 public:
  virtual ~UiSource() = default;
  // All of these are called on the server's threads, never on the user-interface thread.
  virtual std::shared_ptr<const ui::Snapshot> Latest() const = 0;
  // The first snapshot with a revision above `revision`, or the latest after the time-out
  // or once `cancel` is set and WakeWaiters called (the server stops).
  virtual std::shared_ptr<const ui::Snapshot> WaitNewer(uint64_t revision, std::chrono::milliseconds timeout,
                                                        const std::atomic<bool>& cancel) const = 0;
  virtual void WakeWaiters() const = 0;
  // Checks the event against the latest snapshot and queues it, or refuses it with a reason.
  virtual ui::PostResult Post(const ui::Event& event) = 0;
  // Milliseconds on the clock of Snapshot::tickMs and BusyState's times.
  virtual uint64_t NowMs() const = 0;
};

// The process's user-interface loop (ui::Loop::Get()).
class LoopSource : public UiSource {
 public:
  std::shared_ptr<const ui::Snapshot> Latest() const override;
  std::shared_ptr<const ui::Snapshot> WaitNewer(uint64_t revision, std::chrono::milliseconds timeout,
                                                const std::atomic<bool>& cancel) const override;
  void WakeWaiters() const override;
  ui::PostResult Post(const ui::Event& event) override;
  uint64_t NowMs() const override;
};

}  // namespace web
