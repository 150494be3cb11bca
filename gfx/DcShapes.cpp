// CDC: rectangles, ellipses, rounded rectangles, polygons and lines.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "gfx/DcPainter.h"

namespace {

using gfx::Span;

// A convex figure as one run per row: rows top..bottom-1, each [x0, x1] (empty when x0 > x1).
struct RowRuns {
  int top = 0;
  std::vector<std::pair<int, int>> runs;
  int Bottom() const { return top + int(runs.size()); }
  bool Has(int y, int x) const {
    if (y < top || y >= Bottom()) return false;
    const auto& r = runs[size_t(y - top)];
    return x >= r.first && x <= r.second;
  }
};

// The run of the ellipse inscribed in [l, r) x [t, b) on row y: the pixels whose
// centres lie within the ellipse through the outer edges of the box's border pixels.
std::pair<int, int> EllipseRun(int l, int t, int r, int b, int y) {
  const double cx = (double(l) + r - 1) / 2, cy = (double(t) + b - 1) / 2;
  const double rx = (double(r) - l) / 2, ry = (double(b) - t) / 2;
  const double dy = (y - cy) / ry;
  const double half = dy * dy >= 1 ? 0 : rx * std::sqrt(1 - dy * dy);
  auto toInt = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
  int x0 = toInt(std::ceil(cx - half - 1e-9)), x1 = toInt(std::floor(cx + half + 1e-9));
  if (x0 > x1) {  // a sliver row keeps the pixel(s) nearest the axis, so the box is reached
    x0 = toInt(std::floor(cx));
    x1 = toInt(std::ceil(cx));
  }
  return {x0, x1};
}

// Rows outside [lo, hi) are never visible, so figures are built for that window only
// (which keeps a figure with absurd coordinates cheap).
struct RowWindow {
  int lo, hi;
};

RowRuns RectRuns(int l, int t, int r, int b, RowWindow w) {
  RowRuns f;
  f.top = std::max(t, w.lo);
  const int bottom = std::min(b, w.hi);
  if (r <= l || bottom <= f.top) return f;
  f.runs.assign(size_t(bottom - f.top), {l, r - 1});
  return f;
}

RowRuns EllipseRuns(int l, int t, int r, int b, RowWindow w) {
  RowRuns f;
  f.top = std::max(t, w.lo);
  if (r <= l) return f;
  for (int y = f.top; y < std::min(b, w.hi); ++y) f.runs.push_back(EllipseRun(l, t, r, b, y));
  return f;
}

RowRuns RoundRectRuns(int l, int t, int r, int b, int ew, int eh, RowWindow w) {
  ew = std::clamp(ew, 0, std::max(0, r - l));
  eh = std::clamp(eh, 0, std::max(0, b - t));
  if (ew < 2 || eh < 2) return RectRuns(l, t, r, b, w);
  RowRuns f;
  f.top = std::max(t, w.lo);
  if (r <= l) return f;
  for (int y = f.top; y < std::min(b, w.hi); ++y) {
    int x0 = l, x1 = r - 1;
    int cornerTop = -1;
    if (y - t < eh / 2)
      cornerTop = t;
    else if (b - 1 - y < eh / 2)
      cornerTop = b - eh;
    if (cornerTop >= 0) {
      x0 = EllipseRun(l, cornerTop, l + ew, cornerTop + eh, y).first;
      x1 = EllipseRun(r - ew, cornerTop, r, cornerTop + eh, y).second;
    }
    f.runs.emplace_back(x0, x1);
  }
  return f;
}

void AddRun(std::vector<Span>& out, int y, int x0, int x1) {
  if (x0 <= x1) out.push_back({y, x0, x1});
}

// A one-pixel outline: the figure's pixels with a 4-neighbour outside it.
std::vector<Span> Outline(const RowRuns& f) {
  std::vector<Span> out;
  for (int y = f.top; y < f.Bottom(); ++y) {
    auto [a, b] = f.runs[size_t(y - f.top)];
    if (a > b) continue;
    int inA = a + 1, inB = b - 1;
    for (int n : {y - 1, y + 1}) {
      if (n < f.top || n >= f.Bottom()) {
        inA = b + 1;  // a top or bottom row is all outline
        break;
      }
      inA = std::max(inA, f.runs[size_t(n - f.top)].first);
      inB = std::min(inB, f.runs[size_t(n - f.top)].second);
    }
    if (inA > inB) {
      AddRun(out, y, a, b);
    } else {
      AddRun(out, y, a, inA - 1);
      AddRun(out, y, inB + 1, b);
    }
  }
  return out;
}

// The pixels of a one-pixel outline's inside.
std::vector<Span> Inside(const RowRuns& f) {
  std::vector<Span> out;
  for (int y = f.top + 1; y < f.Bottom() - 1; ++y) {
    auto [a, b] = f.runs[size_t(y - f.top)];
    int inA = std::max({a + 1, f.runs[size_t(y - 1 - f.top)].first, f.runs[size_t(y + 1 - f.top)].first});
    int inB = std::min({b - 1, f.runs[size_t(y - 1 - f.top)].second, f.runs[size_t(y + 1 - f.top)].second});
    AddRun(out, y, inA, inB);
  }
  return out;
}

std::vector<Span> AllOf(const RowRuns& f) {
  std::vector<Span> out;
  for (int y = f.top; y < f.Bottom(); ++y)
    AddRun(out, y, f.runs[size_t(y - f.top)].first, f.runs[size_t(y - f.top)].second);
  return out;
}

// outer minus inner, row by row (inner lies within outer).
std::vector<Span> Difference(const RowRuns& outer, const RowRuns& inner) {
  std::vector<Span> out;
  for (int y = outer.top; y < outer.Bottom(); ++y) {
    auto [a, b] = outer.runs[size_t(y - outer.top)];
    if (y < inner.top || y >= inner.Bottom() ||
        inner.runs[size_t(y - inner.top)].first > inner.runs[size_t(y - inner.top)].second) {
      AddRun(out, y, a, b);
      continue;
    }
    auto [ia, ib] = inner.runs[size_t(y - inner.top)];
    AddRun(out, y, a, std::min(b, ia - 1));
    AddRun(out, y, std::max(a, ib + 1), b);
  }
  return out;
}

}  // namespace

