#pragma once
// GDI objects as MFC wraps them: CPen, CBrush, CFont, CBitmap. Each is a small handle to
// shared, immutable state (a bitmap's pixels are the exception: they are what a memory
// device context draws on). A device context keeps its own reference to what is selected
// into it, so destroying an object while it is selected never leaves the context dangling.
#include <memory>
#include <string>

#include "gfx/Bitmap.h"
#include "gfx/ColorRef.h"
#include "win32/Types.h"

namespace gfx {
class FontFace;
}

// Pen styles. Only solid and null pens are drawn; other styles draw solid.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
// Pens are at most this wide (wider requests draw this wide).
constexpr int kMaxPenWidth = 255;

// Font weights and fields of LOGFONT that the font engine reads.
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE NONANTIALIASED_QUALITY = 3;  // one-bit glyphs, as an old handheld screen shows them
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;  // drawn as ANTIALIASED_QUALITY
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FF_DONTCARE = 0;
constexpr BYTE FF_SWISS = 0x20;
constexpr int LF_FACESIZE = 32;

struct LOGFONT {
  LONG lfHeight = 0;  // < 0: character (em) height in pixels; > 0: cell height; 0: default
  LONG lfWidth = 0;   // ignored: glyphs keep their proportions
  LONG lfEscapement = 0, lfOrientation = 0;  // ignored: text is horizontal
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0, lfUnderline = 0, lfStrikeOut = 0;
  BYTE lfCharSet = DEFAULT_CHARSET, lfOutPrecision = 0, lfClipPrecision = 0;
  BYTE lfQuality = DEFAULT_QUALITY, lfPitchAndFamily = 0;
  std::wstring lfFaceName;  // "Arial" -> Liberation Sans; "" / "System" / "Tahoma" -> DejaVu Sans
};

// Face name of the handheld's system font.
inline const wchar_t* const kSystemFontFace = L"System";

class CGdiObject {
 public:
  virtual ~CGdiObject() = default;
  virtual BOOL DeleteObject() = 0;
  // True when the object holds something (a created pen, a loaded bitmap...).
  virtual bool IsValid() const = 0;
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL DeleteObject() override;
  bool IsValid() const override { return valid_; }
  int Style() const { return style_; }
  int Width() const { return width_; }
  COLORREF Color() const { return color_; }
  bool operator==(const CPen& o) const {
    return valid_ == o.valid_ && style_ == o.style_ && width_ == o.width_ && color_ == o.color_;
  }

 private:
  bool valid_ = false;
  int style_ = PS_SOLID, width_ = 1;
  COLORREF color_ = 0;
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateNullBrush();  // the stock NULL_BRUSH: shapes keep their inside
  BOOL DeleteObject() override;
  bool IsValid() const override { return valid_; }
  bool IsNull() const { return null_; }
  COLORREF Color() const { return color_; }
  bool operator==(const CBrush& o) const {
    return valid_ == o.valid_ && null_ == o.null_ && color_ == o.color_;
  }

 private:
  bool valid_ = false, null_ = false;
  COLORREF color_ = 0;
};

class CDC;

class CFont : public CGdiObject {
 public:
  CFont() = default;
  // As GDI's CreateFont: height in pixels (< 0 character height, > 0 cell height).
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                  BYTE quality, BYTE pitchAndFamily, const wchar_t* faceName);
  BOOL CreateFontIndirect(const LOGFONT* logFont);
  // Tenths of a point at 96 dots per inch (90 = 9 pt = 12 pixels), as MFC's CreatePointFont.
  BOOL CreatePointFont(int pointSizeTenths, const wchar_t* faceName, CDC* dc = nullptr);
  BOOL CreatePointFontIndirect(const LOGFONT* logFont, CDC* dc = nullptr);  // lfHeight in tenths
  BOOL DeleteObject() override;
  bool IsValid() const override { return face_ != nullptr; }
  int GetLogFont(LOGFONT* logFont) const;
  const std::shared_ptr<gfx::FontFace>& Face() const { return face_; }

  // The stock system font (DejaVu Sans, 12 pixels); what a context uses before a font is selected.
  static CFont SystemFont();

 private:
  std::shared_ptr<gfx::FontFace> face_;
};

struct BITMAP {
  LONG bmType = 0, bmWidth = 0, bmHeight = 0, bmWidthBytes = 0;
  WORD bmPlanes = 1, bmBitsPixel = 32;
};

class CBitmap : public CGdiObject {
 public:
  CBitmap() = default;
  // Takes a copy of the pixels.
  explicit CBitmap(const gfx::Bitmap& pixels) { Attach(pixels); }
  // A bitmap resource by number (see gfx/Resources.h); FALSE when there is none.
  BOOL LoadBitmap(UINT resourceId);
  // A BMP or PNG file; FALSE when it cannot be read.
  BOOL LoadFromFile(const std::string& path);
  // A 32-bit bitmap, black, as every context here is 32-bit.
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  BOOL CreateBitmap(int width, int height, COLORREF fill = RGB(0, 0, 0));
  void Attach(gfx::Bitmap pixels);
  // Shares the pixels (drawing through either handle shows in both).
  void AttachShared(std::shared_ptr<gfx::Bitmap> pixels) { pixels_ = std::move(pixels); }
  BOOL DeleteObject() override;
  bool IsValid() const override { return pixels_ != nullptr; }
  int GetBitmap(BITMAP* info) const;
  CSize GetBitmapDimension() const;
  // The pixels; null when nothing is loaded.
  gfx::Bitmap* Pixels() { return pixels_.get(); }
  const gfx::Bitmap* Pixels() const { return pixels_.get(); }
  const std::shared_ptr<gfx::Bitmap>& Shared() const { return pixels_; }

 private:
  std::shared_ptr<gfx::Bitmap> pixels_;
};
