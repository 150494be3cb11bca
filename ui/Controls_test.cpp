// The built-in controls: their state under their messages, and what a tap, a typed text
// or a key does to them and tells their parent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/CommonControls.h"
#include "ui/Loop.h"
#include "ui/Window.h"

namespace {

// ParentProc appends here, and the tests compare the whole list, so a missing, extra or misplaced
// message fails them. A test clears it just before the step it checks.
std::vector<std::string> notes;  // what the parent heard, in order

LRESULT ParentProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      notes.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
      return 0;
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      std::string note = "notify " + std::to_string(nm->idFrom) + " " + std::to_string(int(nm->code));
      if (nm->code == LVN_ITEMCHANGED) {
        auto* lv = reinterpret_cast<NMLISTVIEW*>(lParam);
        note += " row " + std::to_string(lv->iItem) + " " + std::to_string(lv->uOldState) + "->" +
                std::to_string(lv->uNewState);
      }
      if (nm->code == LVN_COLUMNCLICK)
        note += " column " + std::to_string(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem);
      if (nm->code == LVN_GETDISPINFO) {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
        static std::wstring text;
        text = L"row" + std::to_wstring(info->item.iItem);
        info->item.pszText = text.data();
        return 0;  // texts asked again each time
      }
      if (nm->code == LVN_ITEMACTIVATE || nm->code == NM_DBLCLK)
        note += " item " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem);
      if (nm->code == UDN_DELTAPOS)
        note += " delta " + std::to_string(reinterpret_cast<NMUPDOWN*>(lParam)->iDelta);
      notes.push_back(note);
      return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      notes.push_back(std::string(message == WM_HSCROLL ? "hscroll " : "vscroll ") +
                      std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
      return 0;
    default:
      return DefWindowProc(h, message, wParam, lParam);
  }
}

// Gives each test a fresh parent whose procedure records what it hears. A test makes controls with
// Make, acts on them through calls or through Apply, then checks notes, the control's own answers
// and the published picture from State.
class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = L"TestParent";
    RegisterClass(&wc);
    parent = CreateWindowEx(0, L"TestParent", L"parent", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                            nullptr, nullptr, nullptr);
    // Cleared last, so that nothing heard while the parent was being created carries over into the
    // test.
    notes.clear();
  }
  void TearDown() override {
    DestroyWindow(parent);
    // The loop is shared by all the tests, so work still queued for the destroyed windows is run
    // here and not in the middle of the next test.
    ui::Loop::Get().RunPending();
  }
  // All controls lie on the same spot, which does no harm because events name their window by
  // handle. Only the height matters to some tests: it decides how many rows a list shows. As in
  // Win32, a child's id travels in the menu argument.
  HWND Make(const wchar_t* cls, DWORD style, int id, int height = 20) {
    return CreateWindowEx(0, cls, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, height, parent,
                          reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
  }
  // Posts the event as a front-end does and lets the loop handle it; the reason when refused.
  std::string Apply(ui::Event e) {
    // Brings the windows and their picture up to date first, so that the event meets the state the
    // test has just set up.
    ui::Loop::Get().RunPending();
    ui::PostResult r = ui::Loop::Get().PostEvent(e);
    // An event can be refused twice: here at once when it is posted, or later when the loop
    // handles it.
    if (!r.accepted) return r.reason;
    ui::Loop::Get().RunPending();
    auto s = ui::Loop::Get().Latest();
    // The snapshot names the event it rejected. Comparing that with this event's sequence number
    // keeps an earlier rejection from being taken for this one.
    return s->rejectedEvent == r.sequence ? s->rejectedReason : "";
  }
  // Fills in only the kind and the target. The caller adds what that kind needs, such as text,
  // index, key or position.
  ui::Event E(ui::EventType type, HWND w) {
    ui::Event e;
    e.type = type;
    e.window = NumberFromHandle(w);
    return e;
  }
  const ui::WindowState* State(HWND w) {
    ui::Loop::Get().RunPending();  // publishes what the calls changed
    // The returned pointer leads into this snapshot, so it holds only until the next call of State
    // replaces latest_.
    latest_ = ui::Loop::Get().Latest();
    return latest_->Find(NumberFromHandle(w));
  }
  std::shared_ptr<const ui::Snapshot> latest_;
  // Code and Note build the expected lines in the very format ParentProc writes, so a change to
  // one side needs the same change to the other.
  std::string Code(int id, int code) { return "command " + std::to_string(id) + " " + std::to_string(code); }
  std::string Note(int id, UINT code) {
    return "notify " + std::to_string(id) + " " + std::to_string(int(code));
  }
  HWND parent = nullptr;
};