namespace {
enum class Figure { kRect, kEllipse, kRoundRect };

RowRuns RunsOf(Figure kind, int l, int t, int r, int b, int ew, int eh, RowWindow w) {
  switch (kind) {
    case Figure::kEllipse:
      return EllipseRuns(l, t, r, b, w);
    case Figure::kRoundRect:
      return RoundRectRuns(l, t, r, b, ew, eh, w);
    default:
      return RectRuns(l, t, r, b, w);
  }
}
}  // namespace

// Shared by Rectangle, Ellipse and RoundRect: the brush fills the inside, the pen
// paints the outline (centred on the box edge when wider than one pixel, inside it
// for PS_INSIDEFRAME); a null pen leaves a figure one pixel smaller, all brush.
static BOOL DrawFigure(CDC& dc, RowWindow window, Figure kind, int l, int t, int r, int b, int ew, int eh,
                       const CPen& pen, const CBrush& brush, int rop2,
                       void (*paint)(CDC&, const std::vector<gfx::Span>&, gfx::Color, int)) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const bool hasBrush = brush.IsValid() && !brush.IsNull();
  const gfx::Color brushColor = gfx::ToColor(brush.Color());
  if (!pen.IsValid() || pen.Style() == PS_NULL) {
    if (hasBrush) paint(dc, AllOf(RunsOf(kind, l, t, r - 1, b - 1, ew, eh, window)), brushColor, rop2);
    return TRUE;
  }
  const int w = pen.Width();
  const gfx::Color penColor = gfx::ToColor(pen.Color());
  if (w <= 1) {
    RowRuns f = RunsOf(kind, l, t, r, b, ew, eh, window);
    if (hasBrush) paint(dc, Inside(f), brushColor, rop2);
    paint(dc, Outline(f), penColor, rop2);
    return TRUE;
  }
  int ol = l, ot = t, orr = r, ob = b;
  if (pen.Style() != PS_INSIDEFRAME) {
    ol -= (w - 1) / 2, ot -= (w - 1) / 2, orr += w / 2, ob += w / 2;
  }
  RowRuns outer = RunsOf(kind, ol, ot, orr, ob, ew, eh, window);
  RowRuns inner =
      RunsOf(kind, ol + w, ot + w, orr - w, ob - w, std::max(0, ew - 2 * w), std::max(0, eh - 2 * w), window);
  if (hasBrush) paint(dc, AllOf(inner), brushColor, rop2);
  paint(dc, Difference(outer, inner), penColor, rop2);
  return TRUE;
}

