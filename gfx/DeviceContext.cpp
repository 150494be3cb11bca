// CDC: surface, selection of objects, state, clipping and fills.
#include "gfx/DeviceContext.h"

#include <algorithm>
#include <utility>

#include "gfx/DcPainter.h"
#include "gfx/FontFace.h"

namespace {
// Gives a memory context a real 1 x 1 bitmap so that surface_ is never null. The reference stays
// good only while owned, or another sharer, holds the bitmap.
gfx::Bitmap& EmptyMemorySurface(std::shared_ptr<gfx::Bitmap>& owned) {
  owned = std::make_shared<gfx::Bitmap>(1, 1, 0);
  return *owned;
}
}  // namespace

CDC::CDC() {
  memory_ = true;
  surface_ = &EmptyMemorySurface(ownedSurface_);
  // Has to follow the surface assignment, because ResetState takes the clip from the surface's
  // size.
  ResetState();
}

CDC::CDC(gfx::Bitmap& surface) : surface_(&surface) { ResetState(); }

CDC::~CDC() = default;

// Saved states go, but the lists of remembered objects stay, so pointers handed out by earlier
// SelectObject calls remain valid.
BOOL CDC::CreateCompatibleDC(CDC* /*other*/) {
  memory_ = true;
  surface_ = &EmptyMemorySurface(ownedSurface_);
  saved_.clear();
  ResetState();
  return TRUE;
}

void CDC::Attach(gfx::Bitmap& surface) {
  // Clearing memory_ makes SelectObject refuse bitmaps from here on, which keeps the borrowed
  // surface from being swapped out.
  memory_ = false;
  ownedSurface_.reset();
  surface_ = &surface;
  saved_.clear();
  ResetState();
}

void CDC::ResetState() {
  state_ = State();
  state_.pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  state_.brush.CreateSolidBrush(RGB(255, 255, 255));
  state_.font = CFont::SystemFont();
  state_.clip = CRect(0, 0, surface_->Width(), surface_->Height());
}

// Keeps a copy whose address can be given to callers: a std::list never moves its elements as it
// grows. Reusing an equal entry stops the list from growing when a paint routine swaps the same
// few objects again and again.
template <typename T>
T* CDC::Remember(std::list<T>& list, const T& object) {
  for (auto& kept : list)
    if (kept == object) return &kept;
  list.push_back(object);
  return &list.back();
}

namespace {
bool SameFont(const CFont& a, const CFont& b) { return a.Face() == b.Face(); }
}  // namespace

// The returned pointer refers to the context's own copy of the old pen, not to the object the
// caller once selected. A null or invalid pen changes nothing and gives null.
CPen* CDC::SelectObject(CPen* pen) {
  if (!pen || !pen->IsValid()) return nullptr;
  CPen* previous = Remember(oldPens_, state_.pen);
  state_.pen = *pen;
  return previous;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (!brush || !brush->IsValid()) return nullptr;
  CBrush* previous = Remember(oldBrushes_, state_.brush);
  state_.brush = *brush;
  return previous;
}

CFont* CDC::SelectObject(CFont* font) {
  if (!font || !font->IsValid()) return nullptr;
  // Must run before the assignment below, since it records whatever font state_ holds at that
  // moment.
  CFont* previous = GetCurrentFont();
  state_.font = *font;
  return previous;
}

// Bitmaps are matched by the shared surface they hold, not by value. The initial 1 x 1 bitmap is
// recorded like the others, so selecting the returned object back works from the first call.
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  if (!memory_ || !bitmap || !bitmap->IsValid()) return nullptr;
  CBitmap* previous = nullptr;
  for (auto& kept : oldBitmaps_)
    if (kept.Shared() == ownedSurface_) previous = &kept;
  if (!previous) {
    oldBitmaps_.emplace_back();
    previous = &oldBitmaps_.back();
    previous->AttachShared(ownedSurface_);
  }
  // Sharing ownership keeps the pixels alive even if the caller's CBitmap is destroyed while
  // selected.
  ownedSurface_ = bitmap->Shared();
  surface_ = ownedSurface_.get();
  // A clip set earlier is lost here, as it may not fit the new bitmap; the viewport origin is
  // kept.
  state_.clip = CRect(0, 0, surface_->Width(), surface_->Height());
  return previous;
}