TEST_F(Controls, ComboBoxesSortFindAndSelect) {
  HWND sorted = Make(WC_COMBOBOX, CBS_DROPDOWN | CBS_SORT, 10);
  // Added out of order, so that the order read back can only come from CBS_SORT. It gives Alpha 0,
  // bravo 1, charlie 2 and delta 3, the indexes the searches below rely on.
  for (const wchar_t* s : {L"delta", L"Alpha", L"charlie", L"bravo"}) ComboBox_AddString(sorted, s);
  std::vector<std::wstring> items;
  for (int i = 0; i < ComboBox_GetCount(sorted); ++i) {
    wchar_t buffer[32];
    ComboBox_GetLBText(sorted, i, buffer);
    items.push_back(buffer);
  }
  EXPECT_EQ(items, (std::vector<std::wstring>{L"Alpha", L"bravo", L"charlie", L"delta"}));
  // The search starts behind the index in after, and -1 starts at the top. CB_FINDSTRING matches
  // the beginning of an item, CB_FINDSTRINGEXACT the whole of it, both ignoring case. Starting
  // after 2, "b" is tried on delta, then Alpha, then found in bravo at 1.
  struct Find {
    UINT message;
    int after;
    const wchar_t* text;
    int found;
  } finds[] = {
      {CB_FINDSTRING, -1, L"ch", 2},
      {CB_FINDSTRING, -1, L"ALP", 0},
      {CB_FINDSTRING, 2, L"b", 1},  // wraps round
      {CB_FINDSTRING, -1, L"x", CB_ERR},
      {CB_FINDSTRINGEXACT, -1, L"BRAVO", 1},
      {CB_FINDSTRINGEXACT, -1, L"brav", CB_ERR},
  };
  for (const Find& f : finds)
    EXPECT_EQ(SendMessage(sorted, f.message, WPARAM(intptr_t(f.after)), LPARAM(f.text)), f.found)
        << int(f.message) << " " << f.after;

  EXPECT_EQ(ComboBox_SelectString(sorted, -1, L"ch"), 2);
  EXPECT_EQ(GetWindowTextString(sorted), L"charlie");
  // charlie was selected at 2. With Alpha gone from the front it stands at 1, and the selection
  // must say so.
  ComboBox_DeleteString(sorted, 0);  // the selection follows its item
  EXPECT_EQ(ComboBox_GetCurSel(sorted), 1);
  ComboBox_SetItemData(sorted, 1, 99);
  EXPECT_EQ(ComboBox_GetItemData(sorted, 1), 99);

  HWND list = Make(WC_COMBOBOX, CBS_DROPDOWNLIST, 11);
  ComboBox_AddString(list, L"COM1");
  ComboBox_AddString(list, L"COM2");
  EXPECT_EQ(SetWindowText(list, L"COM2"), TRUE);  // a drop-down list selects the matching item
  EXPECT_EQ(ComboBox_GetCurSel(list), 1);
  // A text that matches no item is refused, and the earlier choice of COM2 stays.
  EXPECT_EQ(SetWindowText(list, L"COM9"), FALSE);
  EXPECT_EQ(ComboBox_GetCurSel(list), 1);
  notes.clear();
  // One event stands for the whole visit to the list: it takes the focus, opens, changes from COM2
  // to COM1 and closes, and the parent must hear of these in that order.
  ui::Event closed = E(ui::EventType::DropDownClosed, list);
  closed.index = 0;
  EXPECT_EQ(Apply(closed), "");
  EXPECT_EQ(notes, (std::vector<std::string>{Code(11, CBN_SETFOCUS), Code(11, CBN_DROPDOWN),
                                             Code(11, CBN_SELCHANGE), Code(11, CBN_CLOSEUP)}));
  EXPECT_EQ(State(list)->text, L"COM1");
  EXPECT_EQ(ui::StateOf<ui::ComboState>(*State(list))->selected, 0);

  // Typing replaces the text that was there, so "charlie" gives way to the first four characters
  // of "echo-foxtrot" and is not added to.
  ComboBox_LimitText(sorted, 4);
  notes.clear();
  ui::Event typed = E(ui::EventType::TypeText, sorted);
  typed.text = L"echo-foxtrot";
  EXPECT_EQ(Apply(typed), "");
  EXPECT_EQ(GetWindowTextString(sorted), L"echo");  // the edit part takes what its limit allows
  EXPECT_EQ(ComboBox_GetCurSel(sorted), CB_ERR);    // typed text is no item
  EXPECT_EQ(notes.back(), Code(10, CBN_EDITCHANGE));
  typed.window = NumberFromHandle(list);
  EXPECT_NE(Apply(typed).find("needs an edit box"), std::string::npos);  // a drop-down list takes no typing
}