namespace {
// The logical rows the clip shows, and one more each way so that no figure row next to
// the window is mistaken for the figure's edge.
template <typename State>
RowWindow VisibleRows(const State& s) {
  return RowWindow{int(s.clip.top - s.origin.y) - 1, int(s.clip.bottom - s.origin.y) + 1};
}
}  // namespace

BOOL CDC::Rectangle(int l, int t, int r, int b) {
  return DrawFigure(*this, VisibleRows(state_), Figure::kRect, l, t, r, b, 0, 0, state_.pen, state_.brush,
                    state_.rop2, &Painter::PaintSpans);
}

BOOL CDC::Ellipse(int l, int t, int r, int b) {
  return DrawFigure(*this, VisibleRows(state_), Figure::kEllipse, l, t, r, b, 0, 0, state_.pen, state_.brush,
                    state_.rop2, &Painter::PaintSpans);
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int ellipseWidth, int ellipseHeight) {
  return DrawFigure(*this, VisibleRows(state_), Figure::kRoundRect, l, t, r, b, ellipseWidth, ellipseHeight,
                    state_.pen, state_.brush, state_.rop2, &Painter::PaintSpans);
}

namespace {

// Lines longer than this are first cut to the visible rectangle (only absurd coordinates
// get there; the pixels of shorter lines never depend on the clip).
constexpr long long kLongLine = 1 << 15;

void Bresenham(int x0, int y0, int x1, int y1, const CRect& visible, std::vector<POINT>& out) {
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const int steps = std::max(dx, dy);
  int err = (dx > dy ? dx : -dy) / 2;
  int x = x0, y = y0;
  for (int i = 0; i < steps; ++i) {
    if (visible.PtInRect(CPoint(x, y))) out.push_back({x, y});
    const int e = err;
    if (e > -dx) {
      err -= dy;
      x += sx;
    }
    if (e < dy) {
      err += dx;
      y += sy;
    }
  }
}

// The visible pixels of a line from (x0, y0) towards (x1, y1), without the end point.
std::vector<POINT> LinePixels(int x0, int y0, int x1, int y1, const CRect& visible) {
  std::vector<POINT> out;
  const long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
  if (std::max(std::llabs(dx), std::llabs(dy)) <= kLongLine) {
    Bresenham(x0, y0, x1, y1, visible, out);
    return out;
  }
  // Liang-Barsky: the part of the segment inside the visible rectangle.
  double t0 = 0, t1 = 1;
  const double p[4] = {-double(dx), double(dx), -double(dy), double(dy)};
  const double q[4] = {double(x0) - visible.left, double(visible.right - 1) - x0, double(y0) - visible.top,
                       double(visible.bottom - 1) - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return out;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
  }
  if (t0 > t1) return out;
  const int ax = int(std::lround(x0 + t0 * dx)), ay = int(std::lround(y0 + t0 * dy));
  const int bx = int(std::lround(x0 + t1 * dx)), by = int(std::lround(y0 + t1 * dy));
  Bresenham(ax, ay, bx, by, visible, out);
  if (t1 < 1 && visible.PtInRect(CPoint(bx, by)))
    out.push_back({bx, by});  // the cut end is not the line's end
  return out;
}

// A wide pen: a round nib of the pen's width at every pixel of the path, painted once
// per pixel so that the exclusive-or mode stays reversible.
std::vector<Span> WideStroke(const std::vector<POINT>& path, int w) {
  std::vector<Span> out;
  if (path.empty()) return out;
  int minX = path[0].x, maxX = minX, minY = path[0].y, maxY = minY;
  for (const auto& p : path) {
    minX = std::min<int>(minX, p.x), maxX = std::max<int>(maxX, p.x);
    minY = std::min<int>(minY, p.y), maxY = std::max<int>(maxY, p.y);
  }
  const int lo = -(w - 1) / 2;
  const int gw = maxX - minX + w, gh = maxY - minY + w;
  std::vector<uint8_t> grid(size_t(gw) * gh, 0);
  const double c = (w - 1) / 2.0, rr = (w / 2.0) * (w / 2.0);
  for (const auto& p : path)
    for (int j = 0; j < w; ++j)
      for (int i = 0; i < w; ++i)
        if ((i - c) * (i - c) + (j - c) * (j - c) <= rr + 1e-9)
          grid[size_t(p.y - minY + j) * gw + size_t(p.x - minX + i)] = 1;
  for (int y = 0; y < gh; ++y) {
    int x = 0;
    while (x < gw) {
      if (!grid[size_t(y) * gw + x]) {
        ++x;
        continue;
      }
      int start = x;
      while (x < gw && grid[size_t(y) * gw + x]) ++x;
      out.push_back({minY + lo + y, minX + lo + start, minX + lo + x - 1});
    }
  }
  return out;
}

}  // namespace

