/*
 * Paints the item from back to front: watermark, group background, menu bar, icons with labels,
 * and a hint when no group holds a program. Each call builds a short-lived Painter that borrows
 * its arguments and owns just two pens. Before the menu bar is drawn, the controller computes the
 * layout with the item's own font, and the later steps read geometry and tabs from the shared
 * state. The state passed in must therefore be the one the controller works on. The `pressed`
 * value in it selects what is drawn highlighted or inverted.
 */
#include "today/ItemPainter.h"

#include <algorithm>

namespace today {
namespace {

// Magenta is the transparent colour of backgrounds and scaled icons, white that of the menu bar
// pictures.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class Painter {
 public:
  Painter(CDC& dc, const LauncherConfig& config, ItemController& controller, const ItemState& state,
          const ItemResources& resources, const PaintContext& context)
      : dc_(dc),
        config_(config),
        controller_(controller),
        state_(state),
        resources_(resources),
        context_(context),
        textPen_(PS_SOLID, 1, context.textColor),
        whitePen_(PS_SOLID, 1, kWhite) {}

  void Paint() {
    const int w = dc_.Surface().Width(), h = dc_.Surface().Height();
    // Calling an empty std::function would throw.
    if (context_.drawWatermark) context_.drawWatermark(dc_);
    dc_.SetBkMode(TRANSPARENT);
    dc_.SetTextColor(context_.textColor);
    DrawBackground(w, h);
    dc_.SelectObject(const_cast<CFont*>(&resources_.font));
    // Text is measured with the font selected in the DC, so the selection above must come first;
    // otherwise the tab widths would not match the names drawn.
    controller_.Layout(w, h, [this](const std::wstring& text) { return int(dc_.GetTextExtent(text).cx); });
    if (config_.MenuBarEnable) {
      DrawTabs();
      DrawPictures();
    }
    DrawIcons();
    if (NoProgramsAnywhere()) DrawFirstStartHint(w, h);
  }

 private:
  // Counts disabled groups too: one program in any group suppresses the hint, even while the group
  // shown is empty.
  bool NoProgramsAnywhere() const {
    return std::all_of(config_.Groups.begin(), config_.Groups.end(),
                       [](const LauncherGroup& group) { return group.Items.empty(); });
  }

