/*
 * Checks from a second thread that the pause shows in the loop's snapshots while it blocks the
 * first, and that the note is gone afterwards.
 */
#include "links/NotedWait.h"

#include <gtest/gtest.h>

#include <future>

#include "ui/Loop.h"

namespace links {
namespace {

TEST(NotedWait, ThePauseIsSeenAsABusyWaitForItsLengthAndClearedAfter) {
  ui::Loop& loop = ui::Loop::Get();
  loop.AdoptThisThread();
  loop.SetWaitNote(L"", 0);
  const uint64_t before = loop.Latest() ? loop.Latest()->revision : 0;
  // WaitShowingNote blocks this thread, so another one has to watch; five seconds bound the watch
  // if the note does not appear.
  auto seen = std::async(std::launch::async, [&] {
    return loop.WaitFor([](const ui::Snapshot& s) { return s.busy.waitingFor == L"RadioDetection"; },
                        std::chrono::seconds(5));
  });
  WaitShowingNote(L"RadioDetection", 400);
  auto during = seen.get();
  ASSERT_TRUE(during);
  // A higher revision shows that the snapshot was published after the note had been reset.
  EXPECT_GT(during->revision, before);
  EXPECT_TRUE(during->busy.on);
  EXPECT_EQ(during->busy.waitLimitMs, 400u);
  auto after = loop.Latest();
  EXPECT_EQ(after->busy.waitingFor, L"");
  EXPECT_FALSE(after->busy.on);
  // The pause lasted: the clock moved on by at least its length.
  EXPECT_GE(loop.NowMs() - during->busy.waitStartMs, 400u);
}

}  // namespace
}  // namespace links