TEST_F(Controls, EditBoxesFilterLimitAndMaskWhatIsTyped) {
  HWND pin = Make(WC_EDIT, ES_NUMBER | ES_PASSWORD, 20);
  Edit_LimitText(pin, 8);
  // Each case replaces what the one before it left. "12ab34" loses its letters to ES_NUMBER,
  // "1234567890" is cut to the limit of 8, and an empty text clears the box.
  struct Case {
    const wchar_t* typed;
    const wchar_t* kept;
  } cases[] = {{L"12ab34", L"1234"}, {L"1234567890", L"12345678"}, {L"", L""}};
  for (const Case& c : cases) {
    ui::Event e = E(ui::EventType::TypeText, pin);
    e.text = c.typed;
    EXPECT_EQ(Apply(e), "");
    EXPECT_EQ(GetWindowTextString(pin), c.kept);
    // The program reads the real digits through GetWindowText, while the published picture holds
    // one star for each: "1234" is shown as "****".
    const ui::WindowState* shown = State(pin);
    EXPECT_EQ(shown->text, std::wstring(wcslen(c.kept), L'*'));  // never the secret itself
    EXPECT_TRUE(ui::StateOf<ui::EditState>(*shown)->password);
  }
  SetWindowText(pin, L"99");
  // Backspace takes away the last character, so "99" becomes "9", and the parent hears of the
  // change as it does for typed text.
  EXPECT_EQ(Apply([&] {
              ui::Event k = E(ui::EventType::Key, pin);
              k.key = VK_BACK;
              return k;
            }()),
            "");
  EXPECT_EQ(GetWindowTextString(pin), L"9");
  EXPECT_EQ(notes.back(), Code(20, EN_CHANGE));
  // Looked for anywhere in the list because notes is not cleared in this test. The focus came with
  // the first typed text and many changes followed it.
  EXPECT_NE(std::find(notes.begin(), notes.end(), Code(20, EN_SETFOCUS)), notes.end());

  HWND readOnly = Make(WC_EDIT, ES_READONLY, 21);
  ui::Event e = E(ui::EventType::TypeText, readOnly);
  e.text = L"x";
  EXPECT_NE(Apply(e).find("read-only"), std::string::npos);
  // The same event, now aimed at the disabled box, must come back with a reason and not be
  // silently dropped.
  EnableWindow(pin, FALSE);
  e.window = NumberFromHandle(pin);
  EXPECT_NE(Apply(e).find("disabled"), std::string::npos);
}

