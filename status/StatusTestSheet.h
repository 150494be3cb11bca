#pragma once
// The status page tests use the shared page-test helpers of ui/testing/SheetTesting.h.
#include "status/GnssStatusSheet.h"
#include "ui/testing/SheetTesting.h"

namespace status::testing {

using ui::testing::Driver;
using ui::testing::FakeReceiver;
using ui::testing::FindAny;
using ui::testing::RunSheet;
using ui::testing::TickVisiblePage;
using ui::testing::VisiblePage;
using ui::testing::WaitForCalls;

}  // namespace status::testing
