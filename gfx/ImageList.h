#pragma once
// CImageList: images of one size (16 x 16 and 32 x 32 in this program), each with a
// transparency mask, drawn onto a device context as the common controls draw them.
#include <vector>

#include "gfx/DeviceContext.h"
#include "gfx/Icon.h"

constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

namespace gfx {
// The colour selected and focused images are blended with: the scheme's highlight colour
// (the window layer's GetSysColor(COLOR_HIGHLIGHT)).
constexpr COLORREF kSelectionBlendColor = RGB(0, 0, 128);
}  // namespace gfx

constexpr UINT ILD_NORMAL = 0x0000;       // masked pixels show the list's background colour, if any
constexpr UINT ILD_TRANSPARENT = 0x0001;  // masked pixels keep the destination
constexpr UINT ILD_BLEND25 = 0x0002;      // a quarter of the highlight colour over the image
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_BLEND50 = 0x0004;  // half of the highlight colour over the image
constexpr UINT ILD_SELECTED = ILD_BLEND50;

class CImageList {
 public:
  // An empty list of cx x cy images; ILC_MASK in flags makes it masked. initial and grow
  // are capacity hints.
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // A masked list cut from a bitmap resource strip of cx-wide images, mask as transparent.
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  BOOL DeleteImageList();
  bool IsCreated() const { return created_; }

  // Cuts the bitmap into images of the list's width (at least one); the pixels of the mask
  // colour become transparent in a masked list. The index of the first image, or -1.
  int Add(CBitmap* bitmap, COLORREF mask);
  int Add(const gfx::Bitmap& bitmap, COLORREF mask);
  // A GDI mask bitmap beside the colour bitmap: white mask pixels are transparent.
  int Add(CBitmap* bitmap, CBitmap* mask);
  // An icon, scaled to the list's size when it differs. The index, or -1.
  int Add(const gfx::Icon& icon);
  BOOL Replace(int image, const gfx::Icon& icon);
  BOOL Remove(int image);  // -1 removes every image
  int GetImageCount() const { return int(images_.size()); }
  CSize GetImageSize() const { return CSize(cx_, cy_); }
  bool IsMasked() const { return masked_; }
  COLORREF SetBkColor(COLORREF color);  // CLR_NONE: masked pixels stay transparent
  COLORREF GetBkColor() const { return bkColor_; }

  BOOL Draw(CDC* dc, int image, POINT pt, UINT style) const;
  // The image as an icon (an unmasked list gives a fully opaque icon); empty when out of range.
  gfx::Icon ExtractIcon(int image) const;

 private:
  bool created_ = false, masked_ = false;
  int cx_ = 0, cy_ = 0;
  COLORREF bkColor_ = CLR_NONE;
  std::vector<gfx::Icon> images_;
};
