/*
 * Keeps equally sized icons in a vector and paints them pixel by pixel onto a device context.
 * Create fixes the cell size and whether the list is masked; the Add overloads depend on both,
 * turning strips or single icons into cells and returning the index of the first one added. Draw
 * and ExtractIcon address cells by that index, which shifts down when Remove erases an earlier
 * cell.
 */
#include "gfx/ImageList.h"

#include <algorithm>
#include <utility>

#include "gfx/Resources.h"

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int /*grow*/) {
  // The size is checked before the reset, so a refused call leaves the existing list as it was.
  if (cx <= 0 || cy <= 0) return FALSE;
  *this = CImageList();
  created_ = true;
  masked_ = (flags & ILC_MASK) != 0;
  cx_ = cx;
  cy_ = cy;
  if (initial > 0 && initial < 4096) images_.reserve(size_t(initial));
  return TRUE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  auto strip = gfx::LoadResourceBitmap(int(bitmapId));
  if (!strip || cx <= 0 || strip->Height() <= 0) return FALSE;
  // The strip's height becomes the image height, and a strip 64 wide with cx 16 reserves 64 / 16 =
  // 4 images.
  Create(cx, strip->Height(), ILC_COLOR32 | ILC_MASK, strip->Width() / cx, grow);
  return Add(*strip, mask) >= 0;
}

BOOL CImageList::DeleteImageList() {
  BOOL was = created_;
  *this = CImageList();
  return was;
}

int CImageList::Add(const gfx::Bitmap& bitmap, COLORREF mask) {
  if (!created_ || bitmap.Height() <= 0 || bitmap.Width() < cx_) return -1;
  const int first = GetImageCount();
  const gfx::Color key = gfx::ToColor(mask);
  // Only whole cells are cut: a strip 40 wide with cx_ 16 gives cells at 0 and 16, and the last 8
  // columns are dropped.
  for (int left = 0; left + cx_ <= bitmap.Width(); left += cx_) {
    gfx::Icon icon(cx_, cy_);
    for (int y = 0; y < cy_ && y < bitmap.Height(); ++y)
      for (int x = 0; x < cx_; ++x) {
        const gfx::Color c = bitmap.At(left + x, y);
        // A new icon starts fully transparent, so keyed pixels are simply not set.
        if (!masked_ || c != key) icon.SetOpaque(x, y, c);
      }
    images_.push_back(std::move(icon));
  }
  return first;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
  if (!bitmap || !bitmap->IsValid()) return -1;
  return Add(*bitmap->Pixels(), mask);
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask) {
  if (!created_ || !bitmap || !bitmap->IsValid()) return -1;
  const gfx::Bitmap& colour = *bitmap->Pixels();
  const gfx::Bitmap* maskPixels = mask && mask->IsValid() ? mask->Pixels() : nullptr;
  if (colour.Width() < cx_) return -1;
  const int first = GetImageCount();
  for (int left = 0; left + cx_ <= colour.Width(); left += cx_) {
    gfx::Icon icon(cx_, cy_);
    for (int y = 0; y < cy_ && y < colour.Height(); ++y)
      for (int x = 0; x < cx_; ++x) {
        // The Contains test comes before At because the mask may be smaller than the colour
        // bitmap; pixels beyond it count as opaque.
        const bool transparent = masked_ && maskPixels && maskPixels->Contains(left + x, y) &&
                                 maskPixels->At(left + x, y) == 0xFFFFFF;
        if (!transparent) icon.SetOpaque(x, y, colour.At(left + x, y));
      }
    images_.push_back(std::move(icon));
  }
  return first;
}

int CImageList::Add(const gfx::Icon& icon) {
  if (!created_ || icon.Empty()) return -1;
  gfx::Icon fitted = (icon.Width() == cx_ && icon.Height() == cy_) ? icon : icon.Scaled(cx_, cy_);
  // Clearing the flags makes each pixel opaque, so an unmasked list shows whatever colour the icon
  // stores under its transparent pixels.
  if (!masked_) std::fill(fitted.transparent.begin(), fitted.transparent.end(), 0);
  images_.push_back(std::move(fitted));
  return GetImageCount() - 1;
}

BOOL CImageList::Replace(int image, const gfx::Icon& icon) {
  if (image < 0 || image >= GetImageCount() || icon.Empty()) return FALSE;
  // Add does the scaling and mask handling by appending; the result is then moved into the slot
  // and the spare last element dropped, so the count and the other indices stay the same.
  const int last = Add(icon);
  if (last < 0) return FALSE;
  images_[size_t(image)] = std::move(images_.back());
  images_.pop_back();
  return TRUE;
}

BOOL CImageList::Remove(int image) {
  if (image == -1) {
    images_.clear();
    return TRUE;
  }
  if (image < 0 || image >= GetImageCount()) return FALSE;
  images_.erase(images_.begin() + image);
  return TRUE;
}

// Returns the previous colour, so a caller can put it back later.
COLORREF CImageList::SetBkColor(COLORREF color) { return std::exchange(bkColor_, color); }

BOOL CImageList::Draw(CDC* dc, int image, POINT pt, UINT style) const {
  if (!dc || image < 0 || image >= GetImageCount()) return FALSE;
  const gfx::Icon& icon = images_[size_t(image)];
  const bool fillBackground = masked_ && bkColor_ != CLR_NONE && !(style & ILD_TRANSPARENT);
  const int blend = (style & ILD_BLEND50) ? 2 : (style & ILD_BLEND25) ? 4 : 0;  // 1/blend of highlight
  const COLORREF highlight = gfx::kSelectionBlendColor;
  for (int y = 0; y < cy_; ++y)
    for (int x = 0; x < cx_; ++x) {
      if (icon.IsTransparent(x, y)) {
        if (fillBackground) dc->SetPixel(pt.x + x, pt.y + y, bkColor_);
        continue;
      }
      COLORREF c = gfx::ToColorRef(icon.image.At(x, y));
      if (blend) {
        // Integer weighted average: red 255 over highlight red 0 gives (255 * 1 + 0) / 2 = 127 at
        // half and (255 * 3 + 0) / 4 = 191 at a quarter.
        auto mix = [&](int a, int h) { return (a * (blend - 1) + h) / blend; };
        c = RGB(mix(GetRValue(c), GetRValue(highlight)), mix(GetGValue(c), GetGValue(highlight)),
                mix(GetBValue(c), GetBValue(highlight)));
      }
      dc->SetPixel(pt.x + x, pt.y + y, c);
    }
  return TRUE;
}

gfx::Icon CImageList::ExtractIcon(int image) const {
  if (image < 0 || image >= GetImageCount()) return {};
  return images_[size_t(image)];
}
