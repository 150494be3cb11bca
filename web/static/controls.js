// One renderer per window kind. A renderer makes the elements of a window once and
// updates them from each snapshot; it sends the user's input as events (ui/README.md).
import { element, setText, setClass, withoutMnemonic, setAlign } from './dom.js';
import { createListView } from './listview.js';
import { createSurface, surfacePicture } from './surface.js';
import { createEdit, createCombo } from './textinput.js';

const BUTTON_NAMES = { 1: 'OK', 2: 'Cancel', 3: 'Abort', 4: 'Retry', 5: 'Ignore', 6: 'Yes', 7: 'No' };

function createContainer(className) {
  const el = element('div', className);
  return { el, content: el, update() {} };
}

// A dialog that paints itself (a preview drawn at its pixels) shows its surface behind
// its controls.
function createDialog() {
  const el = element('div', 'dialog');
  const pixels = surfacePicture(el, 'dialog-surface');
  return { el, content: el, update: (w) => pixels.update(w) };
}

function createStatic(ctx) {
  const el = element('div', 'static');
  const picture = element('img', 'picture');
  picture.alt = '';
  picture.hidden = true;
  const text = element('span', 'text');
  el.append(picture, text);
  el.addEventListener('click', () => ctx.send({ type: 'click', window: node.handle }));
  const node = {
    el,
    update(w) {
      const image = w.state.image || 0;
      picture.hidden = image === 0;
      if (image !== 0) {
        const src = `/api/picture/${image}.png?size=${Math.min(w.rect.width, w.rect.height) || 32}`;
        if (picture.getAttribute('src') !== src) picture.src = src;
      }
      setText(text, image !== 0 ? '' : withoutMnemonic(w.text));
      setAlign(el, w.state.align);
    },
  };
  return node;
}

function createButton(ctx) {
  const el = element('button', 'push');
  el.type = 'button';
  el.addEventListener('click', () => ctx.send({ type: 'click', window: node.handle }));
  const node = {
    el,
    focusTarget: el,
    update(w) {
      setText(el, withoutMnemonic(w.text));
      setClass(el, 'default', !!w.state.defaultButton);
      el.disabled = !w.enabled;
    },
  };
  return node;
}

// Check boxes and radio buttons: a tap is a click; the program decides the new state.
function createCheck(ctx, role) {
  const el = element('button', `check ${role}`);
  el.type = 'button';
  el.setAttribute('role', role);
  const box = element('span', 'box');
  const text = element('span', 'text');
  el.append(box, text);
  el.addEventListener('click', () => ctx.send({ type: 'click', window: node.handle }));
  const node = {
    el,
    focusTarget: el,
    update(w) {
      setText(text, withoutMnemonic(w.text));
      const check = w.state.check || 0;
      el.setAttribute('aria-checked', check === 1 ? 'true' : check === 2 ? 'mixed' : 'false');
      el.disabled = !w.enabled;
    },
  };
  return node;
}

function createGroupBox() {
  const el = element('div', 'groupbox');
  const legend = element('span', 'legend');
  el.append(legend);
  return {
    el,
    update(w) {
      setText(legend, withoutMnemonic(w.text));
      legend.hidden = w.text === '';
    },
  };
}

// A tab control whose tabs do not fit shows two arrows at its right end, as the
// handheld's does, that scroll the tabs; the selected tab is scrolled into view.
function createTab(ctx) {
  const el = element('div', 'tabs tab-control');
  const strip = element('div', 'tab-strip');
  const scroller = element('div', 'tab-scroller');
  const arrow = (text, label, direction) => {
    const b = element('button', 'tab-scroll');
    b.type = 'button';
    b.textContent = text;
    b.setAttribute('aria-label', label);
    b.addEventListener('click', () => scrollBy(direction));
    return b;
  };
  scroller.append(arrow('\u25C0', 'Earlier tabs', -1), arrow('\u25B6', 'Later tabs', 1));
  el.append(strip, scroller);
  const scrollBy = (direction) => {
    const tabs = [...strip.children];
    const left = strip.scrollLeft;
    const target =
      direction > 0
        ? tabs.find((t) => t.offsetLeft > left + 1)
        : tabs.filter((t) => t.offsetLeft < left - 1).pop();
    strip.scrollLeft = target ? target.offsetLeft : direction > 0 ? strip.scrollWidth : 0;
  };
  let shownSelection = -1;
  const node = {
    el,
    focusTarget: el,
    update(w) {
      const selected = w.state.selected;
      renderTabStrip(strip, w.state.tabs || [], selected, (index) =>
        ctx.send({ type: 'changeTab', window: node.handle, index }),
      );
      // Measured once the strip is in the page and laid out.
      requestAnimationFrame(() => {
        scroller.hidden = strip.scrollWidth <= strip.clientWidth + 1 && strip.scrollLeft === 0;
        const tab = strip.children[selected];
        if (!tab || selected === shownSelection || strip.clientWidth === 0) return;
        shownSelection = selected;
        if (tab.offsetLeft < strip.scrollLeft) strip.scrollLeft = tab.offsetLeft;
        else if (tab.offsetLeft + tab.offsetWidth > strip.scrollLeft + strip.clientWidth)
          strip.scrollLeft = tab.offsetLeft + tab.offsetWidth - strip.clientWidth;
      });
    },
  };
  el.tabIndex = 0;
  return node;
}

