#include "web/WaitStatus.h"

#include <gtest/gtest.h>

#include <thread>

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

}  // namespace
}  // namespace web
