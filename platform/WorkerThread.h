#pragma once
// Runs one Runnable's Run on its own thread.
#include <cstdint>
#include <memory>

#include "platform/WaitConstants.h"  // kWaitInfinite, kStillActive

class Runnable {
 public:
  virtual ~Runnable() = default;
  virtual uint32_t Run() = 0;      // the thread body; its result is the exit code
  virtual void RequestStop() = 0;  // asks Run to end soon; returns at once
};

class WorkerThread {
 public:
  explicit WorkerThread(Runnable* runnable);  // starts the thread at once
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  ~WorkerThread();  // neither stops nor waits: a running thread goes on

  void RequestStop();
  int Wait(uint32_t timeoutMs);  // 1 when the thread ended within the time
  int IsRunning() const;
  bool Created() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  Runnable* runnable_;
};