CPoint CDC::MoveTo(int x, int y) { return std::exchange(state_.currentPos, CPoint(x, y)); }

BOOL CDC::LineTo(int x, int y) {
  const CPoint from = state_.currentPos;
  state_.currentPos = CPoint(x, y);
  const CPen& pen = state_.pen;
  if (!pen.IsValid() || pen.Style() == PS_NULL) return TRUE;
  const gfx::Color c = gfx::ToColor(pen.Color());
  // Pixels beyond the clip by more than the nib's reach change nothing.
  CRect visible = state_.clip;
  visible.OffsetRect(-state_.origin.x, -state_.origin.y);
  visible.InflateRect(pen.Width() + 1, pen.Width() + 1);
  std::vector<POINT> path = LinePixels(from.x, from.y, x, y, visible);
  if (pen.Width() > 1) {
    Painter::PaintSpans(*this, WideStroke(path, pen.Width()), c, state_.rop2);
  } else {
    for (const auto& p : path) Painter::PaintSpan(*this, p.y, p.x, p.x, c, state_.rop2);
  }
  return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  const CPoint saved = state_.currentPos;
  state_.currentPos = points[0];
  for (int i = 1; i < count; ++i) LineTo(points[i].x, points[i].y);
  state_.currentPos = saved;
  return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  // Alternate fill: a pixel is inside when its top-left corner lies inside, with
  // edges half-open on the bottom and right as GDI fills them.
  if (state_.brush.IsValid() && !state_.brush.IsNull() && count >= 3) {
    int minY = points[0].y, maxY = minY;
    for (int i = 1; i < count; ++i)
      minY = std::min<int>(minY, points[i].y), maxY = std::max<int>(maxY, points[i].y);
    std::vector<gfx::Span> spans;
    std::vector<double> xs;
    minY = std::max<int>(minY, state_.clip.top - state_.origin.y);
    maxY = std::min<int>(maxY, state_.clip.bottom - state_.origin.y);
    for (int y = minY; y < maxY; ++y) {
      xs.clear();
      for (int i = 0; i < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % count];
        if (a.y == b.y) continue;
        const int lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
        if (y < lo || y >= hi) continue;
        xs.push_back(a.x + double(y - a.y) * (b.x - a.x) / double(b.y - a.y));
      }
      std::sort(xs.begin(), xs.end());
      for (size_t k = 0; k + 1 < xs.size(); k += 2) {
        const int x0 = int(std::clamp(std::ceil(xs[k]), -1e9, 1e9));
        const int x1 = int(std::clamp(std::ceil(xs[k + 1]), -1e9, 1e9)) - 1;
        if (x0 <= x1) spans.push_back({y, x0, x1});
      }
    }
    Painter::PaintSpans(*this, spans, gfx::ToColor(state_.brush.Color()), state_.rop2);
  }
  if (state_.pen.IsValid() && state_.pen.Style() != PS_NULL) {
    std::vector<POINT> closed(points, points + count);
    closed.push_back(points[0]);
    Polyline(closed.data(), int(closed.size()));
  }
  return TRUE;
}
