// The handheld screen in the browser: draws the window stack of each snapshot the
// program publishes and sends the user's taps and keys back as events.
import { Connection } from './connection.js';
import { createNode } from './controls.js';
import { element, place, setClass, setText, arrange } from './dom.js';
import { renderStatusLine } from './statusline.js';
import { closeOpenCombo } from './textinput.js';

const SCREEN = { width: 240, height: 320 };
const MENU_BAR_HEIGHT = 26;
const NOTICE_MS = 5000;

const $ = (id) => document.getElementById(id);
const screen = $('screen');
const windowsLayer = $('windows');
const titleBar = $('titlebar');
const titleIcon = $('title-icon');
const caption = $('caption');
const okButton = $('title-ok');
const cancelButton = $('title-cancel');
const notice = $('notice');
const statusLine = $('statusline');
const inputPanel = $('inputpanel');
const busyLayer = $('busy');
const busyOperation = $('busy-operation');
const busyWait = $('busy-wait');
const busyTotal = $('busy-total');
const busyTap = $('busy-tap');
const busyCancel = $('busy-cancel');
const TAP_NOTICE_MS = 1500;
const offlineLayer = $('offline');
const endedLayer = $('ended');

let state = null;
let stateReceivedAt = 0;
let lastFocus = 0;
let noticeTimer = null;

function showNotice(text) {
  setText(notice, text);
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(() => setText(notice, ''), NOTICE_MS);
}

const connection = new Connection({
  onState: (next, receivedAt, isNew) => {
    stateReceivedAt = receivedAt;
    if (!state || next.revision !== state.revision) {
      state = next;
      render();
    } else {
      state = next;
    }
    if (isNew) renderBusy();
  },
  // A refused event says why in the program's own terms (a window handle, a kind): that
  // is kept for the console and the tests, never shown to the user.
  onRefused: (reason, internal) => {
    if (!internal) {
      showNotice(reason);
      return;
    }
    document.body.dataset.refused = reason;
    console.info(`event refused: ${reason}`);
  },
  onEnded: (ended) => {
    busyLayer.hidden = true;
    offlineLayer.hidden = true;
    windowsLayer.inert = true;
    titleBar.inert = true;
    setText($('ended-text'), ended.message);
    endedLayer.hidden = false;
    document.body.dataset.ended = ended.how;
  },
  onLink: (status) => {
    offlineLayer.hidden = status === 'online';
    if (status === 'offline') setText($('offline-text'), 'The program does not answer. Trying again…');
    if (status === 'forbidden')
      setText($('offline-text'), 'This page has no valid session: open the URL that the program printed when it started.');
  },
});

// The window the page's own input addressed last. The program moves its focus to a
// control when it takes input for it, which may come after the user has gone on to the
// next field (a field's text is sent when it is left): that move must not pull the caret
// back.
let lastAddressed = 0;

const ctx = {
  send: (event) => {
    if (isBusy()) {
      sayPleaseWait();
      return Promise.resolve(null);
    }
    if (event.window) lastAddressed = event.window;
    return connection.send(event);
  },
};

// --- The window stack -------------------------------------------------------------

const nodes = new Map(); // handle -> node
let generation = 0;
const dim = element('div', 'dim');

function renderWindow(w) {
  let node = nodes.get(w.handle);
  if (!node || node.kind !== w.kind) {
    if (node) node.el.remove();
    node = createNode(w.kind, ctx);
    node.handle = w.handle;
    nodes.set(w.handle, node);
  }
  node.generation = generation;
  node.update(w, state);
  const el = node.el;
  el.dataset.handle = String(w.handle);
  el.dataset.id = String(w.id);
  el.dataset.kind = w.kind;
  if (node.place) node.place(w);
  else place(el, w.rect);
  el.hidden = !w.visible;
  setClass(el, 'disabled', !w.enabled);
  setClass(el, 'focused', w.focused);
  applyFont(el, w.font);
  if (!node.skipChildren) {
    const container = node.content || el;
    arrange(
      container,
      w.children.map((child) => renderWindow(child).el),
    );
  }
  return node;
}

// A window given its own font (WM_SETFONT) shows its weight and face; the others keep
// the screen's system font from the style sheet.
function applyFont(el, font) {
  el.style.fontWeight = font && font.weight >= 600 ? 'bold' : '';
  el.style.fontFamily = font && /^arial$/i.test(font.face) ? 'Arial, "Liberation Sans", sans-serif' : '';
}

