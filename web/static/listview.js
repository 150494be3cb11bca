// List views: report view with its column header, and the icon, small-icon and list
// views. A tap on a row selects it (with Ctrl it toggles in a multiple-selection list), a
// tap on empty space is index -1, a tap on a column header is a headerClick.
import { element, setText, setClass, setAlign } from './dom.js';

const ROW_HEIGHT = 16;
const DOUBLE_TAP_MS = 500;
const FORMAT_ALIGN = { 0: 0, 1: 2, 2: 1 }; // LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_CENTER

function imageUrl(list, image) {
  return `/api/imagelist/${list.id}/${image}.png?revision=${list.revision}`;
}

// `list` is the image list's entry in the snapshot (id, size, count, revision).
function setIcon(holder, list, image) {
  let icon = holder.querySelector(':scope > img.icon');
  if (!list || image < 0 || image >= list.count) {
    if (icon) icon.remove();
    return;
  }
  if (!icon) {
    icon = element('img', 'icon');
    icon.alt = '';
    icon.addEventListener('error', () => (icon.hidden = true));
    holder.prepend(icon);
  }
  icon.style.width = `${list.width}px`;
  icon.style.height = `${list.height}px`;
  const src = imageUrl(list, image);
  if (icon.getAttribute('src') !== src) {
    icon.hidden = false;
    icon.src = src;
  }
}

