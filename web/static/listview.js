// List views: report view with its column header, and the icon, small-icon and list
// views. A tap on a row selects it (with Ctrl it toggles in a multiple-selection list), a
// tap on empty space is index -1, a tap on a column header is a headerClick.
import { element, setText, setClass, setAlign } from './dom.js';

const ROW_HEIGHT = 16;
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
  body.addEventListener('click', (e) => {
    const row = e.target.closest('[data-index]');
    const index = row ? Number(row.dataset.index) : -1;
    const event = { type: 'selectItem', window: node.handle, index };
    if (e.ctrlKey || e.metaKey) event.toggle = true;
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

  const renderRows = (w, s, state) => {
    const report = s.view === 'report';
    const iconView = s.view === 'icon';
    const listId = iconView ? s.largeImages : s.smallImages;
    const images = (state.imageLists || []).find((l) => l.id === listId);
    const columnCount = report ? Math.max(s.columns.length, 1) : 1;
    const showSelection = w.focused || s.showSelectionAlways;
    while (body.children.length > s.items.length) body.lastChild.remove();
    while (body.children.length < s.items.length) {
      const row = element('div', iconView ? 'lv-item' : 'lv-row');
      row.dataset.index = String(body.children.length);
      body.append(row);
    }
    s.items.forEach((item, i) => {
      const row = body.children[i];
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
      row.setAttribute('aria-selected', item.selected ? 'true' : 'false');
    });
  };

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
