/*
 * Drives a LinkWatch by hand, passing made-up times to Tick and scripting a fake receiver, so
 * neither a timer nor a real wait is involved. One test follows a loss through failed reopens to
 * recovery and a second loss; the other lets the lost-link hook tick again from inside itself.
 */
#include "app/LinkWatch.h"

#include <gtest/gtest.h>

#include "ui/testing/FakeReceiver.h"

namespace app {
namespace {

using ui::testing::FakeReceiver;

TEST(LinkWatch, ALostLinkIsToldOnceAndReopenedEveryFewSecondsUntilItAnswers) {
  FakeReceiver fake(2);
  int told = 0;
  LinkWatch watch(fake, false, [&] { ++told; });
  fake.AnswerAlways("IsReaderRunning", 1);
  watch.Tick(0);
  watch.Tick(1000);
  EXPECT_EQ(told, 0);
  EXPECT_EQ(fake.Count("Reopen"), 0);

  fake.AnswerAlways("IsReaderRunning", 0);  // the reader ended
  watch.Tick(2000);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(watch.Lost());
  fake.Fail("Reopen");
  watch.Tick(2000);  // the first attempt at once
  EXPECT_EQ(fake.Count("Reopen"), 1);
  watch.Tick(3000);
  // The attempt at 2000 put the next one at 2000 + 3000 = 5000, so 4999 is one millisecond too
  // early.
  watch.Tick(4999);
  EXPECT_EQ(fake.Count("Reopen"), 1);  // then every few seconds
  watch.Tick(5000);
  EXPECT_EQ(fake.Count("Reopen"), 2);
  EXPECT_EQ(told, 1);

  fake.Answer("Reopen", 1);
  fake.AnswerAlways("IsReaderRunning", 1);
  fake.AnswerAlways("EnableTimeToFixOutput", 1);
  fake.AnswerAlways("EnableA2DOutput", 1);
  watch.Tick(8000);
  EXPECT_FALSE(watch.Lost());
  EXPECT_EQ(fake.Count("Reopen"), 3);
  EXPECT_EQ(fake.Count("EnableTimeToFixOutput"), 1);
  EXPECT_EQ(fake.Count("EnableA2DOutput"), 1);
  watch.Tick(9000);
  EXPECT_EQ(fake.Count("Reopen"), 3);

  fake.AnswerAlways("IsReaderRunning", 0);  // lost a second time: told again
  watch.Tick(10000);
  EXPECT_EQ(told, 2);
}

TEST(LinkWatch, AnExternalReceiverGetsNoStartUpOutputsAndTicksWhileTellingTryToReopen) {
  FakeReceiver fake(2);
  LinkWatch* self = nullptr;
  LinkWatch watch(fake, true, [&] { self->Tick(100); });  // as a nested loop would
  self = &watch;
  fake.AnswerAlways("IsReaderRunning", 0);
  fake.Answer("Reopen", 1);
  // The outer Tick marks the link lost and sets the next attempt to 100 before it calls the hook,
  // so the inner Tick(100) reopens at once.
  watch.Tick(100);
  EXPECT_EQ(fake.Count("Reopen"), 1);
  EXPECT_FALSE(watch.Lost());
  EXPECT_EQ(fake.Count("EnableTimeToFixOutput"), 0);
  EXPECT_EQ(fake.Count("EnableA2DOutput"), 0);
}

}  // namespace
}  // namespace app
