#pragma once
// Hands work from a thread that must never wait (the receiver's reader) to a thread of
// its own that may (writing files). At most `capacity` items wait; an item beyond them is
// dropped and counted, so a stalled disk costs points, never the receiver link or memory.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tracks {

template <typename Item>
class BackgroundQueue {
 public:
  BackgroundQueue(std::function<void(Item&)> work, size_t capacity)
      : work_(std::move(work)), capacity_(capacity), thread_([this] { Run(); }) {}
  // Does what waits, then stops.
  ~BackgroundQueue() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  BackgroundQueue(const BackgroundQueue&) = delete;
  BackgroundQueue& operator=(const BackgroundQueue&) = delete;

  // False (and counted) when the queue is full.
  bool Post(Item item) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (items_.size() >= capacity_) {
        ++dropped_;
        return false;
      }
      items_.push_back(std::move(item));
    }
    wake_.notify_one();
    return true;
  }
  // Waits until everything posted so far is done.
  void Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return items_.empty() && !busy_; });
  }
  uint64_t Dropped() const { return dropped_; }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !items_.empty(); });
      if (items_.empty()) return;  // stopping, with nothing left
      Item item = std::move(items_.front());
      items_.pop_front();
      busy_ = true;
      lock.unlock();
      work_(item);
      lock.lock();
      busy_ = false;
      if (items_.empty()) idle_.notify_all();
    }
  }

  std::function<void(Item&)> work_;
  const size_t capacity_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Item> items_;
  bool busy_ = false;
  bool stopping_ = false;
  std::atomic<uint64_t> dropped_{0};
  std::thread thread_;  // last: starts when the rest is ready
};

}  // namespace tracks
