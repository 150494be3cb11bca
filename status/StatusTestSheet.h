#pragma once
// Helpers of the status page tests: the sheet run on the test's thread with a driver
// script on another (ui/testing/SheetTesting.h), its page's timer ticked, and the
// receiver's calls waited for.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "status/GnssStatusSheet.h"
#include "ui/Loop.h"
#include "ui/Snapshot.h"
#include "ui/testing/Driver.h"
#include "ui/testing/FakeReceiver.h"
#include "ui/testing/SheetTesting.h"

namespace status::testing {

using ui::testing::Driver;
using ui::testing::FakeReceiver;
using ui::testing::FindAny;
using ui::testing::RunSheet;
using ui::testing::VisiblePage;

// Runs the visible page's refresh timer once now, as its one-second tick does, and
// returns once the loop has handled it: the tab event posted after it (choosing the
// page already shown, which changes nothing) is taken only after the tick.
inline void TickVisiblePage(Driver& d) {
  auto before = d.Latest();
  const ui::WindowState* top = before->Top();
  const ui::WindowState* page = VisiblePage(*before);
  ASSERT_NE(page, nullptr);
  const auto* sheet = ui::StateOf<ui::SheetState>(*top);
  ASSERT_NE(sheet, nullptr);
  ui::Loop::Get().PostWindowMessage(HandleFromNumber(page->handle), WM_TIMER, 1, 0);
  d.ChangeTab(sheet->active);
}

// Waits (at most 5 s) until the receiver has seen `count` calls of the operation. Snapshot
// predicates must not read the loop's state themselves, so this polls.
inline bool WaitForCalls(FakeReceiver& fake, const std::string& operation, int count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (fake.Count(operation) < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace status::testing
