/*
 * Maps handle-style GDI calls onto the CDC and GDI object classes, mostly by checking the handle
 * for null and forwarding to the method of the same name. The creating and loading functions
 * allocate objects and enter them in one process-wide registry, and DeleteObject and DeleteDC free
 * an object only while it is listed there. Stock objects live in static or thread-local storage
 * outside the registry. SelectObject and GetObject find the concrete class behind a handle at run
 * time.
 */
#include "gfx/WinGdi.h"

#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/Text.h"

namespace {

// Objects made by the Create functions. DeleteObject frees only these: any other
// object (a stock object, one on the caller's stack, a context's temporary) is left
// to its owner, so a stray delete can never free memory it does not own.
class HandleRegistry {
 public:
  // Hands the pointer back with its own type, so a creator can register and return in one
  // expression. The set compares plain addresses, so Release must be given the same address that
  // was adopted.
  template <typename T>
  T* Adopt(T* object) {
    std::lock_guard<std::mutex> lock(mutex_);
    owned_.insert(object);
    return object;
  }
  // Lookup and removal happen under one lock, so when two threads release the same object only one
  // gets true and goes on to delete it.
  bool Release(const void* object) {
    std::lock_guard<std::mutex> lock(mutex_);
    return owned_.erase(object) == 1;
  }

 private:
  std::mutex mutex_;
  std::unordered_set<const void*> owned_;
};

HandleRegistry& Registry() {
  // Built on first use, so it does not depend on the initialisation order of other source files,
  // and C++ lets only one thread construct it.
  static HandleRegistry registry;
  return registry;
}

// A negative count reads up to the terminating zero. Otherwise exactly count characters are
// copied, so the buffer needs no terminator but must hold that many: L"Go" with count 1 gives
// L"G".
std::wstring Text(const wchar_t* text, int count) {
  if (!text) return {};
  if (count < 0) return std::wstring(text);
  return std::wstring(text, size_t(count));
}

}  // namespace

HDC CreateCompatibleDC(HDC dc) {
  auto* mem = new CDC();
  mem->CreateCompatibleDC(dc);
  return Registry().Adopt(mem);
}

BOOL DeleteDC(HDC dc) {
  // A context that was not made by CreateCompatibleDC here gets FALSE, whereas DeleteObject
  // answers TRUE for objects it does not own.
  if (!dc || !Registry().Release(dc)) return FALSE;
  delete dc;
  return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  auto* bitmap = new CBitmap();
  // The object is registered only once it has its pixels; on failure it is deleted here, so the
  // caller gets null and has nothing to release.
  if (!bitmap->CreateCompatibleBitmap(dc, width, height)) {
    delete bitmap;
    return nullptr;
  }
  return Registry().Adopt(bitmap);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  return Registry().Adopt(new CPen(style, width, color));
}

HBRUSH CreateSolidBrush(COLORREF color) { return Registry().Adopt(new CBrush(color)); }

HFONT CreateFontIndirect(const LOGFONT* logFont) {
  if (!logFont) return nullptr;
  auto* font = new CFont();
  font->CreateFontIndirect(logFont);
  return Registry().Adopt(font);
}

HBITMAP LoadBitmap(void* /*instance*/, int resourceId) {
  auto* bitmap = new CBitmap();
  if (!bitmap->LoadBitmap(UINT(resourceId))) {
    delete bitmap;
    return nullptr;
  }
  return Registry().Adopt(bitmap);
}

HBITMAP SHLoadDIBitmap(const wchar_t* path) {
  if (!path || !*path) return nullptr;
  auto* bitmap = new CBitmap();
  // The wide path is converted to UTF-8 before it is passed on. A file that cannot be loaded ends
  // like a failed creation: the object is deleted and null returned.
  if (!bitmap->LoadFromFile(platform::WideToUtf8(path))) {
    delete bitmap;
    return nullptr;
  }
  return Registry().Adopt(bitmap);
}

