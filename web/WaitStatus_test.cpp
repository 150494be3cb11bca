#include "web/WaitStatus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/Event.h"
#include "platform/WaitCut.h"
#include "ui/Loop.h"
#include "web/ReceiverWaitBridge.h"

namespace web {
namespace {

TEST(WaitStatus, TheReceiverObserverBeginsAndEndsAWaitAndEachChangeIsAnnounced) {
  WaitStatus status;
  int announced = 0;
  status.SetListener([&] { ++announced; });
  ReceiverWaitBridge bridge(status);
  receiver::WaitObserver& observer = bridge;
  EXPECT_FALSE(status.Current().active);
  uint64_t version = status.Version();

  observer.OnWaitStarted("LoadSourceTable", 120000);
  WaitStatus::View view = status.Current();
  EXPECT_TRUE(view.active);
  EXPECT_EQ(view.operation, "LoadSourceTable");
  EXPECT_EQ(view.limitMs, 120000u);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // The bound lies below the 30 ms slept, leaving room for rounding; there is no upper bound,
  // since a loaded machine may sleep longer.
  EXPECT_GE(status.Current().waitedMs, 25u);
  EXPECT_GT(status.Version(), version);
  EXPECT_EQ(announced, 1);

  version = status.Version();
  observer.OnWaitEnded("LoadSourceTable", false);
  EXPECT_FALSE(status.Current().active);
  EXPECT_EQ(status.Current().operation, "");
  EXPECT_GT(status.Version(), version);
  EXPECT_EQ(announced, 2);

  version = status.Version();
  status.End();  // nothing to end: no news
  EXPECT_EQ(status.Version(), version);
  EXPECT_EQ(announced, 2);

  status.SetListener(nullptr);
  // The wait still begins, but with the listener removed the count stays at 2.
  status.Begin("QueryGnssConfig", 10000);
  EXPECT_EQ(announced, 2);
}

TEST(WaitStatus, AWaitOnTheUserInterfaceThreadMakesTheSnapshotsBusyUntilItEnds) {
  ui::Loop& loop = ui::Loop::Get();
  ASSERT_TRUE(loop.IsUiThread());  // this test's thread runs the loop
  WaitStatus status;
  ReceiverWaitBridge bridge(status);
  bridge.OnWaitStarted("SetNtripConfig", 60000);
  auto during = loop.Latest();
  EXPECT_TRUE(during->busy.on);
  EXPECT_EQ(during->busy.waitingFor, L"SetNtripConfig");
  EXPECT_EQ(during->busy.waitLimitMs, 60000u);
  bridge.OnWaitEnded("SetNtripConfig", true);
  auto after = loop.Latest();
  EXPECT_FALSE(after->busy.on);
  EXPECT_EQ(after->busy.waitingFor, L"");
  EXPECT_FALSE(status.Current().active);

  // From another thread (a background job) the wait blocks nothing: it is only the
  // status's background wait, and the loop is left alone.
  std::thread([&] { bridge.OnWaitStarted("RateSearch 57600", 5000); }).join();
  EXPECT_FALSE(status.Current().active);
  EXPECT_TRUE(status.Current().background.active);
  EXPECT_EQ(status.Current().background.operation, "RateSearch 57600");
  EXPECT_FALSE(loop.Latest()->busy.on);
  bridge.OnWaitStarted("QueryVersion", 10000);  // a wait of the user interface meanwhile
  EXPECT_TRUE(status.Current().active);
  bridge.OnWaitEnded("QueryVersion", false);
  EXPECT_TRUE(status.Current().background.active);  // not ended by the other's end
  std::thread([&] { bridge.OnWaitEnded("RateSearch 57600", false); }).join();
  EXPECT_FALSE(status.Current().background.active);
}

TEST(WaitStatus, TheUserCancelsALongWaitOfTheUserInterfaceAndTheRestOfItsAction) {
  ui::Loop& loop = ui::Loop::Get();
  ASSERT_TRUE(loop.IsUiThread());
  WaitStatus status;
  ReceiverWaitBridge bridge(status);
  EXPECT_FALSE(status.Cancel()) << "nothing waits";
  bridge.OnWaitStarted("QueryGnssConfig", 10000);
  EXPECT_FALSE(status.Cancel()) << "a wait of 10 s is not offered a way out";
  bridge.OnWaitEnded("QueryGnssConfig", true);

  // The caster never answers: the user gives up the connection's 120 s wait.
  bridge.OnWaitStarted("ConnectMountPoint caster.example.org:2101", 120000);
  std::atomic<bool> cancelled{false};
  std::thread user([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cancelled = status.Cancel();
  });
  platform::Event never;
  EXPECT_FALSE(platform::WaitOrCut(never, 120000));  // ends soon after the cancel
  user.join();
  EXPECT_TRUE(cancelled);
  bridge.OnWaitEnded("ConnectMountPoint caster.example.org:2101", false);
  // The operation's next wait, in the same action, ends at once too.
  bridge.OnWaitStarted("ConnectMountPoint caster.example.org:2101", 120000);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(platform::WaitOrCut(never, 60000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  bridge.OnWaitEnded("ConnectMountPoint caster.example.org:2101", false);
  // Other threads' waits were never touched.
  EXPECT_FALSE(std::async(std::launch::async, [] { return platform::WaitsCutHere(); }).get());
}

}  // namespace
}  // namespace web