function topWindow() {
  for (let i = state.stack.length - 1; i >= 0; i--) {
    const w = state.stack[i];
    if (w.visible && !w.noActivate) return w;
  }
  return null;
}

function render() {
  generation += 1;
  const layers = [];
  const top = topWindow();
  const topIndex = top ? state.stack.indexOf(top) : -1;
  state.stack.forEach((w, index) => {
    if (w.kind === 'messagebox' && w.handle === state.messageBox) layers.push(dim);
    const el = renderWindow(w).el;
    // A dialog shorter or narrower than the screen still covers the space down to the menu
    // bar and across to the screen's right edge, as on the handheld: the window below
    // never shows under it or beside it.
    const workBottom = SCREEN.height - MENU_BAR_HEIGHT;
    const dialog = w.kind === 'dialog' && !w.noActivate;
    const covers = dialog && w.rect.y + w.rect.height < workBottom;
    el.style.minHeight = covers ? `${workBottom - w.rect.y}px` : '';
    const coversWidth = dialog && w.rect.x + w.rect.width < SCREEN.width;
    el.style.minWidth = coversWidth ? `${SCREEN.width - w.rect.x}px` : '';
    // Only the window on top takes the keyboard and the pointer: Tab never reaches the
    // controls of a window below it.
    el.inert = index < topIndex;
    layers.push(el);
  });
  arrange(windowsLayer, layers);
  renderStatusLine(statusLine, state.statusLine);
  while (windowsLayer.children.length > layers.length) windowsLayer.lastChild.remove();
  for (const [handle, node] of nodes) {
    if (node.generation !== generation) {
      node.el.remove();
      nodes.delete(handle);
    }
  }
  renderTitle();
  // The handheld's input panel, raised while an edit box wants typing: the page's own
  // keyboard does the typing, the bar shows the panel's place on the screen.
  inputPanel.hidden = !state.inputPanel;
  focusMessageBox(top);
  applyFocus();
  document.body.dataset.revision = String(state.revision);
}

// The program's focus becomes the page's. While the page is busy (inert) an element
// cannot take it: it is given once the page takes input again.
function applyFocus() {
  if (!state || state.focus === lastFocus) return;
  const target = nodes.get(state.focus)?.focusTarget;
  const followsOwnInput = state.focus === lastAddressed;
  if (!target || followsOwnInput || target.disabled || document.activeElement === target) {
    lastFocus = state.focus;
    return;
  }
  target.focus({ preventScroll: true });
  if (document.activeElement === target) lastFocus = state.focus;
}

// A message box takes the focus when it opens, on its default button, so that Enter
// answers it; the keys below answer it too.
let focusedBox = 0;
function focusMessageBox(top) {
  const box = top && top.kind === 'messagebox' ? top : null;
  if (!box) {
    focusedBox = 0;
    return;
  }
  if (box.handle === focusedBox) return;
  const button = defaultButtonOf(box);
  if (!button) return;
  focusedBox = box.handle;
  button.focus({ preventScroll: true });
}

function defaultButtonOf(box) {
  const node = nodes.get(box.handle);
  return node ? node.el.querySelector(`.mb-buttons [data-button="${defaultCode(box)}"]`) : null;
}

// The code of the button Enter answers: the one the box names, else its first.
function defaultCode(box) {
  const s = box.state || {};
  return s.defaultButton || (s.buttons && s.buttons[0]) || 1;
}

// The title bar shows the caption of the dialog or sheet on top, with its small icon at
// the left, its OK (Done on a full-screen dialog) and Cancel; a message box above it
// leaves them disabled.
function captionWindow() {
  for (let i = state.stack.length - 1; i >= 0; i--) {
    const w = state.stack[i];
    if (w.visible && (w.kind === 'dialog' || w.kind === 'sheet')) return i;
  }
  return -1;
}

