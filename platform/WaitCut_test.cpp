#include "platform/WaitCut.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;

// The whole story of a cut; true when every step held.
bool CutStory() {
  Event never, later;
  auto waiting = std::async(std::launch::async, [&] { return WaitOrCut(never, 60000); });
  std::this_thread::sleep_for(50ms);
  bool ok = waiting.wait_for(0ms) == std::future_status::timeout;  // still waiting before the cut
  CutWaits();
  ok = ok && waiting.wait_for(5s) == std::future_status::ready && !waiting.get() && WaitsCut();
  // After the cut: an unanswered wait of a minute ends after about a second ...
  auto capped = std::async(std::launch::async, [&] { return WaitOrCut(never, 60000); });
  ok = ok && capped.wait_for(5s) == std::future_status::ready && !capped.get();
  // ... an answer still counts, and a sleep is cut short as well.
  auto answered = std::async(std::launch::async, [&] { return WaitOrCut(later, 60000); });
  later.Set();
  ok = ok && answered.wait_for(5s) == std::future_status::ready && answered.get();
  auto sleeping = std::async(std::launch::async, [] { SleepOrCut(60000); });
  return ok && sleeping.wait_for(5s) == std::future_status::ready;
}

// A cut lasts for the rest of the process: it happens in a child of its own.
TEST(WaitCutDeathTest, ACutEndsTheWaitUnderWayAndLaterWaitsLastASecondAtMost) {
  EXPECT_EXIT(std::exit(CutStory() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(WaitCut, ACancelEndsTheWaitsOfItsOwnThreadOnly) {
  WaitCancel cancel;
  Event never;
  std::atomic<bool> started{false};
  auto job = std::async(std::launch::async, [&] {
    const WaitCancelScope scope(cancel);
    started = true;
    const bool first = WaitOrCut(never, 60000);
    const bool stop = WaitsCutHere();
    const bool later = WaitOrCut(never, 60000);  // later waits of that thread end at once too
    return !first && stop && !later;
  });
  while (!started) std::this_thread::yield();
  Event other;
  EXPECT_FALSE(WaitOrCut(other, 50));  // another thread's wait is not touched ...
  cancel.Cancel();
  ASSERT_EQ(job.wait_for(5s), std::future_status::ready);
  EXPECT_TRUE(job.get());
  EXPECT_FALSE(WaitsCutHere());  // ... nor is it told to stop
  EXPECT_GT(WaitBudget(60000).RemainingMs(), 50000u);
}

TEST(WaitCut, WithoutACutWaitsKeepTheirLimits) {
  Event event;
  EXPECT_FALSE(WaitsCut());
  const WaitBudget budget(kWaitInfinite);
  EXPECT_EQ(budget.RemainingMs(), kWaitInfinite);
  EXPECT_GT(WaitBudget(60000).RemainingMs(), 50000u);
  EXPECT_FALSE(WaitOrCut(event, 30));
  event.Set();
  EXPECT_TRUE(WaitOrCut(event, 60000));
}

}  // namespace
}  // namespace platform
