// Windows that paint themselves: the surface appears with the first paint, follows the
// window's size, and its revision grows with each repaint; owner-drawn header items are
// drawn by the header's own object through WM_DRAWITEM.
#include <gtest/gtest.h>

#include "ui/AfxWin.h"
#include "ui/Loop.h"

namespace {

class Canvas : public CWnd {
 public:
  int erases = 0, paints = 0;

 protected:
  BOOL OnEraseBkgnd(CDC* dc) override {
    ++erases;
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(r, RGB(0, 0, 0));  // the sky plot's way: its own background
    return TRUE;
  }
  void OnPaint() override {
    ++paints;
    CPaintDC dc(this);
    dc.SetPixel(1, 1, RGB(0, 255, 0));
  }
};

const ui::WindowState* Published(HWND w) {
  ui::Loop::Get().RunPending();
  return ui::Loop::Get().Latest()->Find(NumberFromHandle(w));
}

class Painting : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = L"PaintingHost";
    RegisterClass(&wc);
    host = CreateWindowEx(0, L"PaintingHost", L"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                          nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(host);
    ui::Loop::Get().RunPending();
  }
  HWND host = nullptr;
};

TEST_F(Painting, SurfacesAppearWithTheFirstPaintAndCountRepaints) {
  Canvas canvas;
  ASSERT_TRUE(canvas.Create(WC_STATIC, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 30),
                            CWnd::FromHandle(host), 1051));
  const ui::WindowState* shown = Published(canvas.m_hWnd);
  ASSERT_TRUE(shown && shown->surface);
  EXPECT_EQ(canvas.erases, 1);
  EXPECT_EQ(canvas.paints, 1);
  EXPECT_EQ(shown->surface->width, 40);
  EXPECT_EQ(shown->surface->pixels->At(1, 1), gfx::Rgb(0, 255, 0));
  EXPECT_EQ(shown->surface->pixels->At(5, 5), gfx::Rgb(0, 0, 0));
  uint64_t first = shown->surface->revision;

  EXPECT_FALSE(Published(host)->surface);  // a window that never draws has none

  canvas.Invalidate(FALSE);  // a repaint without erasing
  canvas.UpdateWindow();     // at once, not at the next loop turn
  EXPECT_EQ(canvas.paints, 2);
  EXPECT_EQ(canvas.erases, 1);
  {
    CClientDC dc(&canvas);  // drawing outside painting
    dc.SetPixel(2, 2, RGB(0, 0, 255));
  }
  shown = Published(canvas.m_hWnd);
  EXPECT_EQ(shown->surface->revision, first + 2);
  EXPECT_EQ(shown->surface->pixels->At(2, 2), gfx::Rgb(0, 0, 255));
  auto pixels = shown->surface->pixels;

  canvas.MoveWindow(0, 0, 80, 60);  // a new size: a new surface, painted again
  shown = Published(canvas.m_hWnd);
  EXPECT_EQ(shown->surface->width, 80);
  EXPECT_EQ(canvas.erases, 2);
  EXPECT_EQ(pixels->Width(), 40);  // an old snapshot keeps its own pixels
  ShowWindow(canvas.m_hWnd, SW_HIDE);
  canvas.Invalidate();
  int paints = canvas.paints;
  Published(canvas.m_hWnd);
  EXPECT_EQ(canvas.paints, paints);  // hidden windows are painted when they show
}

class SortHeader : public CHeaderCtrl {
 public:
  std::vector<int> drawn;

 protected:
  void DrawItem(LPDRAWITEMSTRUCT draw) override {
    drawn.push_back(int(draw->itemID));
    draw->hDC->FillSolidRect(draw->rcItem, RGB(255, 0, 0));
  }
};

TEST_F(Painting, OwnerDrawnHeaderItemsAreDrawnByTheHeadersObject) {
  CListCtrl list;
  ASSERT_TRUE(
      list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 100), CWnd::FromHandle(host), 40));
  list.InsertColumn(0, L"Station", LVCFMT_LEFT, 80);
  list.InsertColumn(1, L"Distance", LVCFMT_RIGHT, 60);
  SortHeader header;
  ASSERT_TRUE(header.SubclassWindow(ListView_GetHeader(list.m_hWnd)));
  EXPECT_EQ(list.GetHeaderCtrl(), &header);
  EXPECT_FALSE(Published(header.m_hWnd)->surface);  // plain items: drawn by the front-end
  HDITEM item;
  item.mask = HDI_FORMAT;
  item.fmt = HDF_OWNERDRAW | HDF_RIGHT;
  header.SetItem(1, &item);
  const ui::WindowState* shown = Published(header.m_hWnd);
  EXPECT_EQ(header.drawn, (std::vector<int>{1}));
  ASSERT_TRUE(shown->surface);
  EXPECT_EQ(shown->surface->pixels->At(100, 10), gfx::Rgb(255, 0, 0));  // item 1 spans 80..140
  EXPECT_NE(shown->surface->pixels->At(40, 10), gfx::Rgb(255, 0, 0));
  const auto* state = ui::StateOf<ui::HeaderState>(*shown);
  EXPECT_TRUE(state->items[1].ownerDrawn);
  EXPECT_EQ(state->items[1].format, HDF_RIGHT);
}

}  // namespace