function renderTitle() {
  const index = captionWindow();
  const owner = index >= 0 ? state.stack[index] : null;
  // Sheets have no caption: the title is then the one of the nearest window below that has one.
  let titled = index;
  while (titled > 0 && state.stack[titled].text === '') titled--;
  const named = titled >= 0 ? state.stack[titled] : null;
  setText(caption, named ? named.text : '');
  renderTitleIcon(named && named.kind === 'dialog' ? named.state.icon : 0);
  const top = topWindow();
  const active = !!owner && !!top && top.handle === owner.handle;
  const hasOk = !!owner && !(owner.kind === 'dialog' && owner.state.okButton === false);
  okButton.hidden = !hasOk;
  setText(okButton, owner && owner.state.fullScreen ? 'Done' : 'OK');
  cancelButton.hidden = !owner;
  okButton.disabled = cancelButton.disabled = !active;
  titleBar.dataset.handle = owner ? String(owner.handle) : '';
}

// The icon is a resource number; the server draws it.
function renderTitleIcon(icon) {
  const shown = Number.isInteger(icon) && icon > 0;
  titleIcon.hidden = !shown;
  if (!shown) return;
  const src = `/api/picture/${icon}.png?size=16`;
  if (titleIcon.getAttribute('src') !== src) titleIcon.src = src;
}

async function flushTyping() {
  const pending = [];
  for (const node of nodes.values()) if (node.flush) pending.push(node.flush());
  await Promise.all(pending);
}

okButton.addEventListener('click', async () => {
  const owner = state && state.stack[captionWindow()];
  if (!owner) return;
  await flushTyping();
  ctx.send({ type: 'ok', window: owner.handle });
});
cancelButton.addEventListener('click', () => {
  const owner = state && state.stack[captionWindow()];
  if (owner) ctx.send({ type: 'cancel', window: owner.handle });
});

// --- Busy: the wait cursor, and what the receiver is waiting for ------------------------

function isBusy() {
  return !!state && (state.busy.on || !!state.wait);
}

// The action keeps its title between its waits (the wait cursor alone says nothing).
let shownAction = { since: -1, title: '' };
let tapTimer = null;

// What a background job waits for (the receiver opened again after a lost link): a line
// in the menu bar, while the user carries on.
const backgroundWait = $('background-wait');
function renderBackground() {
  const wait = state && !connection.ended ? state.background : null;
  backgroundWait.hidden = !wait;
  if (!wait) {
    setText(backgroundWait, '');
    return;
  }
  const waited = Math.floor((wait.waitedMs + performance.now() - stateReceivedAt) / 1000);
  const text = `${wait.title}: ${wait.waitingFor}, ${waited} s`;
  setText(backgroundWait, text);
  backgroundWait.title = text;
}

function renderBusy() {
  renderBackground();
  const on = isBusy() && !connection.ended;
  busyLayer.hidden = !on;
  windowsLayer.inert = on;
  titleBar.inert = on;
  document.body.dataset.busy = on ? 'on' : 'off';
  if (!on) {
    for (const line of [busyOperation, busyWait, busyTotal, busyTap]) setText(line, '');
    busyCancel.hidden = true;
    shownAction = { since: -1, title: '' };
    applyFocus();
    return;
  }
  const sinceState = performance.now() - stateReceivedAt;
  const wait = state.wait;
  const actionSince = state.busy.actionSinceMs;
  if (wait) shownAction = { since: actionSince, title: wait.title };
  setText(busyOperation, shownAction.since === actionSince ? shownAction.title : '');
  if (wait) {
    const waited = Math.floor((wait.waitedMs + sinceState) / 1000);
    const limit = Math.round(wait.limitMs / 1000);
    setText(busyWait, `${wait.waitingFor}: ${waited} s of ${wait.fixedLength ? '' : 'at most '}${limit} s`);
  } else {
    setText(busyWait, '');
  }
  const total = state.action ? Math.floor((state.action.elapsedMs + sinceState) / 1000) : 0;
  setText(busyTotal, total >= 1 ? `${total} s in all` : '');
  busyCancel.hidden = !(wait && wait.cancellable);
}

// A long wait can be given up: the program's operation then fails as on a time-out.
async function cancelWait() {
  if (busyCancel.hidden) return;
  try {
    const response = await fetch('/api/cancel-wait', {
      method: 'POST',
      credentials: 'same-origin',
      headers: { 'Content-Type': 'application/json' }, // as every request that changes something
      body: '{}',
    });
    if (!response.ok) showNotice('nothing to cancel any more');
  } catch (error) {
    showNotice('the program cannot be reached');
  }
}
busyCancel.addEventListener('pointerdown', (e) => e.stopPropagation());
busyCancel.addEventListener('click', cancelWait);

