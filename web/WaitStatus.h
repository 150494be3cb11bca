#pragma once
// What the program is waiting for while the user-interface thread is blocked on the
// receiver: set from any thread (usually through ReceiverWaitBridge), read by the server,
// which wakes waiting browsers on every change and shows the wait in /api/state. Beside
// it, a wait of a background job (the receiver opened again after a lost link), which
// blocks nothing: the page shows it without taking the user's input.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace web {

class WaitStatus {
 public:
  struct View {
    bool active = false;
    std::string operation;  // UTF-8, e.g. "LoadSourceTable"
    uint32_t limitMs = 0;
    uint64_t waitedMs = 0;  // at the time of the call
    struct Background {
      bool active = false;
      std::string operation;
      uint32_t limitMs = 0;
      uint64_t waitedMs = 0;
    } background;
  };

  // Any thread.
  void Begin(std::string_view operation, uint32_t limitMs);
  void End();
  void BeginBackground(std::string_view operation, uint32_t limitMs);
  void EndBackground();
  View Current() const;
  // Grows on every Begin and End; a browser that saw version v waits for a different one.
  uint64_t Version() const;

  // Run (without the status lock held) after every change; the server sets it while it runs.
  void SetListener(std::function<void()> listener);

  // A wait that may last longer than this can be cancelled by the user.
  static constexpr uint32_t kCancelOfferedAboveMs = 10000;
  static bool Cancellable(const View& view) { return view.active && view.limitMs > kCancelOfferedAboveMs; }
  // How a cancel reaches the waiting thread (ReceiverWaitBridge sets it); nullptr: none.
  void SetCanceller(std::function<void()> canceller);
  // The user cancels the wait under way (any thread): false when there is none that can
  // be cancelled.
  bool Cancel();

 private:
  void Notify();

  mutable std::mutex mutex_;
  View view_;
  std::chrono::steady_clock::time_point started_, backgroundStarted_;
  uint64_t version_ = 0;
  std::mutex listenerMutex_;
  std::function<void()> listener_;
  std::mutex cancellerMutex_;
  std::function<void()> canceller_;
};

}  // namespace web
