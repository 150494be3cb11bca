/*
 * Opens three setup tools in turn, each on a fresh fake receiver, while a driver reads the sheet's
 * page titles and cancels it. Afterwards the returned outcome and the receiver's call count are
 * checked.
 */
#include <gtest/gtest.h>

#include "setup/GnssSettingsTool.h"
#include "setup/NmeaOutputTool.h"
#include "setup/SetupTestSupport.h"
#include "setup/TroubleshootTool.h"

namespace setup {
namespace {

using testing::Driver;
using testing::FakeReceiver;

// Each menu tool opens its own sheet on the run's receiver, and the menu stays.
TEST(SetupTools, EachToolRunsItsSheetOnTheReceiver) {
  struct Case {
    toolbase::ToolFactory open;
    std::vector<std::wstring> pages;
    const char* firstQuery;
  };
  const Case cases[] = {
      {&OpenGnssSettingsTool, {L"GNSS"}, "QueryGnssConfig"},
      {&OpenNmeaOutputTool, {L"NMEA Output", L"Messages"}, "QueryPortBaudRate"},
      {&OpenTroubleshootTool, {L"Troubleshoot"}, "QueryDebugRecordingState"},
  };
  testing::OwnSettings settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstQuery);
    FakeReceiver fake(2);
    CorrectionLinkSettings links;
    toolbase::ToolContext context{fake, links};
    // Starts as a value the tools must not return, so the check for Stay proves that the tool's
    // own result arrived.
    toolbase::ToolOutcome outcome = toolbase::ToolOutcome::EndMenu;
    ui::Loop::Get().AdoptThisThread();
    ui::testing::RunWithDriver(
        [&](Driver& d) {
          const ui::WindowState* top = d.WaitForTop(ui::WindowKind::PropertySheet, "the tool's sheet");
          ASSERT_TRUE(top);
          EXPECT_EQ(ui::StateOf<ui::SheetState>(*top)->pages, c.pages);
          d.Cancel();
        },
        [&] { outcome = c.open(context); });
    EXPECT_EQ(outcome, toolbase::ToolOutcome::Stay);
    // Only a lower bound, because a sheet may send its first query more than once while opening.
    EXPECT_GE(fake.Count(c.firstQuery), 1);
  }
}

}  // namespace
}  // namespace setup
