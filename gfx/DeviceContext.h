#pragma once
// CDC: a GDI-style device context over a 32-bit gfx::Bitmap. It follows GDI's pixel
// rules, so drawing code written for GDI lands on the same pixels:
//  - a line does not paint its last point (MoveTo/LineTo, Polyline);
//  - Rectangle and Ellipse cover [left, right) x [top, bottom); with a null pen the
//    filled figure is one pixel smaller on the right and bottom;
//  - FillRect and FillSolidRect fill [left, right) x [top, bottom) and ignore the pen
//    and the drawing mode (FillSolidRect, as MFC's, sets the background colour);
//    Rectangle, Ellipse, Polygon and lines use the drawing mode;
//  - DrawText clips to its rectangle unless DT_NOCLIP.
// Coordinates are logical pixels: device pixels moved by the viewport origin.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/ColorRef.h"
#include "gfx/GdiObjects.h"
#include "gfx/Icon.h"
#include "win32/Types.h"

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Drawing modes (SetROP2).
constexpr int R2_BLACK = 1;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_COPYPEN = 13;
constexpr int R2_WHITE = 16;

// Raster operations of BitBlt, StretchBlt and PatBlt.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;     // src | dst
constexpr DWORD SRCAND = 0x008800C6;       // src & dst
constexpr DWORD SRCINVERT = 0x00660046;    // src ^ dst
constexpr DWORD SRCERASE = 0x00440328;     // src & ~dst
constexpr DWORD NOTSRCCOPY = 0x00330008;   // ~src
constexpr DWORD NOTSRCERASE = 0x001100A6;  // ~(src | dst)
constexpr DWORD MERGEPAINT = 0x00BB0226;   // ~src | dst
constexpr DWORD DSTINVERT = 0x00550009;    // ~dst
constexpr DWORD PATCOPY = 0x00F00021;      // brush
constexpr DWORD PATINVERT = 0x005A0049;    // brush ^ dst
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

// TextOut alignment (SetTextAlign).
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT TA_UPDATECP = 1;

// Stock objects (SelectStockObject).
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// GetDeviceCaps.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

struct TEXTMETRIC {
  LONG tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
  LONG tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0;
  BYTE tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0;
};

class CDC {
 public:
  // A memory context with no bitmap selected (like GDI's, it draws on a 1 x 1 bitmap).
  CDC();
  // A context that draws on a surface it does not own (a window's, or any bitmap);
  // the surface must outlive the context.
  explicit CDC(gfx::Bitmap& surface);
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // Makes this a fresh memory context (the other context only lends its format, which
  // is always 32-bit here).
  BOOL CreateCompatibleDC(CDC* other);
  // Draws on surface from now on, with the state reset.
  void Attach(gfx::Bitmap& surface);
  // The bitmap drawn on.
  gfx::Bitmap& Surface() { return *surface_; }
  const gfx::Bitmap& Surface() const { return *surface_; }

  // Object selection: the previous object is returned as a temporary owned by this
  // context, valid while the context lives, for selecting it back.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  // Memory contexts only: draws on the bitmap from now on; null for a surface context.
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectStockObject(int index);
  CFont* GetCurrentFont();

  COLORREF SetTextColor(COLORREF c);
  COLORREF GetTextColor() const { return state_.textColor; }
  COLORREF SetBkColor(COLORREF c);
  COLORREF GetBkColor() const { return state_.bkColor; }
  int SetBkMode(int mode);
  int GetBkMode() const { return state_.bkMode; }
  int SetROP2(int mode);
  int GetROP2() const { return state_.rop2; }
  UINT SetTextAlign(UINT align);
  UINT GetTextAlign() const { return state_.textAlign; }

  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  CPoint OffsetViewportOrg(int dx, int dy);
  CPoint GetViewportOrg() const { return state_.origin; }
  // Clipping, in logical coordinates. The clip always stays within the surface.
  int IntersectClipRect(int l, int t, int r, int b);
  int IntersectClipRect(const RECT& r) { return IntersectClipRect(r.left, r.top, r.right, r.bottom); }
  int SelectClipRgn(std::nullptr_t);  // removes the clip
  int GetClipBox(RECT* r) const;
  int SaveDC();
  BOOL RestoreDC(int saved);  // -1: the last saved state
  int GetDeviceCaps(int index) const;

  // Filling, ignoring the pen and the drawing mode.
  void FillRect(const RECT& r, CBrush* brush);
  void FillSolidRect(const RECT& r, COLORREF c);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop);
  void InvertRect(const RECT& r);
  void FrameRect(const RECT& r, CBrush* brush);
  COLORREF SetPixel(int x, int y, COLORREF c);
  COLORREF GetPixel(int x, int y) const;

  // Shapes: outlined with the pen, filled with the brush, in the drawing mode.
  BOOL Rectangle(int l, int t, int r, int b);
  BOOL Rectangle(const RECT& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
  BOOL Ellipse(int l, int t, int r, int b);
  BOOL Ellipse(const RECT& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
  BOOL RoundRect(int l, int t, int r, int b, int ellipseWidth, int ellipseHeight);
  BOOL Polygon(const POINT* points, int count);  // alternate fill

  // Lines with the pen; the last point is not painted.
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const { return state_.currentPos; }
  BOOL Polyline(const POINT* points, int count);

  // Text in the selected font and the text colour; an opaque background fills the text
  // cell (extent x height) with the background colour first.
  BOOL TextOut(int x, int y, const std::wstring& text);
  // Returns the height of the text; with DT_VCENTER or DT_BOTTOM, the offset from the
  // top of the rectangle to the bottom of the text. DT_CALCRECT measures into rect.
  int DrawText(const std::wstring& text, RECT* rect, UINT format);
  int DrawText(const std::wstring& text, const RECT& rect, UINT format);
  CSize GetTextExtent(const std::wstring& text) const;
  CSize GetTextExtent(const wchar_t* text, int count) const;
  BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

  // Block transfers. A source pixel outside the source surface leaves its target alone.
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, DWORD rop);
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop);
  // Copies (and stretches) every source pixel that is not the transparent colour.
  BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int wSrc, int hSrc,
                      UINT transparentColor);
  // Icons: the opaque pixels, at their size or stretched to cx x cy.
  BOOL DrawIcon(int x, int y, const gfx::Icon& icon);
  BOOL DrawIconEx(int x, int y, const gfx::Icon& icon, int cx, int cy);

 private:
  struct State {
    CPen pen;
    CBrush brush;
    CFont font;
    COLORREF textColor = RGB(0, 0, 0), bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE, rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    CPoint origin, currentPos;
    CRect clip;  // device pixels, inside the surface
  };
  class Painter;
  friend class Painter;

  void ResetState();
  CRect DeviceRect(int l, int t, int r, int b) const;
  template <typename T>
  T* Remember(std::list<T>& list, const T& object);
  void DrawTextLine(int x, int y, const std::wstring& text, int underlineIndex);

  gfx::Bitmap* surface_ = nullptr;
  std::shared_ptr<gfx::Bitmap> ownedSurface_;  // the bitmap selected into a memory context
  bool memory_ = false;
  State state_;
  std::vector<State> saved_;
  std::list<CPen> oldPens_;
  std::list<CBrush> oldBrushes_;
  std::list<CFont> oldFonts_;
  std::list<CBitmap> oldBitmaps_;
  std::list<CPen> stockPens_;
  std::list<CBrush> stockBrushes_;
};
