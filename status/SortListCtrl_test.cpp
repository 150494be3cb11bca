// The sortable list in a window: columns from a specification, header taps sorting and
// reversing, sorting switched off, selection, and the header's own drawing of the sort
// mark as a front-end receives it.
#include "status/SortListCtrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/Loop.h"
#include "ui/Window.h"

namespace {

// Builds a three-column list with three rows in a real window for each test and drives it through
// list calls or simulated header taps. A tap is posted to the UI loop as an event, and running the
// loop lets the list sort before the cells are read back. Drawing is judged from the loop's latest
// snapshot, where the header's own pixels can be sampled. The loop is shared by the tests, so each
// one must leave it drained.
constexpr int kListId = 40;

LRESULT ParentProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(h, message, wParam, lParam);
}

class SortList : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc;
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = L"SortListParent";
    RegisterClass(&wc);
    parent_ = CreateWindowEx(0, L"SortListParent", L"parent", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                             nullptr, nullptr, nullptr);
    HWND list = CreateWindowEx(0, WC_LISTVIEW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 220, 200,
                               parent_, reinterpret_cast<HMENU>(intptr_t(kListId)), nullptr, nullptr);
    // The list window must be attached before AttachHeader, which takes over the header that
    // belongs to it.
    list_.SubclassWindow(list);
    list_.AttachHeader();
    ASSERT_EQ(list_.SetColumns(L"Station, 80; Name, 80; Distance, 60"), 3);
    // The insertion order is sorted in no column, so a sort by any of them visibly moves rows.
    const std::vector<std::vector<std::wstring>> rows = {
        {L"MP9", L"Nine", L"9"}, {L"MP100", L"Hundred", L"100"}, {L"MP10", L"Ten", L"10"}};
    for (const auto& r : rows) list_.AddRow(r[0], {r[1], r[2]});
  }
  void TearDown() override {
    // The windows go while list_ and its row texts still exist, because gtest destroys the
    // fixture's members after TearDown. Running the loop then keeps leftover work out of the next
    // test.
    DestroyWindow(parent_);
    ui::Loop::Get().RunPending();
  }
  void TapHeader(int column) {
    ui::Loop::Get().RunPending();
    ui::Event e;
    e.type = ui::EventType::HeaderClick;
    e.window = NumberFromHandle(list_.m_hWnd);
    e.index = column;
    // Posting only queues the event; the RunPending below delivers it. A failed assertion leaves
    // just this helper, not the calling test.
    ASSERT_TRUE(ui::Loop::Get().PostEvent(e).accepted);
    ui::Loop::Get().RunPending();
  }
  std::vector<std::wstring> Column(int column) const {
    std::vector<std::wstring> texts;
    for (int row = 0; row < list_.GetItemCount(); ++row) texts.push_back(list_.GetItemText(row, column));
    return texts;
  }
  // The header window as the last snapshot shows it.
  const ui::WindowState* HeaderState() {
    ui::Loop::Get().RunPending();
    // The returned pointer points into this snapshot, so it holds until the next HeaderState call
    // replaces snapshot_.
    snapshot_ = ui::Loop::Get().Latest();
    // A std::function is used because the lambda calls itself by name to search the children depth
    // first.
    std::function<const ui::WindowState*(const ui::WindowState&)> find =
        [&](const ui::WindowState& w) -> const ui::WindowState* {
      if (w.kind == ui::WindowKind::Header) return &w;
      for (const auto& c : w.children)
        if (const auto* found = find(c)) return found;
      return nullptr;
    };
    for (const auto& top : snapshot_->stack)
      if (const auto* found = find(top)) return found;
    return nullptr;
  }

  HWND parent_ = nullptr;
  CSortListCtrl list_;
  std::shared_ptr<const ui::Snapshot> snapshot_;
};

TEST_F(SortList, HeaderTapsSortAndReverse) {
  struct Step {
    int tapped;
    std::vector<std::wstring> stations;
    int sortColumn;
    bool ascending;
  };
  // The steps build on each other, since the direction depends on the column sorted before. As
  // texts, MP10 precedes MP100 as its prefix, and MP9 comes last because 9 is greater than 1.
  const Step steps[] = {
      {0, {L"MP10", L"MP100", L"MP9"}, 0, true},   // texts
      {0, {L"MP9", L"MP100", L"MP10"}, 0, false},  // the same column again: reversed
      {2, {L"MP9", L"MP10", L"MP100"}, 2, true},   // numbers: 9, 10, 100
      {1, {L"MP100", L"MP9", L"MP10"}, 1, true},   // another column: ascending by name
      {1, {L"MP10", L"MP9", L"MP100"}, 1, false},
  };
  for (const Step& s : steps) {
    TapHeader(s.tapped);
    EXPECT_EQ(Column(0), s.stations) << "after a tap on " << s.tapped;
    EXPECT_EQ(list_.Header().SortColumn(), s.sortColumn);
    EXPECT_EQ(list_.Header().Ascending(), s.ascending);
  }
  // Every row kept its own texts through the sorts.
  EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"Ten", L"Nine", L"Hundred"}));
  EXPECT_EQ(Column(2), (std::vector<std::wstring>{L"10", L"9", L"100"}));
}

