#include "app/LinkWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/Event.h"
#include "platform/WaitCut.h"

namespace app {
namespace {

using namespace std::chrono_literals;

// A receiver whose Reopen waits (cancellably) until the test lets it answer.
class ReopenReceiver : public CGnssReceiver {
 public:
  std::atomic<int> readerRunning{1};
  std::atomic<int> reopens{0}, queries{0}, timeToFix{0}, a2d{0};
  std::atomic<bool> reopenWaiting{false}, reopenCancelled{false};
  std::atomic<int> answer{0};
  platform::Event release;

  int Reopen() override {
    ++reopens;
    reopenWaiting = true;
    const bool released = platform::WaitOrCut(release, 60000);
    reopenWaiting = false;
    if (!released) {
      reopenCancelled = true;
      return 0;
    }
    if (answer) readerRunning = 1;
    return answer;
  }
  int IsReaderRunning() override { return readerRunning; }
  int QueryGnssConfig(int* config) override {
    ++queries;
    *config = 0;
    return 1;
  }
  int EnableTimeToFixOutput() override { return ++timeToFix, 1; }
  int EnableA2DOutput() override { return ++a2d, 1; }
  int GetDeviceType() override { return 2; }
  int SetDeviceType(int) override { return 1; }
};

struct Told {
  std::vector<std::string> events;
  LinkWatchHooks Hooks(std::function<void()> whileLostShows = nullptr) {
    return {[this, whileLostShows] {
              events.push_back("lost");
              if (whileLostShows) whileLostShows();
            },
            [this] { events.push_back("close lost"); }, [this] { events.push_back("back"); }};
  }
};

// Ticks (as the timer would, with the clock at nowMs) until the reopen under way has been
// taken in; false when it does not end within a few seconds.
bool TickUntilReopenTaken(LinkWatch& watch, uint64_t nowMs) {
  for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
    watch.Tick(nowMs);
    if (!watch.Reopening()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

bool WaitUntil(const std::atomic<bool>& flag) {
  for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
    if (flag) return true;
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

TEST(LinkWatch, TheReopenRunsBesideTheUserInterfaceAndTheGateRefusesThePagesMeanwhile) {
  ReopenReceiver receiver;
  ReceiverGate gate(receiver);
  Told told;
  LinkWatch watch(gate, false, told.Hooks());
  watch.Tick(0);
  EXPECT_TRUE(told.events.empty());

  receiver.readerRunning = 0;  // the reader ended
  watch.Tick(1000);
  ASSERT_EQ(told.events, std::vector<std::string>{"lost"});
  watch.Tick(1000);  // the first attempt at once, on its own thread: Tick returns
  ASSERT_TRUE(WaitUntil(receiver.reopenWaiting));
  EXPECT_TRUE(watch.Reopening());
  int config = 7;
  EXPECT_EQ(gate.QueryGnssConfig(&config), 0);  // a page's call fails at once ...
  EXPECT_EQ(config, 7);
  EXPECT_EQ(receiver.queries, 0);  // ... and never reaches the receiver
  EXPECT_EQ(gate.IsReaderRunning(), 0);
  EXPECT_EQ(gate.GetDeviceType(), 2);
  watch.Tick(2000);
  EXPECT_EQ(receiver.reopens, 1);

  receiver.answer = 1;
  receiver.release.Set();
  ASSERT_TRUE(TickUntilReopenTaken(watch, 3000));
  EXPECT_FALSE(watch.Lost());
  EXPECT_EQ(told.events, (std::vector<std::string>{"lost", "back"}));
  EXPECT_EQ(receiver.timeToFix, 1);  // as at start-up
  EXPECT_EQ(receiver.a2d, 1);
  EXPECT_EQ(gate.QueryGnssConfig(&config), 1);
  EXPECT_EQ(receiver.queries, 1);
}

TEST(LinkWatch, AFailedReopenIsTriedAgainEveryFewSecondsAndALaterLossIsToldAgain) {
  ReopenReceiver receiver;
  ReceiverGate gate(receiver);
  Told told;
  LinkWatch watch(gate, true, told.Hooks());
  receiver.readerRunning = 0;
  watch.Tick(1000);
  receiver.release.Set();  // answers 0: still gone
  watch.Tick(1000);
  ASSERT_TRUE(TickUntilReopenTaken(watch, 1500));
  EXPECT_TRUE(watch.Lost());
  watch.Tick(4499);
  EXPECT_FALSE(watch.Reopening());  // not before the next turn
  EXPECT_EQ(receiver.reopens, 1);
  receiver.answer = 1;
  receiver.release.Set();
  watch.Tick(4500);
  ASSERT_TRUE(TickUntilReopenTaken(watch, 4600));
  EXPECT_EQ(receiver.reopens, 2);
  EXPECT_FALSE(watch.Lost());
  EXPECT_EQ(receiver.timeToFix, 0);  // an external receiver: start-up did not switch them on
  EXPECT_EQ(receiver.a2d, 0);

  receiver.readerRunning = 0;
  watch.Tick(9000);
  EXPECT_EQ(told.events, (std::vector<std::string>{"lost", "back", "lost"}));
}

TEST(LinkWatch, BackWhileTheLostMessageShowsClosesItThenSaysSo) {
  ReopenReceiver receiver;
  ReceiverGate gate(receiver);
  Told told;
  LinkWatch* self = nullptr;
  // The message's own loop keeps ticking until something closes it.
  LinkWatch watch(gate, false, told.Hooks([&] {
    receiver.answer = 1;
    receiver.release.Set();
    for (int i = 0; i < 1000 && told.events.back() != "close lost"; ++i) {
      self->Tick(100);
      std::this_thread::sleep_for(5ms);
    }
  }));
  self = &watch;
  receiver.readerRunning = 0;
  watch.Tick(100);
  EXPECT_EQ(told.events, (std::vector<std::string>{"lost", "close lost", "back"}));
  EXPECT_FALSE(watch.Lost());
}

TEST(LinkWatch, StopEndsAReopenUnderWayAtOnce) {
  ReopenReceiver receiver;
  ReceiverGate gate(receiver);
  Told told;
  LinkWatch watch(gate, false, told.Hooks());
  receiver.readerRunning = 0;
  watch.Tick(0);
  watch.Tick(0);
  ASSERT_TRUE(WaitUntil(receiver.reopenWaiting));
  auto stopping = std::async(std::launch::async, [&] { watch.Stop(); });
  ASSERT_EQ(stopping.wait_for(5s), std::future_status::ready);  // not the reopen's 60 s
  EXPECT_TRUE(receiver.reopenCancelled);
  watch.Tick(10000);
  EXPECT_EQ(receiver.reopens, 1);  // stopped: no further attempts
  // The cancel belonged to that thread: waits elsewhere keep their limits.
  EXPECT_FALSE(platform::WaitsCutHere());
}

}  // namespace
}  // namespace app
