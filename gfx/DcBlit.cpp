// CDC: block transfers (BitBlt, StretchBlt, PatBlt, TransparentBlt) and icons.
#include <algorithm>
#include <optional>

#include "gfx/DcPainter.h"

namespace {

using gfx::Color;

// Codes that do not read a source go to PatBlt. Unknown codes also count as needing one, so
// callers check Supported as well.
bool NeedsSource(DWORD rop) {
  switch (rop) {
    case PATCOPY:
    case PATINVERT:
    case DSTINVERT:
    case BLACKNESS:
    case WHITENESS:
      return false;
    default:
      return true;
  }
}

bool Supported(DWORD rop) {
  switch (rop) {
    case SRCCOPY:
    case SRCPAINT:
    case SRCAND:
    case SRCINVERT:
    case SRCERASE:
    case NOTSRCCOPY:
    case NOTSRCERASE:
    case MERGEPAINT:
    case DSTINVERT:
    case PATCOPY:
    case PATINVERT:
    case BLACKNESS:
    case WHITENESS:
      return true;
    default:
      return false;
  }
}

// Applies one raster operation to a source pixel, a destination pixel and a pattern colour.
// Inverting also sets the unused top byte, so those results are masked back to 24 bits: NOTSRCCOPY
// turns 0xFF0000 into 0x00FFFF.
Color Combine(DWORD rop, Color s, Color d, Color p) {
  constexpr Color kMask = 0xFFFFFF;
  switch (rop) {
    case SRCCOPY:
      return s;
    case SRCPAINT:
      return s | d;
    case SRCAND:
      return s & d;
    case SRCINVERT:
      return s ^ d;
    case SRCERASE:
      return s & ~d & kMask;
    case NOTSRCCOPY:
      return ~s & kMask;
    case NOTSRCERASE:
      return ~(s | d) & kMask;
    case MERGEPAINT:
      return (~s | d) & kMask;
    case DSTINVERT:
      return ~d & kMask;
    case PATCOPY:
      return p;
    case PATINVERT:
      return p ^ d;
    case BLACKNESS:
      return 0;
    case WHITENESS:
      return kMask;
    default:
      return d;
  }
}

}  // namespace

BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) {
  if (NeedsSource(rop) || !Supported(rop)) return FALSE;
  // Without a usable brush there is nothing to paint, which counts as success. The other codes go
  // on, because they do not use the brush.
  if ((rop == PATCOPY || rop == PATINVERT) && (!state_.brush.IsValid() || state_.brush.IsNull())) return TRUE;
  const Color p = gfx::ToColor(state_.brush.Color());
  // A negative extent grows to the left or upwards: x = 10, w = -4 becomes x = 6, w = 4 and covers
  // 6 to 9.
  if (w < 0) x += w, w = -w;
  if (h < 0) y += h, h = -h;
  // A null from DevicePixel means that this pixel is skipped.
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (Color* d = Painter::DevicePixel(*this, x + i + state_.origin.x, y + j + state_.origin.y))
        *d = Combine(rop, 0, *d, p);
  return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, DWORD rop) {
  if (!Supported(rop)) return FALSE;
  if (!NeedsSource(rop)) return PatBlt(x, y, w, h, rop);
  // A missing source fails, but an empty or negative size succeeds without drawing; StretchBlt
  // itself would refuse the negative one.
  if (!src || w <= 0 || h <= 0) return src ? TRUE : FALSE;
  return StretchBlt(x, y, w, h, src, xSrc, ySrc, w, h, rop);
}