TEST_F(SortList, WithSortingOffATapChangesNothingAndBadColumnsAreIgnored) {
  list_.EnableSorting(false);
  TapHeader(2);
  EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"MP9", L"MP100", L"MP10"}));
  // -1 means that no column carries the sort mark.
  EXPECT_EQ(list_.Header().SortColumn(), -1);
  // The valid columns are 0 to 2, so 3 and -1 test both sides just outside.
  list_.Sort(3, true);
  list_.Sort(-1, true);
  EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"MP9", L"MP100", L"MP10"}));
  list_.Sort(2, false);  // a sort the owner asks for still works
  EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"MP100", L"MP10", L"MP9"}));
}

TEST_F(SortList, SelectsRowsWithOrWithoutClampingAndFindsTheSelection) {
  EXPECT_EQ(list_.NextSelected(-1), -1);
  list_.Select(5, false);
  EXPECT_EQ(list_.NextSelected(-1), -1);
  // With three rows, 5 is brought to the last row, 2; below, -3 is brought to 0.
  list_.Select(5, true);
  EXPECT_EQ(list_.NextSelected(-1), 2);
  EXPECT_EQ(list_.NextSelected(2), -1);
  list_.Select(-3, true);
  EXPECT_EQ(list_.NextSelected(-1), 0);
  EXPECT_EQ(list_.AddRow(L"MP1"), 3);  // missing texts are empty
  EXPECT_EQ(list_.GetItemText(3, 2), L"");
}

TEST_F(SortList, ANewColumnRebuildsTheRowTextsItSortsBy) {
  // Inserting at 0 moves the station to column 1 and the distance to column 3.
  ASSERT_GE(list_.InsertSortColumn(0, L"Rank", LVCFMT_LEFT, 30), 0);
  for (int row = 0; row < 3; ++row) list_.SetItemText(row, 0, std::to_wstring(3 - row).c_str());
  // The texts were copied when the column went in; sorting uses those copies.
  list_.Sort(1, true);
  EXPECT_EQ(Column(1), (std::vector<std::wstring>{L"MP10", L"MP100", L"MP9"}));
  EXPECT_EQ(Column(3), (std::vector<std::wstring>{L"10", L"100", L"9"}));
}

TEST_F(SortList, TheHeaderDrawsTheSortColumnWithItsMarkOnItsSurface) {
  TapHeader(0);
  const ui::WindowState* header = HeaderState();
  ASSERT_NE(header, nullptr);
  const auto& items = std::get<ui::HeaderState>(header->state).items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_TRUE(items[0].ownerDrawn);
  EXPECT_FALSE(items[1].ownerDrawn);
  ASSERT_TRUE(header->surface.has_value());
  const gfx::Bitmap& pixels = *header->surface->pixels;
  // h is a quarter of the header's height, the unit the mark is laid out in; r is the right edge
  // of the 80 wide first column.
  const int h = pixels.Height() / 4, r = 80;
  auto colour = [&](int x, int y) {
    const gfx::Color c = pixels.At(x, y);
    // The bitmap keeps red in the higher bits while RGB puts it lowest, so the channels are
    // regrouped before comparing with GetSysColor.
    return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
  };
  // The apex of the rising triangle in the highlight colour, its left side in shadow.
  EXPECT_EQ(colour(r - 2 * h, h), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(colour(r - 3 * h - 1, pixels.Height() - h - 1), GetSysColor(COLOR_BTNSHADOW));

  TapHeader(0);
  const gfx::Bitmap& after = *HeaderState()->surface->pixels;
  // After the reversal the triangle points down, so its top right corner is sampled instead of an
  // apex.
  const gfx::Color topRight = after.At(r - h - 1, h);
  EXPECT_EQ(RGB((topRight >> 16) & 0xFF, (topRight >> 8) & 0xFF, topRight & 0xFF),
            GetSysColor(COLOR_BTNHIGHLIGHT));
}

}  // namespace
