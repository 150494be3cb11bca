/*
 * Opens the tool on a fake receiver, walks through its tabs, and judges from the logged calls that
 * it only reads.
 */
#include "status/GnssStatusTool.h"

#include <gtest/gtest.h>

#include "status/StatusTestSheet.h"

namespace status {
namespace {

using testing::Driver;
using testing::FakeReceiver;

TEST(GnssStatusTool, RunsTheSheetOnTheReceiverAndStaysInTheMenu) {
  FakeReceiver fake(2);
  CorrectionLinkSettings settings;
  toolbase::ToolContext context{fake, settings};
  // Starts as the other outcome, so the check for Stay proves that the tool's result arrived.
  toolbase::ToolOutcome outcome = toolbase::ToolOutcome::EndMenu;
  ui::Loop::Get().AdoptThisThread();
  ui::testing::RunWithDriver(
      [&](Driver& d) {
        d.WaitForTop(ui::WindowKind::PropertySheet, "the status sheet");
        // Visiting both tabs brings their pages' calls into the log checked below.
        d.ChangeTab(1);
        d.ChangeTab(2);
        d.Cancel();
      },
      [&] { outcome = OpenGnssStatusTool(context); });
  EXPECT_EQ(outcome, toolbase::ToolOutcome::Stay);
  EXPECT_GE(fake.Count("GetPosition"), 1);
  // A result of 0 from rfind at position 0 means that the name begins with "Get".
  for (const std::string& call : fake.Calls())  // reads only: records, and whether the reader runs
    EXPECT_TRUE(call.rfind("Get", 0) == 0 || call == "IsReaderRunning()") << call;
  EXPECT_EQ(settings, CorrectionLinkSettings{});
}

}  // namespace
}  // namespace status
