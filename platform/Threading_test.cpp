/*
 * Exercises the events, worker threads, lock and clock of the platform layer with real threads and
 * short sleeps. Lower time limits are tight and upper ones generous, which leaves room for a busy
 * machine. A runnable must outlive the thread and not just its WorkerThread, because destroying
 * the owner leaves Run going; the tests therefore stop the loop before a local runnable goes away.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/Clock.h"
#include "platform/CriticalSectionLock.h"
#include "platform/Event.h"
#include "platform/WorkerThread.h"

namespace {

using namespace std::chrono_literals;

// Runs until asked to stop; counts its turns so that tests can see it still runs.
class LoopingRunnable : public Runnable {
 public:
  uint32_t Run() override {
    while (!stop_) {
      ++turns_;
      std::this_thread::sleep_for(5ms);
    }
    return 7;
  }
  void RequestStop() override { stop_ = true; }
  // Atomic because the test thread writes stop_ and reads turns_ while Run uses both on the
  // worker.
  std::atomic<bool> stop_{false};
  std::atomic<int> turns_{0};
};

TEST(Event, IsAutoResetAndWaitsWithTimeOut) {
  platform::Event event;
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0)) << "a successful wait consumes the signal";
  event.Set();
  event.Reset();
  EXPECT_FALSE(event.Wait(0));

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(event.Wait(60));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 55ms);

  std::thread setter([&] {
    std::this_thread::sleep_for(20ms);
    event.Set();
  });
  // Passes whether Set comes before or during the wait, as the signal stays until a wait consumes
  // it.
  EXPECT_TRUE(event.Wait(kWaitInfinite));
  setter.join();
}

TEST(WorkerThread, RunsWaitsAndReportsRunning) {
  LoopingRunnable runnable;
  WorkerThread thread(&runnable);
  ASSERT_TRUE(thread.Created());
  EXPECT_EQ(thread.IsRunning(), 1);
  EXPECT_EQ(thread.Wait(30), 0);
  thread.RequestStop();
  EXPECT_EQ(thread.Wait(2000), 1);
  EXPECT_EQ(thread.IsRunning(), 0);
  // The end of a thread is a lasting state, unlike an event: a second Wait succeeds at once.
  EXPECT_EQ(thread.Wait(kWaitInfinite), 1);
}

TEST(WorkerThread, DestroyedWhileRunningLeavesTheThreadRunning) {
  // Static: the orphaned thread may still touch it after the test body ends.
  static LoopingRunnable runnable;
  { WorkerThread thread(&runnable); }  // must not terminate the process
  // Read after the owner is gone, so a later rise comes from the orphaned thread; the loop allows
  // it about a second.
  const int before = runnable.turns_;
  for (int i = 0; i < 100 && runnable.turns_ <= before; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_GT(runnable.turns_, before) << "the thread goes on after its WorkerThread is gone";
  // The clean end: a new owner cannot wait for it, so stop it and let it finish.
  runnable.RequestStop();
}

TEST(WorkerThread, WithoutRunnableNothingRuns) {
  WorkerThread thread(nullptr);
  EXPECT_FALSE(thread.Created());
  EXPECT_EQ(thread.IsRunning(), 0);
  EXPECT_EQ(thread.Wait(0), 0);
  thread.RequestStop();
}

TEST(CriticalSectionLock, GuardExcludesOtherThreads) {
  CriticalSectionLock lock;
  long counter = 0;
  auto work = [&] {
    for (int i = 0; i < 20000; ++i) {
      // Without the lock, two threads could read the same value and lose an increment, ending
      // below 40000.
      CriticalSectionLock::Guard guard(lock);
      ++counter;
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 40000);
}

TEST(Clock, TickCountFollowsSleep) {
  const uint32_t start = platform::GetTickCount();
  platform::Sleep(50);
  // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x22 is 16 + 34 =
  // 50.
  const uint32_t elapsed = platform::GetTickCount() - start;
  EXPECT_GE(elapsed, 49u);
  EXPECT_LT(elapsed, 2000u);
}

TEST(Clock, LocalTimeFollowsTheTimeZone) {
  const char* old = std::getenv("TZ");
  // Copied, because setenv may overwrite the text that getenv points to.
  const std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  const std::time_t now = std::time(nullptr);
  const platform::LocalTime local = platform::GetLocalTime();
  std::tm utc{};
  gmtime_r(&now, &utc);
  EXPECT_EQ(local.year, utc.tm_year + 1900);
  EXPECT_EQ(local.month, utc.tm_mon + 1);
  EXPECT_EQ(local.day, utc.tm_mday);
  EXPECT_EQ(local.hour, utc.tm_hour);
  EXPECT_GE(local.milliseconds, 0);
  EXPECT_LT(local.milliseconds, 1000);
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