CGdiObject* CDC::SelectStockObject(int index) {
  CPen pen;
  CBrush brush;
  switch (index) {
    case WHITE_PEN:
      pen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
      break;
    case BLACK_PEN:
      pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
      break;
    case NULL_PEN:
      pen.CreatePen(PS_NULL, 1, RGB(0, 0, 0));
      break;
    case WHITE_BRUSH:
      brush.CreateSolidBrush(RGB(255, 255, 255));
      break;
    case LTGRAY_BRUSH:
      brush.CreateSolidBrush(RGB(192, 192, 192));
      break;
    case GRAY_BRUSH:
      brush.CreateSolidBrush(RGB(128, 128, 128));
      break;
    case DKGRAY_BRUSH:
      brush.CreateSolidBrush(RGB(64, 64, 64));
      break;
    case BLACK_BRUSH:
      brush.CreateSolidBrush(RGB(0, 0, 0));
      break;
    case NULL_BRUSH:
      brush.CreateNullBrush();
      break;
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
      // A local is enough, because SelectObject copies the font into the state and does not keep
      // the pointer.
      CFont font = CFont::SystemFont();
      return SelectObject(&font);
    }
    default:
      return nullptr;
  }
  // Each case above fills in either the pen or the brush, so the pen's validity tells which of the
  // two to select.
  if (pen.IsValid()) return SelectObject(Remember(stockPens_, pen));
  return SelectObject(Remember(stockBrushes_, brush));
}

CFont* CDC::GetCurrentFont() {
  for (auto& kept : oldFonts_)
    if (SameFont(kept, state_.font)) return &kept;
  oldFonts_.push_back(state_.font);
  return &oldFonts_.back();
}

COLORREF CDC::SetTextColor(COLORREF c) { return std::exchange(state_.textColor, c); }
COLORREF CDC::SetBkColor(COLORREF c) { return std::exchange(state_.bkColor, c); }
int CDC::SetBkMode(int mode) {
  // Zero is not a valid mode, so callers can tell a refusal from a previous mode; the current mode
  // is left as it was. SetROP2 follows the same rule.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(state_.bkMode, mode);
}
int CDC::SetROP2(int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return std::exchange(state_.rop2, mode);
}
UINT CDC::SetTextAlign(UINT align) { return std::exchange(state_.textAlign, align); }

// Moves only later coordinates. The clip is held in device pixels and stays where it is.
CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(state_.origin, CPoint(x, y)); }
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  return SetViewportOrg(state_.origin.x + dx, state_.origin.y + dy);
}

CRect CDC::DeviceRect(int l, int t, int r, int b) const {
  CRect rect(l, t, r, b);
  rect.OffsetRect(state_.origin.x, state_.origin.y);
  return rect;
}

// Region kinds returned by the clip calls, as GDI's.
namespace {
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
}  // namespace