// A tap or key while busy is answered, so that it does not seem lost.
function sayPleaseWait() {
  setText(busyTap, 'Please wait');
  clearTimeout(tapTimer);
  tapTimer = setTimeout(() => setText(busyTap, ''), TAP_NOTICE_MS);
}
busyLayer.addEventListener('pointerdown', sayPleaseWait);
setInterval(() => {
  if (isBusy()) renderBusy();
  else if (state && state.background) renderBackground();
}, 250);

// Input while busy goes nowhere: the overlay takes the pointer, keys are dropped.
document.addEventListener(
  'keydown',
  (e) => {
    if (!isBusy()) return;
    e.preventDefault();
    e.stopPropagation();
    if (e.key === 'Escape' && !busyCancel.hidden) cancelWait();
    else sayPleaseWait();
  },
  true,
);

// --- Escape: an open list closes, else the message box or dialog on top, as Cancel -------

// A message box takes Escape as Cancel, else as No, or as OK when OK is its only button.
function escapeAnswer(box) {
  const buttons = (box.state && box.state.buttons) || [];
  if (buttons.includes(2)) return 'cancel';
  if (buttons.includes(7)) return 'no';
  if (buttons.length === 1 && buttons[0] === 1) return 'ok';
  return null;
}

document.addEventListener('keydown', async (e) => {
  if (!state || isBusy() || e.key !== 'Escape') return;
  e.preventDefault();
  if (closeOpenCombo()) return;
  await flushTyping();
  const top = topWindow();
  if (top && top.kind === 'messagebox') {
    const button = escapeAnswer(top);
    if (button) ctx.send({ type: 'answer', window: top.handle, button });
    return;
  }
  const owner = state.stack[captionWindow()];
  if (owner && !cancelButton.hidden && !cancelButton.disabled) ctx.send({ type: 'cancel', window: owner.handle });
});

// --- Keys: Enter and Backspace go to the focused control ----------------------------

function handleOf(e) {
  const holder = e && e.closest ? e.closest('[data-handle]') : null;
  return holder && holder.dataset.handle ? Number(holder.dataset.handle) : 0;
}

document.addEventListener('keydown', async (e) => {
  if (!state || isBusy()) return;
  if (e.key !== 'Enter' && e.key !== 'Backspace') return;
  const target = e.target;
  const typing = target.matches && target.matches('input[type=text], input[type=password], textarea');
  if (e.key === 'Backspace' && typing && !target.readOnly) return; // the field edits itself and sends its text
  if (e.key === 'Enter' && target.tagName === 'TEXTAREA') return; // a new line in a multi-line box
  e.preventDefault();
  const top = topWindow();
  if (top && top.kind === 'messagebox') {
    // Enter answers with the focused button of the box, else its default one.
    if (e.key !== 'Enter') return;
    const focused = target.closest && target.closest('.mb-buttons [data-button]');
    const inBox = focused && handleOf(focused) === top.handle;
    const code = inBox ? Number(focused.dataset.button) : defaultCode(top);
    ctx.send({ type: 'answer', window: top.handle, button: code });
    return;
  }
  const handle = handleOf(target) || state.focus || (top ? top.handle : 0);
  if (!handle) return;
  await flushTyping();
  ctx.send({ type: 'key', window: handle, key: e.key === 'Enter' ? 'enter' : 'backspace' });
});

// --- The screen scales to the window (and to a phone) ------------------------------

function fit() {
  const scale = Math.min(window.innerWidth / SCREEN.width, window.innerHeight / SCREEN.height);
  screen.style.transform = `scale(${scale})`;
  const frame = $('frame');
  frame.style.width = `${SCREEN.width * scale}px`;
  frame.style.height = `${SCREEN.height * scale}px`;
}
window.addEventListener('resize', fit);
fit();

// A touch screen gets rows a finger can hit in the drop-down lists (style.css).
const touch = navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches;
document.documentElement.classList.toggle('touch', touch);

// The token has done its work once the session cookie is set: keep it out of the
// address bar and the history.
if (location.search.includes('token=')) history.replaceState(null, '', '/');

connection.run();