export function createListView(ctx) {
  const el = element('div', 'listview');
  el.tabIndex = 0;
  const header = element('div', 'lv-header');
  const body = element('div', 'lv-body');
  el.append(header, body);
  let topIndex = -1;

  header.addEventListener('click', (e) => {
    const column = e.target.closest('.column');
    if (column) ctx.send({ type: 'headerClick', window: node.handle, index: Number(column.dataset.index) });
  });
  // A second tap on the same row soon after the first is a double tap: it chooses the
  // row (the program activates it, as Enter does).
  let lastTap = { index: -2, at: 0 };
  body.addEventListener('click', (e) => {
    const row = e.target.closest('[data-index]');
    const index = row ? Number(row.dataset.index) : -1;
    const event = { type: 'selectItem', window: node.handle, index };
    if (e.ctrlKey || e.metaKey) event.toggle = true;
    const now = performance.now();
    if (index >= 0 && !event.toggle && index === lastTap.index && now - lastTap.at < DOUBLE_TAP_MS) {
      event.activate = true;
      lastTap = { index: -2, at: 0 };
    } else {
      lastTap = { index, at: now };
    }
    ctx.send(event);
  });

  // A header whose items the program draws itself (a sort mark, shortened titles) has a
  // surface: its picture is shown behind the column cells, which stay the tap targets.
  let headerPicture = '';
  const renderHeaderPicture = (w, s) => {
    const child = (w.children || []).find((c) => c.handle === s.header);
    const surface = child && child.surface;
    const src = surface ? `/api/surface/${child.handle}.png?revision=${surface.revision}` : '';
    setClass(header, 'drawn', !!surface);
    if (src === headerPicture) return;
    headerPicture = src;
    header.style.backgroundImage = src ? `url("${src}")` : '';
  };

  const renderHeader = (s, show) => {
    header.hidden = !show;
    if (!show) return;
    const columns = s.columns;
    while (header.children.length > columns.length) header.lastChild.remove();
    while (header.children.length < columns.length) {
      const cell = element('div', 'column');
      cell.dataset.index = String(header.children.length);
      header.append(cell);
    }
    columns.forEach((c, i) => {
      const cell = header.children[i];
      setText(cell, c.title);
      cell.setAttribute('aria-label', c.title);
      cell.style.width = `${c.width}px`;
      setAlign(cell, FORMAT_ALIGN[c.format] ?? 0);
    });
  };

  // Long lists keep only the rows near the visible part in the page: spacers stand for
  // the others, so a list of thousands of stations stays quick to update and scroll.
  const VIRTUAL_ROWS = 200; // more rows than this are drawn in part
  const EXTRA_ROWS = 30; // drawn above and below the visible part
  const topSpacer = element('div', 'lv-spacer');
  const bottomSpacer = element('div', 'lv-spacer');
  let lastRender = null;

  const renderRows = (w, s, state) => {
    lastRender = { w, s, state };
    const report = s.view === 'report';
    const iconView = s.view === 'icon';
    const listId = iconView ? s.largeImages : s.smallImages;
    const images = (state.imageLists || []).find((l) => l.id === listId);
    const columnCount = report ? Math.max(s.columns.length, 1) : 1;
    const showSelection = w.focused || s.showSelectionAlways;
    const virtual = !iconView && s.items.length > VIRTUAL_ROWS;
    let from = 0;
    let to = s.items.length;
    if (virtual) {
      const visible = Math.ceil((body.clientHeight || w.rect.height) / ROW_HEIGHT);
      from = Math.max(0, Math.floor(body.scrollTop / ROW_HEIGHT) - EXTRA_ROWS);
      to = Math.min(s.items.length, from + visible + 2 * EXTRA_ROWS);
    }
    topSpacer.style.height = `${from * ROW_HEIGHT}px`;
    bottomSpacer.style.height = `${(s.items.length - to) * ROW_HEIGHT}px`;
    if (virtual && topSpacer.parentNode !== body) body.prepend(topSpacer);
    if (virtual && bottomSpacer.parentNode !== body) body.append(bottomSpacer);
    if (!virtual) {
      topSpacer.remove();
      bottomSpacer.remove();
    }
    const rows = [...body.children].filter((c) => c !== topSpacer && c !== bottomSpacer);
    const count = to - from;
    while (rows.length > count) rows.pop().remove();
    while (rows.length < count) {
      const row = element('div', iconView ? 'lv-item' : 'lv-row');
      if (virtual) bottomSpacer.before(row);
      else body.append(row);
      rows.push(row);
    }
    for (let k = 0; k < count; k++) {
      const i = from + k;
      const item = s.items[i];
      const row = rows[k];
      row.dataset.index = String(i);
      const cellCount = report ? columnCount : 1;
      while (row.children.length > cellCount) row.lastChild.remove();
      while (row.children.length < cellCount) {
        const cell = element('div', 'cell');
        cell.append(element('span', 'cell-text'));
        row.append(cell);
      }
      for (let c = 0; c < cellCount; c++) {
        const cell = row.children[c];
        setText(cell.lastChild, item.texts[c] ?? '');
        if (report) {
          const column = s.columns[c];
          cell.style.width = column ? `${column.width}px` : '100%';
          setAlign(cell, FORMAT_ALIGN[column?.format] ?? 0);
        }
        if (c === 0) setIcon(cell, images, item.image);
      }
      setClass(row, 'selected', item.selected && showSelection);
      setClass(row, 'focused-item', item.focused && w.focused);
      setClass(row, 'cut', !!item.cut);
      row.setAttribute('aria-selected', item.selected ? 'true' : 'false');
    }
  };
  body.addEventListener('scroll', () => {
    if (lastRender && lastRender.s.items.length > VIRTUAL_ROWS) renderRows(lastRender.w, lastRender.s, lastRender.state);
  });

  const node = {
    el,
    focusTarget: el,
    update(w, state) {
      const s = w.state;
      el.dataset.view = s.view;
      setClass(el, 'grid', !!s.gridLines);
      setClass(el, 'noscroll', !!s.noScroll);
      renderHeader(s, s.view === 'report' && !s.noColumnHeader);
      renderHeaderPicture(w, s);
      renderRows(w, s, state);
      if (s.topIndex !== topIndex) {
        topIndex = s.topIndex;
        body.scrollTop = topIndex * ROW_HEIGHT;
      }
    },
    // The list view draws its own column header; the header child is not shown again.
    skipChildren: true,
  };
  return node;
}
