#include "links/DifferentialModeTool.h"

#include <gtest/gtest.h>

#include "links/LinksTestSupport.h"

namespace links {
namespace {

using testing::Driver;
using testing::FakeReceiver;

// The menu's settings go into the page and come back only on OK, with the connected
// flags the page learnt and the external-receiver flag as the handheld has it.
TEST(DifferentialModeTool, HandsTheSettingsBackOnlyOnOk) {
  testing::OwnDeviceRoot root;
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    FakeReceiver fake;
    fake.Answer("QueryModemStateAndProtocol", 1, {true, 5});
    fake.Answer("QueryMountPoint", 1, {std::wstring(L"MP1")});
    CorrectionLinkSettings settings;
    settings.ntripAddress = L"caster.example";
    settings.ntripPort = 2101;
    settings.networkProtocol = 0;
    settings.isExternalGps = true;
    settings.connectIp = true;  // never copied in: the receiver says NTRIP is up
    const CorrectionLinkSettings before = settings;
    toolbase::ToolContext context{fake, settings};
    toolbase::ToolOutcome outcome = toolbase::ToolOutcome::EndMenu;
    ui::Loop::Get().AdoptThisThread();
    ui::testing::RunWithDriver(
        [&](Driver& d) {
          ASSERT_TRUE(d.WaitForTop(ui::WindowKind::PropertySheet, "the Differential Mode sheet"));
          ok ? d.Ok() : d.Cancel();
        },
        [&] { outcome = OpenDifferentialModeTool(context); });
    EXPECT_EQ(outcome, toolbase::ToolOutcome::Stay);
    if (!ok) {
      EXPECT_EQ(settings, before);
      continue;
    }
    CorrectionLinkSettings expected = before;
    expected.connectIp = false;
    expected.connectNtrip = true;
    expected.networkProtocol = 1;
    EXPECT_EQ(settings, expected);
  }
}

}  // namespace
}  // namespace links