namespace {

// Walks the destination pixels of a (stretched) transfer, handing each one its source
// pixel. Source pixels are read from a copy when both sides are the same surface.
template <typename Fn>
void ForEachStretched(CDC& dst, int x, int y, int w, int h, const gfx::Bitmap& srcSurface, CPoint srcOrigin,
                      int xSrc, int ySrc, int wSrc, int hSrc, const CRect& clip, CPoint dstOrigin, Fn&& fn) {
  std::optional<gfx::Bitmap> copy;
  const gfx::Bitmap* source = &srcSurface;
  // Without the copy, an overlapping move within one surface would read pixels that it had already
  // overwritten.
  if (source == &dst.Surface()) source = &copy.emplace(srcSurface);
  const int sx0 = xSrc + srcOrigin.x, sy0 = ySrc + srcOrigin.y;
  for (int j = 0; j < h; ++j) {
    const int dy = y + j + dstOrigin.y;
    // The clip is in surface coordinates, with right and bottom excluded. It is the only limit on
    // the destination here, so it must lie within the surface.
    if (dy < clip.top || dy >= clip.bottom) continue;
    // Samples at the centre of each destination pixel: 4 source rows drawn on 2 use rows 1 and 3,
    // and equal sizes give exactly j. The 64-bit product avoids overflow.
    const int sy = sy0 + int((long long)(2 * j + 1) * hSrc / (2LL * h));
    // Where the source has no pixel, the destination keeps its colour.
    if (sy < 0 || sy >= source->Height()) continue;
    const Color* srow = source->Row(sy);
    Color* drow = dst.Surface().Row(dy);
    for (int i = 0; i < w; ++i) {
      const int dx = x + i + dstOrigin.x;
      if (dx < clip.left || dx >= clip.right) continue;
      const int sx = sx0 + int((long long)(2 * i + 1) * wSrc / (2LL * w));
      if (sx < 0 || sx >= source->Width()) continue;
      fn(drow[dx], srow[sx]);
    }
  }
}

}  // namespace

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int wSrc, int hSrc,
                     DWORD rop) {
  if (!Supported(rop)) return FALSE;
  if (!NeedsSource(rop)) return PatBlt(x, y, w, h, rop);
  // Mirroring (negative extents) is not supported.
  if (!src || w < 0 || h < 0 || wSrc < 0 || hSrc < 0) return FALSE;
  // An empty transfer succeeds with nothing drawn, and returning here keeps zero sizes out of the
  // scaling.
  if (w == 0 || h == 0 || wSrc == 0 || hSrc == 0) return TRUE;
  const Color p = gfx::ToColor(state_.brush.Color());
  ForEachStretched(*this, x, y, w, h, src->Surface(), src->state_.origin, xSrc, ySrc, wSrc, hSrc, state_.clip,
                   state_.origin, [&](Color& d, Color s) { d = Combine(rop, s, d, p); });
  return TRUE;
}

BOOL CDC::TransparentBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, int wSrc, int hSrc,
                         UINT transparentColor) {
  if (!src || w < 0 || h < 0 || wSrc < 0 || hSrc < 0) return FALSE;
  if (w == 0 || h == 0 || wSrc == 0 || hSrc == 0) return TRUE;
  // The upper byte is dropped and the colour converted first, because the comparison below is
  // exact and stored pixels have a zero top byte.
  const Color key = gfx::ToColor(transparentColor & 0xFFFFFF);
  ForEachStretched(*this, x, y, w, h, src->Surface(), src->state_.origin, xSrc, ySrc, wSrc, hSrc, state_.clip,
                   state_.origin, [&](Color& d, Color s) {
                     if (s != key) d = s;
                   });
  return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, const gfx::Icon& icon) {
  return DrawIconEx(x, y, icon, icon.Width(), icon.Height());
}

BOOL CDC::DrawIconEx(int x, int y, const gfx::Icon& icon, int cx, int cy) {
  if (icon.Empty()) return FALSE;
  // A size of zero or less means the icon's own size, separately for width and height.
  if (cx <= 0) cx = icon.Width();
  if (cy <= 0) cy = icon.Height();
  for (int j = 0; j < cy; ++j) {
    // Uses the same centre sampling as the stretched transfers: a 16-row icon drawn 32 high shows
    // each row twice.
    const int sy = int((long long)(2 * j + 1) * icon.Height() / (2LL * cy));
    for (int i = 0; i < cx; ++i) {
      const int sx = int((long long)(2 * i + 1) * icon.Width() / (2LL * cx));
      // Transparent pixels are left out, so the background shows through.
      if (icon.IsTransparent(sx, sy)) continue;
      if (Color* d = Painter::DevicePixel(*this, x + i + state_.origin.x, y + j + state_.origin.y))
        *d = icon.image.At(sx, sy);
    }
  }
  return TRUE;
}