// The tab strip of a tab control or a property sheet.
export function renderTabStrip(strip, captions, selected, choose) {
  while (strip.children.length > captions.length) strip.lastChild.remove();
  while (strip.children.length < captions.length) {
    const tab = element('button', 'tab');
    tab.type = 'button';
    const index = strip.children.length;
    tab.addEventListener('click', () => {
      if (!tab.classList.contains('selected')) choose(index);
    });
    strip.append(tab);
  }
  captions.forEach((caption, i) => {
    const tab = strip.children[i];
    setText(tab, withoutMnemonic(caption));
    setClass(tab, 'selected', i === selected);
    tab.setAttribute('aria-selected', i === selected ? 'true' : 'false');
  });
}

function createSheet(ctx) {
  const el = element('div', 'sheet');
  const pages = element('div', 'pages');
  const strip = element('div', 'tabs sheet-tabs');
  el.append(pages, strip);
  const node = {
    el,
    content: pages,
    update(w) {
      const captions = w.state.pages || [];
      renderTabStrip(strip, captions, w.state.active, (index) =>
        ctx.send({ type: 'changeTab', window: node.handle, index }),
      );
      // The tabs sit below the pages, as the handheld shows them.
      let bottom = 0;
      for (const child of w.children) if (child.visible) bottom = Math.max(bottom, child.rect.y + child.rect.height);
      const stripHeight = 20;
      const top = bottom > 0 && bottom <= w.rect.height - stripHeight ? bottom : w.rect.height - stripHeight;
      strip.style.top = `${top}px`;
      strip.style.height = `${stripHeight}px`;
      strip.hidden = captions.length === 0;
    },
  };
  return node;
}

function createSlider(ctx) {
  const el = element('input', 'slider');
  el.type = 'range';
  let dragging = false;
  el.addEventListener('pointerdown', () => (dragging = true));
  el.addEventListener('change', () => {
    dragging = false;
    ctx.send({ type: 'sliderMoved', window: node.handle, position: Number(el.value) });
  });
  const node = {
    el,
    focusTarget: el,
    update(w) {
      el.min = w.state.min;
      el.max = w.state.max;
      setClass(el, 'vertical', !!w.state.vertical);
      if (!dragging && Number(el.value) !== w.state.position) el.value = w.state.position;
      el.disabled = !w.enabled;
    },
  };
  return node;
}

function createUpDown(ctx) {
  const el = element('div', 'updown');
  const up = element('button', 'up');
  const down = element('button', 'down');
  up.type = down.type = 'button';
  up.setAttribute('aria-label', 'Up');
  down.setAttribute('aria-label', 'Down');
  el.append(up, down);
  up.addEventListener('click', () => ctx.send({ type: 'spin', window: node.handle, delta: 1 }));
  down.addEventListener('click', () => ctx.send({ type: 'spin', window: node.handle, delta: -1 }));
  const node = {
    el,
    update(w) {
      up.disabled = down.disabled = !w.enabled;
    },
  };
  return node;
}

function createHeader(ctx) {
  const el = element('div', 'header');
  const node = {
    el,
    update(w) {
      const items = w.state.items || [];
      while (el.children.length > items.length) el.lastChild.remove();
      while (el.children.length < items.length) el.append(element('div', 'column'));
      items.forEach((item, i) => {
        const cell = el.children[i];
        setText(cell, item.text);
        cell.style.width = `${item.width}px`;
        setAlign(cell, item.format === 1 ? 2 : item.format === 2 ? 1 : 0);
      });
    },
  };
  return node;
}

function createMessageBox(ctx) {
  const el = element('div', 'messagebox');
  el.setAttribute('role', 'alertdialog');
  const caption = element('div', 'mb-caption');
  const body = element('div', 'mb-body');
  const icon = element('div', 'mb-icon');
  const text = element('div', 'mb-text');
  const buttons = element('div', 'mb-buttons');
  body.append(icon, text);
  el.append(caption, body, buttons);
  const node = {
    el,
    update(w) {
      setText(caption, w.state.caption || '');
      setText(text, w.text);
      icon.dataset.icon = w.state.icon || 'none';
      icon.hidden = !w.state.icon || w.state.icon === 'none';
      const codes = w.state.buttons || [1];
      const key = codes.join(',');
      if (buttons.dataset.codes !== key) {
        buttons.dataset.codes = key;
        buttons.replaceChildren();
        for (const code of codes) {
          const b = element('button', 'push');
          b.type = 'button';
          b.dataset.button = String(code);
          b.textContent = BUTTON_NAMES[code] || String(code);
          b.addEventListener('click', () => ctx.send({ type: 'answer', window: node.handle, button: code }));
          buttons.append(b);
        }
      }
    },
    // A message box grows with its text instead of cutting it.
    place(w) {
      el.style.left = `${w.rect.x}px`;
      el.style.top = `${w.rect.y}px`;
      el.style.width = `${w.rect.width}px`;
      el.style.minHeight = `${w.rect.height}px`;
    },
  };
  return node;
}

const RENDERERS = {
  static: createStatic,
  button: createButton,
  checkbox: (ctx) => createCheck(ctx, 'checkbox'),
  radio: (ctx) => createCheck(ctx, 'radio'),
  groupbox: createGroupBox,
  edit: createEdit,
  combobox: createCombo,
  listview: createListView,
  header: createHeader,
  tab: createTab,
  slider: createSlider,
  updown: createUpDown,
  custom: createSurface,
  dialog: createDialog,
  page: () => createContainer('page'),
  sheet: createSheet,
  messagebox: createMessageBox,
};

export function createNode(kind, ctx) {
  const make = RENDERERS[kind] || (() => createContainer('unknown'));
  const node = make(ctx);
  node.kind = kind;
  node.el.classList.add('w');
  return node;
}
