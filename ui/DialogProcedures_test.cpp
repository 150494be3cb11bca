// Dialogs run by dialog procedures (the Today item's style) on the same window tree:
// modal and modeless dialogs from templates, the control calls and notifications they
// use, timers, and pen input with capture and tap-and-hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/ResourceIds.h"
#include "ui/CommonControls.h"
#include "ui/Loop.h"
#include "ui/testing/Driver.h"

namespace {

using ui::testing::Driver;
using ui::testing::RunWithDriver;

// What the dialog procedures saw, for the driver and the test to read. A dialog procedure is a
// plain function with nowhere to keep state of its own, hence the global. Each test that uses it
// starts by resetting it.
struct Seen {
  LPARAM initParam = 0;
  std::wstring name;
  std::vector<std::string> events;
  int ticks = 0;
  // Set by the driver while the dialog is up, and read when the tab control asks whether it may
  // change.
  bool refuseTabChange = false;
} seen;

// Returns TRUE for a message it has dealt with and FALSE to leave it to the default dialog
// handling.
INT_PTR CALLBACK_ItemEdit(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      seen.initParam = lParam;
      SetDlgItemText(dialog, 1003, L"Notes");
      // The label is given the address of this font and uses it after the handler has returned, so
      // it must outlive the call. The check creates it only once.
      static CFont bold;
      if (!bold.IsValid())
        bold.CreateFont(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, L"Arial");
      SendDlgItemMessage(dialog, IDC_TODAY_EDIT_NAME_LABEL, WM_SETFONT, WPARAM(&bold), TRUE);
      SetTimer(dialog, 1, 5, nullptr);
      return TRUE;
    case WM_TIMER:
      // The third tick stops the timer, and the line below then writes that 3 into control 1005,
      // where the driver waits for it.
      if (wParam == 1 && ++seen.ticks == 3) KillTimer(dialog, 1);
      SetDlgItemInt(dialog, 1005, UINT(seen.ticks), FALSE);
      return TRUE;
    case WM_COMMAND:
      seen.events.push_back("command " + std::to_string(LOWORD(wParam)) + " " +
                            std::to_string(HIWORD(wParam)));
      // The edit box reports gaining and losing the focus by WM_COMMAND, and the input panel goes
      // up and down with it.
      if (HIWORD(wParam) == EN_SETFOCUS) SHSipPreference(dialog, SIP_UP);
      if (HIWORD(wParam) == EN_KILLFOCUS) SHSipPreference(dialog, SIP_DOWN);
      if (LOWORD(wParam) == IDOK) {
        wchar_t name[64];
        GetDlgItemText(dialog, 1003, name, 64);
        // Read here because the controls are destroyed before DialogBoxParam returns.
        seen.name = name;
        EndDialog(dialog, 1);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

TEST(DialogProcedures, AModalDialogFromATemplateWithItsProcedure) {
  seen = {};
  INT_PTR result = -1;
  // DialogBoxParam blocks until the dialog ends, so the actions on it come from the first function
  // while the second one is waiting.
  RunWithDriver(
      [](Driver& d) {
        const ui::WindowState* top = d.WaitForTop(ui::WindowKind::Dialog, "the dialog");
        ASSERT_TRUE(top);
        EXPECT_EQ(top->text, L"File");
        EXPECT_TRUE(ui::StateOf<ui::DialogState>(*top)->fullScreen);
        EXPECT_EQ(d.Control(1003).text, L"Notes");
        d.TypeText(1003, L"Calculator");
        EXPECT_TRUE(d.Latest()->inputPanel);  // the box raised the input panel as it took the focus
        ASSERT_TRUE(d.Control(IDC_TODAY_EDIT_NAME_LABEL).font);
        EXPECT_EQ(d.Control(IDC_TODAY_EDIT_NAME_LABEL).font->weight, FW_BOLD);
        EXPECT_EQ(d.Control(IDC_TODAY_EDIT_NAME_LABEL).font->face, L"Arial");
        // Clicking another control takes the focus from the name box, which is what lowers the
        // panel. It also leaves "command 1099 0" for the check at the end.
        d.Click(1099);
        EXPECT_FALSE(d.Latest()->inputPanel);  // and lowered it as it lost it
        // The ticks come in their own time, so the driver waits for the third one to show before
        // it presses OK. Closing earlier would leave the count short.
        d.WaitFor(
            [](const ui::Snapshot& s) {
              const ui::WindowState* line = s.FindById(1005);
              return line && line->text == L"3";
            },
            "three timer ticks");
        d.Ok();
      },
      [&] { result = DialogBoxParam(nullptr, IDD_TODAY_ITEM_EDIT, nullptr, CALLBACK_ItemEdit, 1234); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(seen.initParam, 1234);
  EXPECT_EQ(seen.name, L"Calculator");
  EXPECT_EQ(seen.ticks, 3);  // the timer stopped when it was killed
  EXPECT_NE(std::find(seen.events.begin(), seen.events.end(), "command 1003 " + std::to_string(EN_CHANGE)),
            seen.events.end());
  EXPECT_NE(std::find(seen.events.begin(), seen.events.end(), "command 1099 0"), seen.events.end());
  // Fails before any window is made, so ItemEdit is not called.
  EXPECT_EQ(DialogBoxParam(nullptr, 4242, nullptr, CALLBACK_ItemEdit, 0), -1);  // no such template
}

// Fills a tab control and a list when the dialog opens, then answers the two questions of a tab
// change: whether it may happen, and what to do once it has.
INT_PTR ProgramList(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      HWND tabs = GetDlgItem(dialog, 1049);
      for (const wchar_t* name : {L"Main", L"Tools"}) {
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(name);
        TabCtrl_InsertItem(tabs, TabCtrl_GetItemCount(tabs), &item);
      }
      HWND list = GetDlgItem(dialog, 1000);
      for (int i = 0; i < 5; ++i) {
        static const wchar_t* const kTitles[] = {L"Name", L"File path", L"Command line", L"Icon path",
                                                 L"Icon handle"};
        LVCOLUMN col;
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.cx = i < 2 ? 150 : 100;
        col.pszText = const_cast<LPWSTR>(kTitles[i]);
        // The columns come before the row, and the row before the text of its second column, since
        // each needs the one before it.
        ListView_InsertColumn(list, i, &col);
      }
      LVITEM item;
      item.mask = LVIF_TEXT;
      item.pszText = const_cast<LPWSTR>(L"Calculator");
      ListView_InsertItem(list, &item);
      ListView_SetItemText(list, 0, 1, L"\\Windows\\calc.exe");
      return TRUE;
    }
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      if (nm->idFrom == 1049 && nm->code == TCN_SELCHANGING) {
        // The return value of a dialog procedure only says that the message was handled, so the
        // real answer goes through DWL_MSGRESULT. TRUE there keeps the tab control on its present
        // tab.
        SetWindowLong(dialog, DWL_MSGRESULT, seen.refuseTabChange ? TRUE : FALSE);
        return TRUE;
      }
      // Sent after the change, so TabCtrl_GetCurSel already gives the new tab.
      if (nm->idFrom == 1049 && nm->code == TCN_SELCHANGE) {
        HWND list = GetDlgItem(dialog, 1000);
        ListView_DeleteAllItems(list);
        seen.events.push_back("tab " + std::to_string(TabCtrl_GetCurSel(nm->hwndFrom)));
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

// The modeless form ends by destroying itself, from inside its own procedure.
INT_PTR ModelessList(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    seen.events.push_back("closing");
    DestroyWindow(dialog);
    // The dialog is gone by now, so nothing after DestroyWindow may use it. Other messages go on
    // to ProgramList.
    return TRUE;
  }
  return ProgramList(dialog, message, wParam, lParam);
}

TEST(DialogProcedures, ListAndTabCallsAndARefusedTabChange) {
  seen = {};
  RunWithDriver(
      [](Driver& d) {
        d.WaitForTop(ui::WindowKind::Dialog, "the options dialog");
        // Kept in a variable because the list pointer below leads into it and would dangle if
        // taken from a temporary.
        ui::WindowState listWindow = d.Control(1000);
        const auto* list = ui::StateOf<ui::ListViewState>(listWindow);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->columns.size(), 5u);
        EXPECT_EQ(list->columns[1].title, L"File path");
        EXPECT_EQ(list->items[0].texts[1], L"\\Windows\\calc.exe");
        // The same change is tried twice. Refused, it leaves tab 0 selected; allowed, it selects
        // tab 1 and empties the list.
        seen.refuseTabChange = true;
        d.ChangeTab(1049, 1);
        EXPECT_EQ(ui::StateOf<ui::TabState>(d.Control(1049))->selected, 0);
        seen.refuseTabChange = false;
        d.ChangeTab(1049, 1);
        EXPECT_EQ(ui::StateOf<ui::TabState>(d.Control(1049))->selected, 1);
        EXPECT_TRUE(ui::StateOf<ui::ListViewState>(d.Control(1000))->items.empty());
        d.Cancel();
      },
      [] {
        HWND dialog = CreateDialogParam(nullptr, IDD_TODAY_PROGRAM_LIST, nullptr, ModelessList, 0);
        ASSERT_TRUE(dialog);
        // CreateDialogParam returns at once for a modeless dialog, so the test runs the loop
        // itself until the window no longer exists.
        ui::Loop::Get().RunModal([dialog] { return !IsWindow(dialog); });
      });
  // A single "tab" line shows that the refused change sent no TCN_SELCHANGE.
  EXPECT_EQ(seen.events, (std::vector<std::string>{"tab 1", "closing"}));
}

// The Today item: a window of a registered class that paints itself and follows the pen.
struct Pen {
  std::vector<std::string> events;
  // Once set, it keeps a second hold from creating another bubble.
  HWND bubble = nullptr;
} pen;

// Records pen messages with their client coordinates and paints a red square in the corner.
LRESULT ItemProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      SHRGINFO gesture;
      gesture.hwndClient = window;
      // Tells a tap from a hold before the event is recorded, so that the line can end in "hold".
      bool hold = SHRecognizeGesture(&gesture) == GN_CONTEXTMENU;
      pen.events.push_back("down " + std::to_string(GET_X_LPARAM(lParam)) + "," +
                           std::to_string(GET_Y_LPARAM(lParam)) + (hold ? " hold" : ""));
      if (hold && !pen.bubble) {
        pen.bubble = CreateDialogParam(
            nullptr, IDD_TODAY_NAME_BUBBLE, window,
            [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
        // Shows the bubble above the rest without activating it, so the window under the pen keeps
        // the input.
        SetWindowPos(pen.bubble, HWND_TOPMOST, 10, 10, 50, 20, SWP_NOACTIVATE | SWP_SHOWWINDOW);
      }
      // From here until ReleaseCapture the pen's messages come to this window even when the pen is
      // outside it.
      SetCapture(window);
      return 0;
    }
    case WM_LBUTTONUP:
      pen.events.push_back("up " + std::to_string(GET_X_LPARAM(lParam)) + "," +
                           std::to_string(GET_Y_LPARAM(lParam)));
      ReleaseCapture();
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      dc->FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
      EndPaint(window, &ps);
      return 0;
    }
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

TEST(DialogProcedures, PenInputWithCaptureAndTapAndHold) {
  pen = {};
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ItemProc;
  wc.lpszClassName = L"cTestItemClass";
  // The class keeps the address of this brush and outlives the test, so the brush is static.
  static CBrush white(RGB(255, 255, 255));
  wc.hbrBackground = &white;
  RegisterClass(&wc);
  HWND screen = CreateWindowEx(0, L"cTestItemClass", L"Today", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                               nullptr, nullptr, nullptr);
  // Both windows are of the same class and write to the same list, so the coordinates in a line
  // show which of them got the message. The item covers y 40 to 100 of the screen.
  HWND item = CreateWindowEx(0, L"cTestItemClass", L"Ombrel", WS_CHILD | WS_VISIBLE, 0, 40, 240, 60, screen,
                             reinterpret_cast<HMENU>(intptr_t(7)), nullptr, nullptr);
  ASSERT_TRUE(item);
  RunWithDriver(
      [&](Driver& d) {
        auto s = d.WaitFor(
            [&](const ui::Snapshot& x) {
              const ui::WindowState* w = x.Find(NumberFromHandle(item));
              return w && w->surface && w->surface->revision > 0;
            },
            "the item painted");
        ASSERT_TRUE(s);
        const ui::WindowState* w = s->Find(NumberFromHandle(item));
        EXPECT_EQ(w->kind, ui::WindowKind::Custom);
        EXPECT_EQ(w->className, "cTestItemClass");
        // Point 5,5 lies in the square of 10 by 10 that ItemProc fills, point 50,5 outside it.
        EXPECT_EQ(w->surface->pixels->At(5, 5), gfx::Rgb(255, 0, 0));
        EXPECT_EQ(w->surface->pixels->At(50, 5), gfx::Rgb(255, 255, 255));  // the class background
        d.PenDown(7, 12, 20, true);
        // The name bubble pops up over everything without taking the input away from the item.
        d.WaitFor([](const ui::Snapshot& x) { return x.stack.size() == 2 && x.stack[1].visible; },
                  "the bubble");
        EXPECT_TRUE(d.Latest()->stack[1].noActivate);
        EXPECT_EQ(d.Latest()->Top()->handle, NumberFromHandle(screen));
        // Released over the screen outside the item: the captured item gets it, in its coordinates.
        ui::Event up;
        up.type = ui::EventType::PenUp;
        up.window = NumberFromHandle(screen);
        // 150 is below the item's lower edge at 100. Counted from its top at 40 it is 110, so the
        // item must record "up 30,110".
        up.x = 30, up.y = 150;
        d.Post(up);
        // A plain tap afterwards shows that the capture was released and that a short press is no
        // hold.
        d.PenDown(7, 3, 4);
        d.PenUp(7, 3, 4);
        // Ends RunUntilQuit in the second function, which would otherwise go on for ever.
        ui::Loop::Get().PostQuit(0);
      },
      [] { ui::Loop::Get().RunUntilQuit(); });
  EXPECT_EQ(pen.events, (std::vector<std::string>{"down 12,20 hold", "up 30,110", "down 3,4", "up 3,4"}));
  DestroyWindow(screen);
}

}  // namespace
