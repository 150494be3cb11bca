#include "platform/WorkerThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

// The thread is detached at once and reports its end through a shared state, so that
// destroying the WorkerThread while Run still goes on neither stops the thread nor
// terminates the process (a joinable std::thread would call std::terminate).
struct WorkerThread::State {
  std::mutex mutex;
  std::condition_variable ended;
  bool created = false;
  bool done = false;
  uint32_t exitCode = kStillActive;
};

WorkerThread::WorkerThread(Runnable* runnable) : state_(std::make_shared<State>()), runnable_(runnable) {
  if (runnable_ == nullptr) return;
  try {
    std::thread thread([state = state_, runnable] {
      const uint32_t code = runnable->Run();
      {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->exitCode = code;
        state->done = true;
      }
      state->ended.notify_all();
    });
    thread.detach();
    state_->created = true;
  } catch (const std::system_error&) {
    state_->created = false;  // nothing runs
  }
}

WorkerThread::~WorkerThread() = default;

void WorkerThread::RequestStop() {
  if (runnable_ != nullptr) runnable_->RequestStop();
}

int WorkerThread::Wait(uint32_t timeoutMs) {
  if (!state_->created) return 0;
  std::unique_lock<std::mutex> lock(state_->mutex);
  if (timeoutMs == kWaitInfinite) {
    state_->ended.wait(lock, [this] { return state_->done; });
    return 1;
  }
  return state_->ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return state_->done; })
             ? 1
             : 0;
}

int WorkerThread::IsRunning() const {
  if (!state_->created) return 0;
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->done ? 0 : 1;
}

bool WorkerThread::Created() const { return state_->created; }
