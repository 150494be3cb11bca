/*
 * Runs the about box modally against a fake receiver and checks what a user would see. In each
 * test one function drives the dialog through the Driver while the other blocks in DoModal until
 * the driver presses OK. Lines turns the window snapshot into a list that the tests compare, once
 * with a receiver that answers and once with one that fails the query.
 */
#include <gtest/gtest.h>

#include "app/AboutDialog.h"
#include "app/ShellTestUi.h"
#include "resources/ResourceIds.h"
#include "ui/Loop.h"
#include "ui/testing/Driver.h"
#include "ui/testing/FakeReceiver.h"

namespace {

using ui::testing::Driver;
using ui::testing::FakeReceiver;

struct Line {
  int id;
  bool visible;
  std::wstring text;
};

// Gives one entry for each id in the order listed here, which the expected values below must
// follow. A control that is not found becomes an invisible line with the text <missing>, so it
// fails a comparison instead of being dereferenced.
std::vector<Line> Lines(Driver& d) {
  std::vector<Line> lines;
  for (int id : {IDC_ABOUT_NAME, IDC_ABOUT_VERSION, IDC_ABOUT_SERVICE_LABEL, IDC_ABOUT_SERVICE_VERSION,
                 IDC_ABOUT_GNSS_FIRMWARE, IDC_ABOUT_SYSTEM_FIRMWARE}) {
    // Held in a variable because control points into it.
    const auto snapshot = d.Latest();
    const ui::WindowState* control = snapshot->FindById(id);
    lines.push_back({id, control && control->visible, control ? control->text : L"<missing>"});
  }
  return lines;
}

TEST(About, ShowsTheVersionsWhenTheReceiverAnswers) {
  FakeReceiver receiver;
  // The texts go out in the order of QueryVersion's arguments: GNSS firmware, system firmware,
  // then the receiver version, which the dialog shows as the service version.
  receiver.Answer("QueryVersion", 1, {std::wstring(L"G1.2.3"), std::wstring(L"S4.5"), std::wstring(L"R6.7")});
  bool busyDuringQuery = false;
  // Samples the busy state from inside the call, the one moment that shows whether the wait cursor
  // is already on.
  receiver.OnCall("QueryVersion", [&] { busyDuringQuery = ui::Loop::Get().Busy(); });
  CAboutOmbrel about(&receiver);
  INT_PTR result = 0;
  app::testing::RunOnUiThread(
      [&](Driver& d) {
        const ui::WindowState* top = d.WaitForTop(ui::WindowKind::Dialog, "About");
        ASSERT_TRUE(top);
        EXPECT_EQ(top->text, L"About GNSS Ombrel");
        const std::string built = OMBREL_VERSION;
        const std::wstring version = L"Version: " + std::wstring(built.begin(), built.end());
        const auto lines = Lines(d);
        const std::vector<std::pair<bool, std::wstring>> expected = {
            {true, L"GNSS Ombrel"},           {true, version},
            {true, L"GNSS Service"},          {true, L"Version: R6.7"},
            {true, L"GNSS Firmware: G1.2.3"}, {true, L"System Firmware: S4.5"}};
        // Must stop the check on a mismatch, as the loop indexes both lists.
        ASSERT_EQ(lines.size(), expected.size());
        for (size_t i = 0; i < lines.size(); ++i) {
          EXPECT_EQ(lines[i].visible, expected[i].first) << lines[i].id;
          EXPECT_EQ(lines[i].text, expected[i].second) << lines[i].id;
        }
        EXPECT_EQ(std::get<ui::StaticState>(d.Control(IDC_ABOUT_ICON).state).image, 184);
        d.Ok();
      },
      [&] { result = about.DoModal(); });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(receiver.Calls(), std::vector<std::string>{"QueryVersion()"});
  EXPECT_TRUE(busyDuringQuery);
}

TEST(About, HidesTheReceiverLinesWhenQueryVersionFails) {
  FakeReceiver receiver(1);  // the basic GPS receiver fails it always
  CAboutOmbrel about(&receiver);
  app::testing::RunOnUiThread(
      [&](Driver& d) {
        d.WaitForTop(ui::WindowKind::Dialog, "About");
        for (const Line& line : Lines(d)) {
          // Only the name and the program's own version do not depend on the receiver.
          const bool shown = line.id == IDC_ABOUT_NAME || line.id == IDC_ABOUT_VERSION;
          EXPECT_EQ(line.visible, shown) << line.id;
        }
        EXPECT_TRUE(d.Control(IDC_ABOUT_VERSION).text.starts_with(L"Version: "));
        d.Ok();
      },
      [&] { about.DoModal(); });
}

}  // namespace
