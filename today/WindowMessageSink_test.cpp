/*
 * Opens message boxes through the sink while a driver inspects and closes them. For each icon, one
 * callback calls ShowMessage and the other waits for the box by its text, checks what the snapshot
 * says of it and answers OK.
 */
#include "today/WindowMessageSink.h"

#include <gtest/gtest.h>

#include "ui/testing/Driver.h"

namespace today {
namespace {

using ui::testing::Driver;

TEST(WindowMessageSink, ShowsAModalBoxWithTheCaptionAndIconAndReturnsWhenItIsClosed) {
  const struct {
    MessageIcon icon;
    const char* shown;
  } cases[] = {
      {MessageIcon::Information, "information"},
      {MessageIcon::Warning, "exclamation"},
      {MessageIcon::Error, "stop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // Set only after ShowMessage comes back: false while the box is up shows that the call blocks,
    // and true at the end shows that OK released it.
    bool returned = false;
    ui::testing::RunWithDriver(
        [&](Driver& d) {
          auto s = d.WaitForMessageBox(L"Cannot read the launcher settings.");
          ASSERT_TRUE(s);
          const ui::WindowState* window = s->Find(s->messageBox);
          ASSERT_TRUE(window);
          const auto* box = ui::StateOf<ui::MessageBoxState>(*window);
          ASSERT_TRUE(box);
          EXPECT_EQ(box->caption, L"Error!!");
          EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
          EXPECT_EQ(box->icon, c.shown);
          EXPECT_FALSE(returned);
          d.Answer(IDOK);
        },
        [&] {
          WindowMessageSink sink(nullptr);
          sink.ShowMessage(L"Cannot read the launcher settings.", L"Error!!", c.icon);
          returned = true;
        });
    EXPECT_TRUE(returned);
  }
}

}  // namespace
}  // namespace today