HGDIOBJ GetStockObject(int index) {
  // Being static, these keep one address for the life of the program, so the same index gives the
  // same handle on each call and in each thread.
  static CPen whitePen(PS_SOLID, 1, RGB(255, 255, 255)), blackPen(PS_SOLID, 1, RGB(0, 0, 0)),
      nullPen(PS_NULL, 1, RGB(0, 0, 0));
  static CBrush white(RGB(255, 255, 255)), ltGray(RGB(192, 192, 192)), gray(RGB(128, 128, 128)),
      dkGray(RGB(64, 64, 64)), black(RGB(0, 0, 0));
  // The lambda runs once and turns a default brush into a null one before it is stored.
  static CBrush hollow = [] {
    CBrush b;
    b.CreateNullBrush();
    return b;
  }();
  // Fonts cache glyphs and belong to one thread.
  thread_local CFont systemFont = CFont::SystemFont();
  switch (index) {
    case WHITE_PEN:
      return &whitePen;
    case BLACK_PEN:
      return &blackPen;
    case NULL_PEN:
      return &nullPen;
    case WHITE_BRUSH:
      return &white;
    case LTGRAY_BRUSH:
      return &ltGray;
    case GRAY_BRUSH:
      return &gray;
    case DKGRAY_BRUSH:
      return &dkGray;
    case BLACK_BRUSH:
      return &black;
    case NULL_BRUSH:
      return &hollow;
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
      // This is the calling thread's own font: another thread gets a different pointer, and this
      // one dangles once its thread ends.
      return &systemFont;
    default:
      return nullptr;
  }
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!dc || !object) return nullptr;
  // The handle is a base class pointer, so each class is tried in turn to reach the matching CDC
  // overload, whose result is returned. A new kind of object needs its own line here, or it falls
  // through to null.
  if (auto* pen = dynamic_cast<CPen*>(object)) return dc->SelectObject(pen);
  if (auto* brush = dynamic_cast<CBrush*>(object)) return dc->SelectObject(brush);
  if (auto* font = dynamic_cast<CFont*>(object)) return dc->SelectObject(font);
  if (auto* bitmap = dynamic_cast<CBitmap*>(object)) return dc->SelectObject(bitmap);
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!object) return FALSE;
  if (Registry().Release(object)) {
    // The object is deleted through its base class pointer, which relies on CGdiObject having a
    // virtual destructor.
    delete object;
    return TRUE;
  }
  return TRUE;  // not ours to free (stock, temporary or caller-owned): nothing to do
}

int GetObject(HGDIOBJ object, int size, void* out) {
  if (!object || !out) return 0;
  if (auto* bitmap = dynamic_cast<CBitmap*>(object)) {
    // The size is checked before anything is written, so a short buffer is left untouched and 0
    // returned. A larger one is accepted, but out must point at a real structure of the matching
    // type because it is written through a typed pointer.
    if (size < int(sizeof(BITMAP))) return 0;
    return bitmap->GetBitmap(static_cast<BITMAP*>(out));
  }
  if (auto* font = dynamic_cast<CFont*>(object)) {
    if (size < int(sizeof(LOGFONT))) return 0;
    return font->GetLogFont(static_cast<LOGFONT*>(out));
  }
  return 0;
}