// Shifts the rectangle to device pixels before intersecting: with the origin at (10, 0), a request
// for x 0 to 20 clips to device x 10 to 30. Swapped corners are put in order first, and the clip
// can only shrink.
int CDC::IntersectClipRect(int l, int t, int r, int b) {
  CRect wanted = DeviceRect(l, t, r, b);
  wanted.NormalizeRect();
  CRect result;
  result.IntersectRect(state_.clip, wanted);
  state_.clip = result;
  return state_.clip.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::SelectClipRgn(std::nullptr_t) {
  state_.clip = CRect(0, 0, surface_->Width(), surface_->Height());
  return SIMPLEREGION;
}

int CDC::GetClipBox(RECT* r) const {
  if (!r) return 0;
  CRect box = state_.clip;
  // Undoes the origin shift, so the box can be passed straight back to IntersectClipRect.
  box.OffsetRect(-state_.origin.x, -state_.origin.y);
  *r = box;
  return box.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::SaveDC() {
  saved_.push_back(state_);
  // The number is the depth after the push, so the first saved state is 1 and 0 never names one.
  return int(saved_.size());
}

BOOL CDC::RestoreDC(int saved) {
  // Negative values count back from the newest: with three states saved, -1 becomes 3 + 1 - 1 = 3.
  if (saved < 0) saved = int(saved_.size()) + 1 + saved;
  if (saved < 1 || saved > int(saved_.size())) return FALSE;
  state_ = saved_[size_t(saved) - 1];
  // Drops the restored state and all newer ones, so restoring level 1 of 3 leaves nothing saved.
  // The selected bitmap is not part of State and stays as it is.
  saved_.resize(size_t(saved) - 1);
  // The surface may have changed size since (a new bitmap selected).
  CRect bounds(0, 0, surface_->Width(), surface_->Height());
  CRect clip;
  clip.IntersectRect(state_.clip, bounds);
  state_.clip = clip;
  return TRUE;
}

int CDC::GetDeviceCaps(int index) const {
  switch (index) {
    case HORZRES:
      return surface_->Width();
    case VERTRES:
      return surface_->Height();
    case BITSPIXEL:
      return 32;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    default:
      return 0;
  }
}

void CDC::FillRect(const RECT& r, CBrush* brush) {
  if (!brush || !brush->IsValid() || brush->IsNull()) return;
  const gfx::Color color = gfx::ToColor(brush->Color());
  // PaintSpan takes an inclusive last column while the rectangle's right side is exclusive: left 2
  // and right 5 paint columns 2, 3 and 4.
  for (int y = r.top; y < r.bottom; ++y) Painter::PaintSpan(*this, y, r.left, r.right - 1, color, R2_COPYPEN);
}

// As MFC's, FillSolidRect leaves the background colour set to the fill colour.
void CDC::FillSolidRect(const RECT& r, COLORREF c) {
  state_.bkColor = c;
  const gfx::Color color = gfx::ToColor(c);
  for (int y = r.top; y < r.bottom; ++y) Painter::PaintSpan(*this, y, r.left, r.right - 1, color, R2_COPYPEN);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
  FillSolidRect(CRect(x, y, x + cx, y + cy), c);
}

void CDC::InvertRect(const RECT& r) {
  // R2_NOT inverts what is already there and has no use for the colour, so 0 is a filler;
  // inverting the same rectangle twice restores it.
  for (int y = r.top; y < r.bottom; ++y) Painter::PaintSpan(*this, y, r.left, r.right - 1, 0, R2_NOT);
}

void CDC::FrameRect(const RECT& r, CBrush* brush) {
  // Without the size test, an empty rectangle would still get its top and bottom rows painted.
  if (!brush || !brush->IsValid() || brush->IsNull() || r.right <= r.left || r.bottom <= r.top) return;
  const gfx::Color c = gfx::ToColor(brush->Color());
  Painter::PaintSpan(*this, r.top, r.left, r.right - 1, c, R2_COPYPEN);
  Painter::PaintSpan(*this, r.bottom - 1, r.left, r.right - 1, c, R2_COPYPEN);
  // The corners belong to the two full rows above, so the sides cover just the rows between them;
  // a height of 1 or 2 leaves none.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    Painter::PaintSpan(*this, y, r.left, r.left, c, R2_COPYPEN);
    Painter::PaintSpan(*this, y, r.right - 1, r.right - 1, c, R2_COPYPEN);
  }
}

COLORREF CDC::SetPixel(int x, int y, COLORREF c) {
  gfx::Color* p = Painter::DevicePixel(*this, x + state_.origin.x, y + state_.origin.y);
  if (!p) return CLR_INVALID;
  *p = gfx::ToColor(c);
  return c;
}

COLORREF CDC::GetPixel(int x, int y) const {
  const int dx = x + state_.origin.x, dy = y + state_.origin.y;
  // The clip lies inside the surface, so passing this test also keeps At within the bitmap.
  if (!state_.clip.PtInRect(CPoint(dx, dy))) return CLR_INVALID;
  return gfx::ToColorRef(surface_->At(dx, dy));
}
