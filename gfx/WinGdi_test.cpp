#include "gfx/WinGdi.h"

#include <gtest/gtest.h>

namespace {

// An off-screen paint in the procedural style: memory context, bitmap, brush, pen,
// font, text and a transparent copy to the window surface.
TEST(WinGdi, OffscreenPaintInProceduralStyle) {
  gfx::Bitmap window(40, 20, gfx::Rgb(0, 0, 255));
  CDC windowDc(window);
  HDC screen = &windowDc;
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 40, 20);
  ASSERT_NE(mem, nullptr);
  ASSERT_NE(bmp, nullptr);
  HGDIOBJ oldBitmap = SelectObject(mem, bmp);
  HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
  RECT all{0, 0, 40, 20};
  FillRect(mem, &all, magenta);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ oldPen = SelectObject(mem, red);
  MoveToEx(mem, 0, 0, nullptr);
  LineTo(mem, 10, 0);
  LOGFONT lf;
  lf.lfHeight = 13;
  lf.lfWeight = FW_BOLD;
  lf.lfFaceName = kSystemFontFace;
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ oldFont = SelectObject(mem, font);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(mem, &tm));
  EXPECT_EQ(tm.tmHeight, 13);
  SIZE ext;
  ASSERT_TRUE(GetTextExtentPoint32(mem, L"Go", -1, &ext));
  EXPECT_GT(ext.cx, 10);
  EXPECT_EQ(ext.cy, 13);
  SIZE firstChar;
  GetTextExtentPoint32(mem, L"Go", 1, &firstChar);  // a count cuts the text
  EXPECT_LT(firstChar.cx, ext.cx);
  SetBkMode(mem, TRANSPARENT);
  SetTextColor(mem, RGB(0, 0, 0));
  RECT textBox{0, 2, 40, 20};
  EXPECT_EQ(DrawText(mem, L"Go", -1, &textBox, DT_CENTER | DT_SINGLELINE), 13);
  TransparentImage(screen, 0, 0, 40, 20, mem, 0, 0, 40, 20, RGB(255, 0, 255));
  EXPECT_EQ(window.At(0, 0), 0xFF0000u);    // the line
  EXPECT_EQ(window.At(10, 0), 0x0000FFu);   // its end point is not painted: the window shows
  EXPECT_EQ(window.At(39, 19), 0x0000FFu);  // magenta was transparent
  int black = 0;
  for (gfx::Color c : window.Pixels()) black += c == 0;
  EXPECT_GT(black, 10);  // the text
  SelectObject(mem, oldFont);
  SelectObject(mem, oldPen);
  SelectObject(mem, oldBitmap);
  BITMAP info;
  EXPECT_EQ(GetObject(bmp, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmWidth, 40);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(magenta));
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_TRUE(DeleteDC(mem));
}

TEST(WinGdi, StockAndForeignObjectsAreNeverFreed) {
  HGDIOBJ stock = GetStockObject(NULL_BRUSH);
  ASSERT_NE(stock, nullptr);
  EXPECT_TRUE(DeleteObject(stock));
  EXPECT_EQ(GetStockObject(NULL_BRUSH), stock);
  EXPECT_TRUE(static_cast<CBrush*>(stock)->IsNull());
  CPen onStack(PS_SOLID, 1, RGB(1, 2, 3));
  EXPECT_TRUE(DeleteObject(&onStack));  // not freed (it is not ours), the pen stays usable
  CDC dc;
  EXPECT_FALSE(DeleteDC(&dc));
  EXPECT_EQ(SelectObject(nullptr, stock), nullptr);
  EXPECT_EQ(LoadBitmap(nullptr, 999), nullptr);
  HBITMAP dot = LoadBitmap(nullptr, 142);
  ASSERT_NE(dot, nullptr);
  DeleteObject(dot);
  EXPECT_EQ(SHLoadDIBitmap(L"/nonexistent/picture.bmp"), nullptr);
}

}  // namespace
