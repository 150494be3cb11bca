/*
 * Implements the pen, brush, font and bitmap handles. Pens and brushes are plain values, while
 * fonts and bitmaps hold a shared_ptr, so copies of a handle share one face or one set of pixels.
 * The font creators all end in CreateFontIndirect, which tidies the request and asks
 * FontFace::Create for the face. A creation or load that returns FALSE leaves the previous
 * contents in place, and DeleteObject reports whether there was anything to drop.
 */
#include "gfx/GdiObjects.h"

#include <algorithm>
#include <cstdlib>

#include "gfx/DeviceContext.h"
#include "gfx/FontFace.h"
#include "gfx/ImageFiles.h"
#include "gfx/Resources.h"

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  valid_ = true;
  style_ = style;
  // Width 0 or less becomes 1, so a pen that is not null has some thickness.
  width_ = std::clamp(width, 1, kMaxPenWidth);
  color_ = color;
  return TRUE;
}

BOOL CPen::DeleteObject() {
  BOOL was = valid_;
  *this = CPen();
  return was;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  valid_ = true;
  null_ = false;
  color_ = color;
  return TRUE;
}

BOOL CBrush::CreateNullBrush() {
  valid_ = true;
  null_ = true;
  color_ = 0;
  return TRUE;
}

BOOL CBrush::DeleteObject() {
  BOOL was = valid_;
  *this = CBrush();
  return was;
}

BOOL CFont::CreateFont(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight,
                       BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                       BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const wchar_t* faceName) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = weight == FW_DONTCARE ? FW_NORMAL : weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  lf.lfFaceName = faceName ? faceName : L"";
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
  if (!logFont) return FALSE;
  LOGFONT lf = *logFont;
  // Done before the face lookup, so weights 0 and 400 resolve to the same cached face.
  if (lf.lfWeight == FW_DONTCARE) lf.lfWeight = FW_NORMAL;
  // LF_FACESIZE counts the terminator in GDI, so at most 31 characters are kept.
  if (lf.lfFaceName.size() >= size_t(LF_FACESIZE)) lf.lfFaceName.resize(LF_FACESIZE - 1);
  face_ = gfx::FontFace::Create(lf);
  return TRUE;
}

BOOL CFont::CreatePointFont(int pointSizeTenths, const wchar_t* faceName, CDC* dc) {
  LOGFONT lf;
  lf.lfHeight = pointSizeTenths;
  lf.lfFaceName = faceName ? faceName : L"";
  return CreatePointFontIndirect(&lf, dc);
}

// The result is negative whatever the sign given, so the size is taken as em height, not cell
// height: 120 or -120 gives 120 * 96 / 720 = 16, stored as -16.
BOOL CFont::CreatePointFontIndirect(const LOGFONT* logFont, CDC* /*dc*/) {
  if (!logFont) return FALSE;
  LOGFONT lf = *logFont;
  // Tenths of a point to pixels of character height at 96 dots per inch.
  lf.lfHeight = -std::abs(MulDiv(lf.lfHeight, 96, 720));
  return CreateFontIndirect(&lf);
}

BOOL CFont::DeleteObject() {
  BOOL was = face_ != nullptr;
  face_.reset();
  return was;
}

// Reports the request as stored in the face, after the weight and name adjustments. Returns 0 and
// writes nothing without a face or a target.
int CFont::GetLogFont(LOGFONT* logFont) const {
  if (!face_ || !logFont) return 0;
  *logFont = face_->LogFont();
  return int(sizeof(LOGFONT));
}

// Returns a copy of the handle, so deleting it leaves the thread's stock font intact.
CFont CFont::SystemFont() {
  // One face per thread: faces cache glyphs and are not shared between threads.
  thread_local CFont font = [] {
    CFont f;
    f.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0,
                 kSystemFontFace);
    return f;
  }();
  return font;
}

BOOL CBitmap::LoadBitmap(UINT resourceId) {
  auto pixels = gfx::LoadResourceBitmap(int(resourceId));
  if (!pixels) return FALSE;
  Attach(std::move(*pixels));
  return TRUE;
}

BOOL CBitmap::LoadFromFile(const std::string& path) {
  auto pixels = gfx::LoadImageFile(path);
  if (!pixels) return FALSE;
  Attach(std::move(*pixels));
  return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* /*dc*/, int width, int height) {
  return CreateBitmap(width, height);
}

BOOL CBitmap::CreateBitmap(int width, int height, COLORREF fill) {
  // The product is taken in 64 bits because 70000 x 70000 would overflow an int and could slip
  // under the limit. Zero sizes pass.
  if (width < 0 || height < 0 || (long long)width * height > gfx::kMaxBitmapPixels) return FALSE;
  Attach(gfx::Bitmap(width, height, gfx::ToColor(fill)));
  return TRUE;
}

// Makes a new pixel buffer, so handles that shared the old one keep it unchanged.
void CBitmap::Attach(gfx::Bitmap pixels) { pixels_ = std::make_shared<gfx::Bitmap>(std::move(pixels)); }

BOOL CBitmap::DeleteObject() {
  BOOL was = pixels_ != nullptr;
  pixels_.reset();
  return was;
}

int CBitmap::GetBitmap(BITMAP* info) const {
  if (!pixels_ || !info) return 0;
  info->bmType = 0;
  info->bmWidth = pixels_->Width();
  info->bmHeight = pixels_->Height();
  info->bmWidthBytes = pixels_->Width() * 4;
  info->bmPlanes = 1;
  info->bmBitsPixel = 32;
  return int(sizeof(BITMAP));
}

CSize CBitmap::GetBitmapDimension() const {
  return pixels_ ? CSize(pixels_->Width(), pixels_->Height()) : CSize();
}