TEST_F(Controls, CheckBoxesAndRadioGroups) {
  HWND box = Make(WC_BUTTON, BS_AUTOCHECKBOX, 30);
  // WS_GROUP starts a new group, which runs until the next control with that style. The order of
  // creation therefore puts a and b together and leaves c alone.
  HWND a = Make(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 31);
  HWND b = Make(WC_BUTTON, BS_AUTORADIOBUTTON, 32);
  HWND c = Make(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 33);  // a group of its own
  EXPECT_EQ(Apply(E(ui::EventType::Click, box)), "");
  EXPECT_EQ(Button_GetCheck(box), BST_CHECKED);
  EXPECT_EQ(notes.back(), Code(30, BN_CLICKED));
  // A click flips the box, whereas a Check event names the state it should end in.
  ui::Event uncheck = E(ui::EventType::Check, box);
  uncheck.checked = false;
  EXPECT_EQ(Apply(uncheck), "");
  EXPECT_EQ(Button_GetCheck(box), BST_UNCHECKED);

  // c is chosen before the taps on a and b, so that a group reaching too far would show as c
  // losing its mark.
  Button_SetCheck(c, BST_CHECKED);
  EXPECT_EQ(Apply(E(ui::EventType::Click, a)), "");
  EXPECT_EQ(Apply(E(ui::EventType::Click, b)), "");
  EXPECT_EQ(Button_GetCheck(a), BST_UNCHECKED);
  EXPECT_EQ(Button_GetCheck(b), BST_CHECKED);
  EXPECT_EQ(Button_GetCheck(c), BST_CHECKED);  // the next group keeps its choice
  ui::Event clear = E(ui::EventType::Check, b);
  clear.checked = false;
  EXPECT_NE(Apply(clear), "");  // a radio button is cleared only by choosing another
  EXPECT_EQ(ui::StateOf<ui::ButtonState>(*State(b))->check, BST_CHECKED);
}

TEST_F(Controls, ListViewSelectionStatesAndNotifications) {
  HWND list = Make(WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL, 40, 100);
  LVCOLUMN col;
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  col.fmt = LVCFMT_RIGHT;
  col.cx = 60;
  col.pszText = const_cast<LPWSTR>(L"Distance");
  ListView_InsertColumn(list, 0, &col);
  for (int i = 0; i < 5; ++i) {
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    std::wstring text = L"item" + std::to_wstring(i);
    item.pszText = text.data();
    item.lParam = 100 + i;
    EXPECT_EQ(ListView_InsertItem(list, &item), i);
  }
  notes.clear();
  ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(notes, (std::vector<std::string>{Note(40, LVN_ITEMCHANGED) +
                                             " row 1 0->3"}));  // programmatic changes notify too
  EXPECT_EQ(ListView_GetSelectionMark(list), -1);               // ...but leave the selection mark alone
  notes.clear();
  ui::Event tap = E(ui::EventType::SelectItem, list);
  tap.index = 3;
  EXPECT_EQ(Apply(tap), "");
  EXPECT_EQ(notes, (std::vector<std::string>{Note(40, NM_SETFOCUS), Note(40, LVN_ITEMCHANGED) + " row 1 3->0",
                                             Note(40, LVN_ITEMCHANGED) + " row 3 0->3", Note(40, NM_CLICK)}));
  EXPECT_EQ(ListView_GetSelectionMark(list), 3);
  EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 3);
  EXPECT_EQ(ListView_GetSelectedCount(list), 1u);
  ListView_DeleteItem(list, 0);  // the mark follows its row
  EXPECT_EQ(ListView_GetSelectionMark(list), 2);

  const auto* shown = ui::StateOf<ui::ListViewState>(*State(list));
  ASSERT_EQ(shown->columns.size(), 1u);
  EXPECT_EQ(shown->columns[0].format, LVCFMT_RIGHT);
  EXPECT_EQ(shown->items[2].texts[0], L"item3");
  EXPECT_TRUE(shown->items[2].selected && shown->items[2].focused);
  EXPECT_TRUE(shown->singleSelection);

  // Sorting by row data, descending.
  ListView_SortItems(
      list, [](LPARAM a, LPARAM b, LPARAM) { return a < b   ? 1
                                                    : a > b ? -1
                                                            : 0; }, 0);
  wchar_t text[32];
  ListView_GetItemText(list, 0, 0, text, 32);
  EXPECT_EQ(std::wstring(text), L"item4");
  EXPECT_EQ(ListView_GetSelectionMark(list), 1);  // item3 moved, and the mark with it

  notes.clear();
  ui::Event header = E(ui::EventType::HeaderClick, list);
  header.index = 0;
  EXPECT_EQ(Apply(header), "");
  EXPECT_EQ(notes.back(), Note(40, LVN_COLUMNCLICK) + " column 0");
  // Enter activates the focused row after its own notification, as a double tap does.
  notes.clear();
  ui::Event enter = E(ui::EventType::Key, list);
  enter.key = VK_RETURN;
  EXPECT_EQ(Apply(enter), "");
  ASSERT_GE(notes.size(), 2u);
  EXPECT_EQ(notes[notes.size() - 2], Note(40, NM_RETURN));
  EXPECT_EQ(notes.back(), Note(40, LVN_ITEMACTIVATE) + " item 1");
  notes.clear();
  tap.index = 0;
  tap.activate = true;
  EXPECT_EQ(Apply(tap), "");
  ASSERT_GE(notes.size(), 2u);
  EXPECT_EQ(notes[notes.size() - 2], Note(40, NM_DBLCLK) + " item 0");
  EXPECT_EQ(notes.back(), Note(40, LVN_ITEMACTIVATE) + " item 0");
  tap.activate = false;
  tap.index = 9;
  EXPECT_NE(Apply(tap).find("outside"), std::string::npos);
}