// For the colour functions a null context gives CLR_INVALID rather than 0, because 0 is a valid
// colour, black.
COLORREF SetTextColor(HDC dc, COLORREF color) { return dc ? dc->SetTextColor(color) : CLR_INVALID; }
COLORREF SetBkColor(HDC dc, COLORREF color) { return dc ? dc->SetBkColor(color) : CLR_INVALID; }
int SetBkMode(HDC dc, int mode) { return dc ? dc->SetBkMode(mode) : 0; }
int SetROP2(HDC dc, int mode) { return dc ? dc->SetROP2(mode) : 0; }
UINT SetTextAlign(HDC dc, UINT align) { return dc ? dc->SetTextAlign(align) : 0; }
int SaveDC(HDC dc) { return dc ? dc->SaveDC() : 0; }
BOOL RestoreDC(HDC dc, int saved) { return dc ? dc->RestoreDC(saved) : FALSE; }
int IntersectClipRect(HDC dc, int l, int t, int r, int b) {
  return dc ? dc->IntersectClipRect(l, t, r, b) : 0;
}
int GetDeviceCaps(HDC dc, int index) { return dc ? dc->GetDeviceCaps(index) : 0; }

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!dc || !rect || !brush) return 0;
  // The 1 returned below only means that all three arguments were present; no result is taken from
  // the CDC call.
  dc->FillRect(*rect, brush);
  return 1;
}
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) {
  return dc ? dc->PatBlt(x, y, w, h, rop) : FALSE;
}
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  return dc ? dc->SetPixel(x, y, color) : CLR_INVALID;
}
COLORREF GetPixel(HDC dc, int x, int y) { return dc ? dc->GetPixel(x, y) : CLR_INVALID; }
BOOL Rectangle(HDC dc, int l, int t, int r, int b) { return dc ? dc->Rectangle(l, t, r, b) : FALSE; }
BOOL Ellipse(HDC dc, int l, int t, int r, int b) { return dc ? dc->Ellipse(l, t, r, b) : FALSE; }
BOOL RoundRect(HDC dc, int l, int t, int r, int b, int ellipseWidth, int ellipseHeight) {
  return dc ? dc->RoundRect(l, t, r, b, ellipseWidth, ellipseHeight) : FALSE;
}
BOOL Polygon(HDC dc, const POINT* points, int count) { return dc ? dc->Polygon(points, count) : FALSE; }
BOOL Polyline(HDC dc, const POINT* points, int count) { return dc ? dc->Polyline(points, count) : FALSE; }
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  if (!dc) return FALSE;
  // MoveTo returns the position it replaces, which is copied out only when the caller asked for
  // it.
  const CPoint old = dc->MoveTo(x, y);
  if (previous) *previous = old;
  return TRUE;
}
BOOL LineTo(HDC dc, int x, int y) { return dc ? dc->LineTo(x, y) : FALSE; }

BOOL TextOut(HDC dc, int x, int y, const wchar_t* text, int count) {
  // Null text is refused here, so an empty string built by Text from null is never drawn.
  return dc && text ? dc->TextOut(x, y, Text(text, count)) : FALSE;
}
int DrawText(HDC dc, const wchar_t* text, int count, RECT* rect, UINT format) {
  return dc && text ? dc->DrawText(Text(text, count), rect, format) : 0;
}
BOOL GetTextExtentPoint32(HDC dc, const wchar_t* text, int count, SIZE* size) {
  // On refusal the caller's size is left unwritten, so the result must be checked before size is
  // used.
  if (!dc || !text || !size) return FALSE;
  *size = dc->GetTextExtent(Text(text, count));
  return TRUE;
}
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) { return dc ? dc->GetTextMetrics(metrics) : FALSE; }

BOOL BitBlt(HDC dc, int x, int y, int w, int h, HDC src, int xSrc, int ySrc, DWORD rop) {
  return dc ? dc->BitBlt(x, y, w, h, src, xSrc, ySrc, rop) : FALSE;
}
BOOL StretchBlt(HDC dc, int x, int y, int w, int h, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                DWORD rop) {
  return dc ? dc->StretchBlt(x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, rop) : FALSE;
}
BOOL TransparentBlt(HDC dc, int x, int y, int w, int h, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                    UINT transparentColor) {
  // transparentColor is a COLORREF with red in the low byte, as RGB() builds it, not a gfx::Color
  // with red at the top.
  return dc ? dc->TransparentBlt(x, y, w, h, src, xSrc, ySrc, wSrc, hSrc, transparentColor) : FALSE;
}
