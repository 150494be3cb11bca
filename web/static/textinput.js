// Edit boxes and combo boxes. What the user types is sent as the field's whole new text
// (typeText) a moment after the last key, and at once before Enter or when the field is
// left; while the program has not yet taken those events, its older text does not
// overwrite what the user sees.
import { element, setText, setAlign } from './dom.js';

const TYPE_DELAY_MS = 120;

// Shared by the edit box and the edit part of an editable combo box.
function typedField(input, ctx, node) {
  let timer = null;
  let sequence = 0; // of the last typeText sent from this field
  let inFlight = 0;
  let dirty = false; // typed since the field was last set from the program
  const flush = () => {
    if (timer === null) return Promise.resolve();
    clearTimeout(timer);
    timer = null;
    inFlight += 1;
    return ctx.send({ type: 'typeText', window: node.handle, text: input.value }).then((seq) => {
      inFlight -= 1;
      if (seq) sequence = seq;
    });
  };
  input.addEventListener('input', () => {
    dirty = true;
    if (node.digitsOnly && /[^0-9]/.test(input.value)) input.value = input.value.replace(/[^0-9]/g, '');
    clearTimeout(timer);
    timer = setTimeout(flush, TYPE_DELAY_MS);
  });
  input.addEventListener('blur', flush);
  input.addEventListener('focus', () => {
    // A password field shows a mask of the stored text: typing replaces it.
    if (node.password && !dirty) input.select();
  });
  node.flush = flush;
  return {
    // Whether the program's text may replace the field's value now.
    mayShow(state) {
      if (timer !== null || inFlight > 0) return false;
      if (sequence && state.lastEvent < sequence) return false;
      return true;
    },
    shown() {
      dirty = false;
    },
    typed() {
      return dirty;
    },
  };
}

export function createEdit(ctx) {
  const node = { el: null };
  let input = null;
  let field = null;
  const make = (multiline) => {
    const next = element(multiline ? 'textarea' : 'input', 'edit');
    if (!multiline) next.type = 'text';
    next.spellcheck = false;
    next.autocomplete = 'off';
    if (input) input.replaceWith(next);
    input = next;
    node.el = next;
    node.focusTarget = next;
    node.multiline = multiline;
    field = typedField(input, ctx, node);
  };
  make(false);
  node.update = (w, state) => {
    const s = w.state;
    if (!!s.multiline !== node.multiline) {
      make(!!s.multiline);
      node.el.classList.add('w');
      node.el.dataset.handle = String(w.handle);
    }
    node.password = !!s.password;
    node.digitsOnly = !!s.digitsOnly;
    if (!node.multiline) input.type = s.password ? 'password' : 'text';
    input.inputMode = s.digitsOnly ? 'numeric' : 'text';
    if (s.maxLength > 0) input.maxLength = s.maxLength;
    else input.removeAttribute('maxlength');
    if (input.placeholder !== (s.hint || '')) input.placeholder = s.hint || '';
    input.readOnly = !!s.readOnly;
    input.disabled = !w.enabled;
    setAlign(input, s.align);
    // A password edit's text comes as a mask; put over what the user is typing, the mask
    // would be sent back as the new text. It is shown once the field is left.
    const typingPassword = node.password && field.typed() && document.activeElement === input;
    if (!typingPassword && input.value !== w.text && field.mayShow(state)) {
      input.value = w.text;
      field.shown();
    }
  };
  return node;
}

// The combo box whose list is open: a tap anywhere else closes it without a choice.
let openCombo = null;

// Escape closes an open list first; true when there was one.
export function closeOpenCombo() {
  if (!openCombo) return false;
  openCombo.close();
  return true;
}
document.addEventListener('pointerdown', (e) => {
  if (openCombo && !openCombo.contains(e.target)) openCombo.close();
});

// A drop-down list or an editable drop-down. The list opens in the page; choosing an
// item, or closing it without a choice, is one dropDownClosed event.
export function createCombo(ctx) {
  const el = element('div', 'combo');
  const input = element('input', 'combo-text');
  input.type = 'text';
  input.spellcheck = false;
  input.autocomplete = 'off';
  const arrow = element('button', 'combo-arrow');
  arrow.type = 'button';
  arrow.tabIndex = -1;
  arrow.setAttribute('aria-label', 'Open the list');
  const list = element('div', 'combo-list');
  list.setAttribute('role', 'listbox');
  list.hidden = true;
  el.append(input, arrow, list);
  const node = { el, focusTarget: input };
  const field = typedField(input, ctx, node);
  let items = [];
  let selected = -1;

  const close = (index) => {
    if (list.hidden) return;
    list.hidden = true;
    if (openCombo === node) openCombo = null;
    el.classList.remove('open');
    ctx.send({ type: 'dropDownClosed', window: node.handle, index });
  };
  const open = () => {
    if (!list.hidden || input.disabled) return;
    list.replaceChildren();
    items.forEach((text, index) => {
      const option = element('div', 'combo-item');
      option.setAttribute('role', 'option');
      option.textContent = text;
      if (index === selected) option.classList.add('selected');
      option.addEventListener('pointerdown', (e) => e.preventDefault());
      option.addEventListener('click', () => close(index));
      list.append(option);
    });
    list.hidden = false;
    el.classList.add('open');
    openCombo = node;
    // Scroll only the list (scrollIntoView would move the screen itself).
    const chosen = list.children[Math.max(selected, 0)];
    if (chosen) list.scrollTop = Math.max(0, chosen.offsetTop - list.clientHeight + chosen.offsetHeight);
  };
  arrow.addEventListener('click', () => (list.hidden ? open() : close(-1)));
  input.addEventListener('click', () => {
    if (input.readOnly) list.hidden ? open() : close(-1);
  });
  node.close = () => close(-1);
  node.contains = (target) => el.contains(target);

  node.update = (w, state) => {
    const s = w.state;
    items = s.items || [];
    selected = s.selected;
    input.readOnly = !s.editable; // a drop-down list shows its choice and opens on a tap
    el.classList.toggle('dropdownlist', !s.editable);
    if (s.maxLength > 0) input.maxLength = s.maxLength;
    else input.removeAttribute('maxlength');
    input.disabled = arrow.disabled = !w.enabled;
    if (input.value !== w.text && field.mayShow(state)) {
      input.value = w.text;
      field.shown();
    }
    if (!list.hidden) {
      // Keep an open list in step with the items the program now holds.
      Array.from(list.children).forEach((option, i) => {
        setText(option, items[i] ?? '');
        option.classList.toggle('selected', i === selected);
      });
    }
  };
  return node;
}
