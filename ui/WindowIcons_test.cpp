// Window icons: LoadIcon names icon resources, WM_SETICON keeps a big and a small one on
// the window, and a dialog's icons reach the snapshot JSON front-ends read.
#include <gtest/gtest.h>

#include "resources/ResourceIds.h"
#include "ui/AfxWin.h"
#include "ui/Loop.h"

namespace {

TEST(WindowIcons, LoadIconNamesOnlyIconResourcesThatExist) {
  EXPECT_EQ(ui::IconResourceId(LoadIcon(nullptr, 128)), 128);
  EXPECT_EQ(ui::IconResourceId(LoadIcon(nullptr, 184)), 184);
  EXPECT_EQ(LoadIcon(nullptr, 172), nullptr);  // a bitmap, not an icon
  EXPECT_EQ(LoadIcon(nullptr, 0), nullptr);
  EXPECT_EQ(LoadIcon(nullptr, -128), nullptr);
  EXPECT_EQ(ui::IconResourceId(nullptr), 0);
}

TEST(WindowIcons, ADialogsIconsReachTheSnapshot) {
  struct Case {
    int small, big;
    int shown, shownBig;  // the caption's icon and the big icon of the dialog's state
  } cases[] = {
      {0, 0, 0, 0},
      {128, 0, 128, 0},
      {0, 184, 184, 184},  // without a small icon the caption shows the big one
      {128, 184, 128, 184},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "small " << c.small << ", big " << c.big);
    CDialog dialog(IDD_MAIN_MENU);
    ASSERT_TRUE(dialog.Create(IDD_MAIN_MENU));
    const HICON small = c.small ? LoadIcon(nullptr, c.small) : nullptr;
    const HICON big = c.big ? LoadIcon(nullptr, c.big) : nullptr;
    EXPECT_EQ(dialog.SetIcon(small, FALSE), nullptr);  // nothing to replace yet
    EXPECT_EQ(dialog.SetIcon(big, TRUE), nullptr);
    EXPECT_EQ(dialog.GetIcon(FALSE), small);
    EXPECT_EQ(dialog.GetIcon(TRUE), big);

    ui::Loop::Get().RunPending();  // publishes what the calls changed
    const ui::WindowState* shown = ui::Loop::Get().Latest()->Find(NumberFromHandle(dialog.m_hWnd));
    ASSERT_NE(shown, nullptr);
    const auto* state = StateOf<ui::DialogState>(*shown);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->icon, c.shown);
    EXPECT_EQ(state->bigIcon, c.shownBig);

    if (c.small) {  // a second icon replaces the first, and says which it replaced
      EXPECT_EQ(dialog.SetIcon(LoadIcon(nullptr, 102), FALSE), small);
      ui::Loop::Get().RunPending();
      EXPECT_EQ(
          StateOf<ui::DialogState>(*ui::Loop::Get().Latest()->Find(NumberFromHandle(dialog.m_hWnd)))->icon,
          102);
    }
    dialog.DestroyWindow();
    ui::Loop::Get().RunPending();
  }
}

}  // namespace
