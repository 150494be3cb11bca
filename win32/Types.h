#pragma once
// The Win32 scalar types, handles, colours and geometry (POINT, SIZE, RECT and MFC's
// CPoint, CSize, CRect) that drawing code and window code share. Defined once here, in
// the global namespace, so that pages read like the Win32 code they come from.
//
// A window handle is a number (1, 2, 3, ...) dressed as an opaque pointer. It is never
// dereferenced: every call looks the number up in the window tree, so a handle of a
// destroyed window is simply refused instead of touching freed memory.
#include <algorithm>
#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// GDI colour: 0x00BBGGRR. Surfaces store 0x00RRGGBB (gfx::Color); the device context
// converts at its edge.
using COLORREF = DWORD;
constexpr COLORREF RGB(int r, int g, int b) {
  return COLORREF(BYTE(r)) | (COLORREF(BYTE(g)) << 8) | (COLORREF(BYTE(b)) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE(c >> 16); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// a * b / c rounded half away from zero, as Win32's MulDiv; -1 when c is 0.
constexpr int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long p = (long long)a * b;
  bool negative = (p < 0) != (c < 0);
  long long ap = p < 0 ? -p : p, ac = c < 0 ? -(long long)c : c;
  long long q = (ap + ac / 2) / ac;
  return int(negative ? -q : q);
}

struct POINT {
  LONG x = 0, y = 0;
};
struct SIZE {
  LONG cx = 0, cy = 0;
};
struct RECT {
  LONG left = 0, top = 0, right = 0, bottom = 0;
};

class CPoint : public POINT {
 public:
  CPoint() = default;
  CPoint(int x_, int y_) { x = x_, y = y_; }
  CPoint(const POINT& p) : POINT(p) {}
  void Offset(int dx, int dy) { x += dx, y += dy; }
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  CPoint operator+(const CPoint& o) const { return CPoint(x + o.x, y + o.y); }
  CPoint operator-(const CPoint& o) const { return CPoint(x - o.x, y - o.y); }
};

class CSize : public SIZE {
 public:
  CSize() = default;
  CSize(int cx_, int cy_) { cx = cx_, cy = cy_; }
  CSize(const SIZE& s) : SIZE(s) {}
  bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

class CRect : public RECT {
 public:
  CRect() = default;
  CRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
  CRect(const RECT& r) : RECT(r) {}
  CRect(POINT topLeft, SIZE size) : CRect(topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy) {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
  void InflateRect(int dx, int dy) { left -= dx, right += dx, top -= dy, bottom += dy; }
  void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  // The overlap of a and b; empty (all zero) and false when they do not overlap.
  bool IntersectRect(const RECT& a, const RECT& b) {
    SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    if (IsRectEmpty()) {
      SetRectEmpty();
      return false;
    }
    return true;
  }
  bool operator==(const RECT& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  // CRect against CRect: without it C++20's reversed comparison finds two equally good
  // candidates in the one above.
  bool operator==(const CRect& o) const { return *this == static_cast<const RECT&>(o); }
  operator RECT*() { return this; }
  operator const RECT*() const { return this; }
};

// The Win32 free functions over RECT, for procedural drawing code.
inline BOOL SetRect(RECT* r, int l, int t, int rt, int b) {
  *r = RECT{l, t, rt, b};
  return TRUE;
}
inline BOOL OffsetRect(RECT* r, int dx, int dy) {
  *r = RECT{r->left + dx, r->top + dy, r->right + dx, r->bottom + dy};
  return TRUE;
}
inline BOOL InflateRect(RECT* r, int dx, int dy) {
  *r = RECT{r->left - dx, r->top - dy, r->right + dx, r->bottom + dy};
  return TRUE;
}
inline BOOL PtInRect(const RECT* r, POINT p) { return CRect(*r).PtInRect(p); }
inline BOOL IsRectEmpty(const RECT* r) { return CRect(*r).IsRectEmpty(); }
inline BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
  CRect result;
  BOOL overlap = result.IntersectRect(*a, *b);
  *out = result;
  return overlap;
}

// Window handles, message parameters, text pointers and procedures.
struct HWND__;
using HWND = HWND__*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using LONG_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using ULONG_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using WCHAR = wchar_t;
using TCHAR = wchar_t;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using LPTSTR = wchar_t*;
using LPCTSTR = const wchar_t*;
using INT_PTR = intptr_t;
using ATOM = WORD;
using HINSTANCE = void*;
using LPVOID = void*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

inline HWND HandleFromNumber(uint32_t n) { return reinterpret_cast<HWND>(uintptr_t(n)); }
inline uint32_t NumberFromHandle(HWND h) { return uint32_t(reinterpret_cast<uintptr_t>(h)); }
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(uintptr_t(0xFFFF));

constexpr WORD LOWORD(uintptr_t v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return WORD((v >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return WPARAM(lo) | (WPARAM(hi) << 16); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return LPARAM(DWORD(lo) | (DWORD(hi) << 16)); }
constexpr int GET_X_LPARAM(LPARAM l) { return int(int16_t(LOWORD(uintptr_t(l)))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return int(int16_t(HIWORD(uintptr_t(l)))); }

// Menus, icons and cursors are handles the layer hands out; nothing points through them.
using HMENU = void*;
using HICON = void*;
using HCURSOR = void*;

// GDI handles point to the MFC-style objects of the drawing layer (HDC is CDC*, HPEN is
// CPen*, ...), so the handle style and the object style mix freely. Declared here by
// name only.
class CDC;
class CGdiObject;
class CPen;
class CBrush;
class CFont;
class CBitmap;
class CImageList;
using HDC = CDC*;
using HGDIOBJ = CGdiObject*;
using HPEN = CPen*;
using HBRUSH = CBrush*;
using HFONT = CFont*;
using HBITMAP = CBitmap*;
using HIMAGELIST = CImageList*;