TEST_F(Controls, ListViewMultipleSelectionTextsOnDemandAndScrolling) {
  // Beyond the first 20 pixels there are 51 for rows of 17, hence three to a page.
  HWND list = Make(WC_LISTVIEW, LVS_REPORT, 41, 20 + 17 * 3);  // three rows per page
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  LVCOLUMN col;
  col.mask = LVCF_TEXT;
  col.pszText = const_cast<LPWSTR>(L"Name");
  ListView_InsertColumn(list, 0, &col);
  for (int i = 0; i < 6; ++i) {
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = i;
    // The row stores no text. The list asks the parent with LVN_GETDISPINFO when it needs one, and
    // ParentProc answers "row" and the index.
    item.pszText = LPSTR_TEXTCALLBACK;
    ListView_InsertItem(list, &item);
  }
  // Row 1 is chosen by a plain tap, row 4 is added by the toggle flag and row 5 by the held
  // Control key.
  ui::Event tap = E(ui::EventType::SelectItem, list);
  tap.index = 1;
  Apply(tap);
  tap.index = 4;
  tap.toggle = true;
  Apply(tap);
  keybd_event(VK_CONTROL, 0, 0, 0);  // a held Control key adds taps to the selection as well
  tap.toggle = false;
  tap.index = 5;
  Apply(tap);
  // The key state outlives the tap, so the key must be let go or the plain tap on row 0 below
  // would add to the selection.
  keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
  std::vector<int> selected;
  // Each index found is the start of the next search, which looks behind it. -1 begins before the
  // first row and, as an answer, ends the walk.
  for (int i = ListView_GetNextItem(list, -1, LVNI_SELECTED); i >= 0;
       i = ListView_GetNextItem(list, i, LVNI_SELECTED))
    selected.push_back(i);
  EXPECT_EQ(selected, (std::vector<int>{1, 4, 5}));
  const auto* shown = ui::StateOf<ui::ListViewState>(*State(list));
  EXPECT_EQ(shown->items[4].texts[0], L"row4");  // asked of the parent for the picture
  EXPECT_EQ(shown->topIndex, 3);                 // row 5 brought into view
  EXPECT_TRUE(shown->fullRowSelect && shown->gridLines && !shown->singleSelection);
  tap.index = 0;
  Apply(tap);  // a plain tap replaces the selection
  EXPECT_EQ(ListView_GetSelectedCount(list), 1u);
  ListView_EnsureVisible(list, 0, FALSE);
  EXPECT_EQ(ListView_GetTopIndex(list), 0);
}

