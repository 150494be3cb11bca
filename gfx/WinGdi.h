#pragma once
// The Win32 GDI functions over handles, for procedural drawing code (window procedures).
// A handle is a pointer to the MFC-style object: HDC is CDC*, HPEN is CPen*, and so on,
// so the two styles mix freely. Objects made by the Create functions are owned by the
// caller and released with DeleteObject / DeleteDC, as in Win32; stock objects are
// never deleted. Every function refuses a null handle (FALSE, 0 or null).
#include "gfx/DeviceContext.h"
#include "gfx/GdiObjects.h"
#include "win32/Types.h"

HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirect(const LOGFONT* logFont);
// A bitmap resource by number (gfx/Resources.h); the instance is not used.
HBITMAP LoadBitmap(void* instance, int resourceId);
// A BMP (or PNG) file, as the handheld shell's SHLoadDIBitmap; null when unreadable.
HBITMAP SHLoadDIBitmap(const wchar_t* path);
HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
// BITMAP for a bitmap, LOGFONT for a font; the bytes written, 0 when it does not fit.
int GetObject(HGDIOBJ object, int size, void* out);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
int SetROP2(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);
int IntersectClipRect(HDC dc, int l, int t, int r, int b);
int GetDeviceCaps(HDC dc, int index);

int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
BOOL Rectangle(HDC dc, int l, int t, int r, int b);
BOOL Ellipse(HDC dc, int l, int t, int r, int b);
BOOL RoundRect(HDC dc, int l, int t, int r, int b, int ellipseWidth, int ellipseHeight);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);

// count -1: the text runs to its terminating zero.
BOOL TextOut(HDC dc, int x, int y, const wchar_t* text, int count);
int DrawText(HDC dc, const wchar_t* text, int count, RECT* rect, UINT format);
BOOL GetTextExtentPoint32(HDC dc, const wchar_t* text, int count, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

BOOL BitBlt(HDC dc, int x, int y, int w, int h, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dc, int x, int y, int w, int h, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                DWORD rop);
BOOL TransparentBlt(HDC dc, int x, int y, int w, int h, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                    UINT transparentColor);
// The handheld's name of TransparentBlt.
inline BOOL TransparentImage(HDC dc, int x, int y, int w, int h, HDC src, int xSrc, int ySrc, int wSrc,
                             int hSrc, UINT transparentColor) {
  return TransparentBlt(dc, x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, transparentColor);
}
