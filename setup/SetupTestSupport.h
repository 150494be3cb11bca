#pragma once
// The setup page tests use the shared page-test helpers of ui/testing/SheetTesting.h.
#include "ui/testing/SheetTesting.h"

namespace setup::testing {

using ui::testing::Checked;
using ui::testing::Combo;
using ui::testing::Driver;
using ui::testing::FakeReceiver;
using ui::testing::FindAny;
using ui::testing::OwnSettings;
using ui::testing::PageControl;
using ui::testing::ReceiverCalls;
using ui::testing::RunSheet;
using ui::testing::ShownOf;
using ui::testing::VisiblePage;

}  // namespace setup::testing