  // On a first start the item is empty: it says how programs get into it.
  void DrawFirstStartHint(int w, int h) {
    const ItemGeometry& g = state_.geometry;
    const LauncherGroup& group = Group();
    RECT area{group.WinLeftMargin + 2, group.WinTopMargin + g.reservedTop + 2, w - group.WinRightMargin - 2,
              h - group.WinBottomMargin - g.reservedBottom - 2};
    // The gear can be tapped only when both the menu bar and its settings icon are shown.
    const wchar_t* text = config_.MenuBarEnable && config_.SettingsIconEnable
                              ? L"No programs yet: tap the gear icon to add them."
                              : L"No programs yet: add them in the item's options (Settings).";
    dc_.DrawText(text, &area, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
  }

  const LauncherGroup& Group() const { return config_.Groups[size_t(state_.currentGroup)]; }
  const GroupPictures& Pictures() const { return resources_.pictures[size_t(state_.currentGroup)]; }

  void Line(int x0, int y0, int x1, int y1, CPen& pen) {
    dc_.SelectObject(&pen);
    dc_.MoveTo(x0, y0);
    dc_.LineTo(x1, y1);
  }
  // The base line of the tabs from x0 to x1, with its white companion nearer the icons.
  void BaseLine(int x0, int x1, int b) {
    Line(x0, b, x1, b, textPen_);
    if (config_.TabBorder3d) Line(x0, b + Inward(), x1, b + Inward(), whitePen_);
  }
  int Inward() const { return config_.MenuAtBottom ? -1 : 1; }
  // The base line lies on the tabs' edge that faces the icons: with the bar on top and tabsY 0 it
  // is row 18, with the bar at the bottom and tabsY 78 it is row 78.
  int BaseY() const {
    return config_.MenuAtBottom ? state_.geometry.tabsY : state_.geometry.tabsY + kTabHeight - 1;
  }

  void DrawBackground(int w, int h) {
    const CBitmap& background = Pictures().background;
    if (!background.IsValid()) return;
    CDC source;
    source.CreateCompatibleDC(&dc_);
    source.SelectObject(const_cast<CBitmap*>(&background));
    const CSize size = background.GetBitmapDimension();
    // Stretching scales the whole picture to the client; otherwise it is copied pixel for pixel
    // from its top left corner.
    if (Group().StretchBackBmp)
      dc_.TransparentBlt(0, 0, w, h, &source, 0, 0, size.cx, size.cy, kMagenta);
    else
      dc_.TransparentBlt(0, 0, w, h, &source, 0, 0, w, h, kMagenta);
  }

  // `j` is the position among the visible tabs, not the group index; the two differ once tabs are
  // scrolled or groups disabled.
  void DrawTab(const TabLayout::Tab& tab, int j) {
    const int x = tab.x, y = state_.geometry.tabsY, w = tab.width, h = kTabHeight;
    const bool current = tab.group == state_.currentGroup;
    if (config_.TabBorder) {
      dc_.SelectObject(&textPen_);
      if (!config_.MenuAtBottom) {
        // Open towards the icons, with the outer corners cut by 3 pixels. For x = 20, y = 0 and w
        // = 45 it runs (20,18), (20,3), (23,0), (61,0), (64,3), (64,19).
        const POINT outline[] = {{x, y + h - 1}, {x, y + 3},         {x + 3, y},
                                 {x + w - 4, y}, {x + w - 1, y + 3}, {x + w - 1, y + h}};
        dc_.Polyline(outline, 6);
        if (config_.TabBorder3d) {
          Line(x + 1, y + h - 1, x + 1, y + 3, whitePen_);
          Line(x + 3, y + 1, x + w - 3, y + 1, whitePen_);
        }
      } else {
        const POINT outline[] = {{x, y},
                                 {x, y + h - 4},
                                 {x + 3, y + h - 1},
                                 {x + w - 4, y + h - 1},
                                 {x + w - 1, y + h - 4},
                                 {x + w - 1, y - 1}};
        dc_.Polyline(outline, 6);
        if (config_.TabBorder3d) {
          Line(x + 1, y, x + 1, y + h - 4, whitePen_);
          Line(x + 3, y + h - 2, x + w - 3, y + h - 2, whitePen_);
        }
      }
      // The current tab gets no base line, so it looks joined to the icon area.
      if (!current) BaseLine(x, x + w, BaseY());
    }
    // Tab codes count down from kHitFirstTab: the third visible tab is kHitFirstTab - 2. The
    // two-pixel inset spares the border and its white companion.
    if (state_.pressed == kHitFirstTab - j)
      dc_.FillSolidRect(CRect(x + 2, y + 2, x + w - 2, y + h - 2), context_.highlightColor);
    dc_.SetBkMode(TRANSPARENT);
    dc_.SelectObject(const_cast<CFont*>(current ? &resources_.currentTabFont : &resources_.font));
    const std::wstring& name = config_.Groups[size_t(tab.group)].Name;
    const int width = dc_.GetTextExtent(name).cx;
    // A 45-pixel tab has 41 pixels for text: a name of up to 41 is centred whole, one of 42 or 43
    // is centred with an ellipsis, and a wider one starts at the left with an ellipsis.
    const bool fits = width <= w - 2;
    RECT text{x + 2, y + 2, x + w - 2, y + h - 2};
    // A name wider than its tab ends in an ellipsis, so that it is seen to be cut.
    const UINT cut = width > text.right - text.left ? DT_END_ELLIPSIS : 0;
    dc_.DrawText(name, &text, (fits ? DT_CENTER : DT_LEFT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | cut);
    // The labels drawn later measure and draw with whatever font is selected, so the common one is
    // put back.
    dc_.SelectObject(const_cast<CFont*>(&resources_.font));
  }

  void DrawTabs() {
    const TabLayout& t = state_.tabs;
    const int w = state_.geometry.width;
    for (size_t j = 0; j < t.tabs.size(); ++j) DrawTab(t.tabs[j], int(j));
    const int end = t.tabs.empty() ? t.left : t.tabs.back().x + t.tabs.back().width;
    // Covers the gap between the last tab that fits and the right end of the strip. With that tab
    // ending at 200 and 45 wide, the line runs on to 245, past the edge of a 240-pixel item.
    if (t.overflow && config_.TabLineExtend) {
      const int lastWidth = t.tabs.empty() ? 0 : t.tabs.back().width;
      BaseLine(end, end + lastWidth, BaseY());
    }
    if (!config_.TabLineExtend) return;
    // Bordered tabs have drawn their own pieces and the current one must stay open, so only the
    // stretches outside the tabs are added. Without borders one line spans the full width, under
    // the current tab too.
    if (config_.TabBorder) {
      BaseLine(0, t.left, BaseY());
      BaseLine(t.overflow ? t.right : end, w, BaseY());
    } else {
      BaseLine(0, w, BaseY());
    }
    if (config_.TabLineWrapAround) {
      // The edge opposite the bar: row 0, or row 99 for an item height of 100.
      const int far = config_.MenuAtBottom ? 0 : config_.ItemHeight - 1;
      const int b = BaseY();
      Line(0, b, 0, far, textPen_);
      Line(w - 1, b, w - 1, far, textPen_);
      Line(0, far, w, far, textPen_);
      if (config_.TabBorder3d) Line(1, b, 1, far, whitePen_);
    }
  }

  void DrawPicture(const CBitmap& picture, int x, bool inverted) {
    if (!picture.IsValid()) return;
    CDC source;
    source.CreateCompatibleDC(&dc_);
    source.SelectObject(const_cast<CBitmap*>(&picture));
    const int y = state_.geometry.picturesY;
    // Inverting turns the picture's white ground black, so a pressed picture shows as a solid
    // square.
    if (inverted)
      dc_.BitBlt(x, y, kPictureSize, kPictureSize, &source, 0, 0, NOTSRCCOPY);
    else
      dc_.TransparentBlt(x, y, kPictureSize, kPictureSize, &source, 0, 0, kPictureSize, kPictureSize, kWhite);
  }

  void DrawPictures() {
    const int w = state_.geometry.width;
    const GroupPictures& p = Pictures();
    if (config_.ArrowIconsEnable) {
      // Reversing swaps the hit codes together with the positions, because a code names the slot
      // and not the action. At width 240 the previous-page picture moves from x = 202 to 220 and
      // then answers to kHitRightSlot.
      const bool reversed = config_.ReverseArrows != 0;
      const int leftX = reversed ? w - kSettingsSlotWidth : w - kArrowSlotsWidth;
      const int rightX = reversed ? w - kArrowSlotsWidth : w - kSettingsSlotWidth;
      const int leftCode = reversed ? kHitRightSlot : kHitLeftSlot;
      const int rightCode = reversed ? kHitLeftSlot : kHitRightSlot;
      const bool severalPages = controller_.HasSeveralPages();
      // Hidden tabs take over the previous-page slot, even when there is just one page.
      if (!controller_.AllTabsVisible())
        DrawPicture(p.tabScroll, leftX, state_.pressed == leftCode);
      else if (severalPages)
        DrawPicture(p.previousPage, leftX, state_.pressed == leftCode);
      if (severalPages) DrawPicture(p.nextPage, rightX, state_.pressed == rightCode);
    }
    if (config_.SettingsIconEnable) DrawPicture(p.settings, 0, state_.pressed == kHitSettings);
  }

  void DrawIcons() {
    const ItemGeometry& g = state_.geometry;
    const LauncherGroup& group = Group();
    for (const IconCell& cell :
         IconFlow(config_, state_.currentGroup, state_.firstShown[size_t(state_.currentGroup)], g)) {
      // Filled first, so that icon and label lie on top of the highlight.
      if (cell.item == state_.pressed) dc_.FillSolidRect(cell.rect, context_.highlightColor);
      DrawIconAndLabel(cell.item, cell.rect.left + group.HMargin, cell.rect.top + group.VMargin);
    }
  }

  void DrawIconAndLabel(int index, int x, int y) {
    const LauncherGroup& group = Group();
    const LauncherItem& item = group.Items[size_t(index)];
    const int s = group.IconSize, lw = state_.geometry.labelWidth, lh = state_.geometry.labelHeight;
    const bool below = group.IconNameBottom != 0;
    // Drawn ahead of the check below, so names already show while the icons are not loaded.
    if (group.IconNameEnable) DrawLabel(item.Name, x, y, s, lw, lh, below);
    if (!resources_.iconsLoaded) return;
    // Centred over a label at least as wide: a 32-pixel icon over a 60-pixel label moves right by
    // 14.
    const int iconX = below && lw >= s ? x + (lw - s) / 2 : x;
    const CImageList& large = resources_.largeIcons[size_t(state_.currentGroup)];
    const CImageList& small = resources_.smallIcons[size_t(state_.currentGroup)];
    if ((s == 16 || s == 32) && item.IconPath.empty()) {
      (s == 32 ? large : small).Draw(&dc_, index, POINT{iconX, y}, ILD_TRANSPARENT);
      return;
    }
    // Scaling starts from the nearer image: size 24 uses the large one, size 20 the small one.
    const gfx::Icon icon = (s > 23 ? large : small).ExtractIcon(index);
    if (icon.Empty()) return;
    // The image on a magenta square of its own size, scaled to the icon size with
    // magenta transparent.
    CBitmap square;
    square.CreateBitmap(icon.Width(), icon.Height(), kMagenta);
    // Declared after `square`, so it is destroyed first and the bitmap outlives its selection.
    CDC squareDc;
    squareDc.CreateCompatibleDC(&dc_);
    squareDc.SelectObject(&square);
    squareDc.DrawIcon(0, 0, icon);
    dc_.TransparentBlt(iconX, y, s, s, &squareDc, 0, 0, icon.Width(), icon.Height(), kMagenta);
  }

  int Width(const std::wstring& text) const { return int(dc_.GetTextExtent(text).cx); }

  void DrawLabel(const std::wstring& name, int x, int y, int s, int lw, int lh, bool below) {
    const LabelPlan plan = PlanLabel(name, below, lw, [this](const std::wstring& t) { return Width(t); });
    if (plan.shortened) {
      // The dots start where the shortened text ends, so its width is measured again with the same
      // font.
      const int shownWidth = Width(plan.text);
      if (below) {
        RECT text{x + 2, y + s, x + 2 + shownWidth, y + s + lh};
        dc_.DrawText(plan.text, &text, DT_WORDBREAK | DT_NOPREFIX);
        RECT dots{x + 2 + shownWidth, y + s, x + lw, y + s + lh};
        dc_.DrawText(L"..", &dots, DT_NOPREFIX);
      } else {
        RECT text{x + s + 2, y, x + s + 2 + shownWidth, y + s};
        dc_.DrawText(plan.text, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        RECT dots{x + s + 2 + shownWidth, y, x + s + lw, y + s};
        dc_.DrawText(L"..", &dots, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
    } else if (below) {
      // A label narrower than its icon is centred across the icon's width instead.
      RECT text{x, y + s, x + std::max(lw, s), y + s + lh};
      dc_.DrawText(name, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    } else {
      RECT text{x + s + 2, y, x + s + lw, y + s};
      dc_.DrawText(name, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  }

  CDC& dc_;
  const LauncherConfig& config_;
  ItemController& controller_;
  const ItemState& state_;
  const ItemResources& resources_;
  const PaintContext& context_;
  CPen textPen_, whitePen_;
};

}  // namespace

void PaintItem(CDC& dc, const LauncherConfig& config, ItemController& controller, const ItemState& state,
               const ItemResources& resources, const PaintContext& context) {
  Painter(dc, config, controller, state, resources, context).Paint();
}

}  // namespace today