TEST_F(Controls, SlidersUpDownsAndTabsReportTheirChanges) {
  HWND slider = Make(TRACKBAR_CLASS, TBS_HORZ, 50);
  SendMessage(slider, TBM_SETRANGEMIN, 0, 0);
  SendMessage(slider, TBM_SETRANGEMAX, 0, 3);
  // A position set by the program is pulled into the range, 9 becoming 3. A user's move outside
  // the range is refused instead, as shown further down.
  SendMessage(slider, TBM_SETPOS, TRUE, 9);  // clamped
  EXPECT_EQ(SendMessage(slider, TBM_GETPOS, 0, 0), 3);
  notes.clear();
  ui::Event move = E(ui::EventType::SliderMoved, slider);
  move.position = 1;
  EXPECT_EQ(Apply(move), "");
  EXPECT_EQ(notes,
            (std::vector<std::string>{"hscroll 5 1", "hscroll 4 1", "hscroll 8 0"}));  // track, position, end
  move.position = 4;
  EXPECT_NE(Apply(move).find("outside 0..3"), std::string::npos);

  HWND buddy = Make(WC_EDIT, ES_NUMBER, 51);
  // UDS_AUTOBUDDY takes the control created just before it as its buddy, so nothing may come
  // between the two lines. UDS_SETBUDDYINT then writes the position into that box.
  HWND spin = Make(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_AUTOBUDDY, 52);
  SendMessage(spin, UDM_SETRANGE32, 8, 72);
  SendMessage(spin, UDM_SETPOS32, 0, 70);
  EXPECT_EQ(GetWindowTextString(buddy), L"70");
  notes.clear();
  ui::Event up = E(ui::EventType::Spin, spin);
  // 70 and 5 would be 75, so the box stops at the upper end, 72. The parent is still told the full
  // step of 5, and before anything else.
  up.delta = 5;
  EXPECT_EQ(Apply(up), "");
  EXPECT_EQ(GetWindowTextString(buddy), L"72");  // kept in range
  EXPECT_EQ(notes.front(), Note(52, UDN_DELTAPOS) + " delta 5");
  // With no number in the box the position cannot be read from it: the call sets the error flag
  // and answers with the last good value.
  SetWindowText(buddy, L"abc");
  BOOL error = FALSE;
  EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, LPARAM(&error)), 72);
  EXPECT_TRUE(error);

  HWND tabs = Make(WC_TABCONTROL, 0, 53);
  for (const wchar_t* name : {L"Main", L"Tools", L"Comm"}) {
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(name);
    // Inserting at the current count puts each tab behind the ones before it.
    TabCtrl_InsertItem(tabs, TabCtrl_GetItemCount(tabs), &item);
  }
  notes.clear();
  TabCtrl_SetCurSel(tabs, 2);
  EXPECT_TRUE(notes.empty());  // programmatic: no notification
  // The user's change from tab 2 to tab 1 is reported, unlike the same change made by a call.
  ui::Event change = E(ui::EventType::ChangeTab, tabs);
  change.index = 1;
  EXPECT_EQ(Apply(change), "");
  EXPECT_EQ(TabCtrl_GetCurSel(tabs), 1);
  EXPECT_EQ(notes.back(), Note(53, TCN_SELCHANGE));
  EXPECT_EQ(ui::StateOf<ui::TabState>(*State(tabs))->tabs[2], L"Comm");
}

}  // namespace
