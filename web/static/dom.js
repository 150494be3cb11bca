// Small DOM helpers. Program text only ever goes through textContent, value or title:
// nothing the program shows can become markup.

export function element(tag, className) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  return e;
}

export function setText(e, text) {
  if (e.textContent !== text) e.textContent = text;
}

export function setClass(e, name, on) {
  if (e.classList.contains(name) !== on) e.classList.toggle(name, on);
}

// Places a window at its rectangle (pixels of the parent's client area).
export function place(e, rect) {
  const s = e.style;
  const left = `${rect.x}px`, top = `${rect.y}px`, width = `${rect.width}px`, height = `${rect.height}px`;
  if (s.left !== left) s.left = left;
  if (s.top !== top) s.top = top;
  if (s.width !== width) s.width = width;
  if (s.height !== height) s.height = height;
}

// Control texts mark their mnemonic with "&" ("&Connect"); "&&" is a plain "&".
export function withoutMnemonic(text) {
  return text.replace(/&(&?)/g, (all, second) => (second ? '&' : ''));
}

// Puts `children` into `parent` in this order, leaving other nodes after them.
export function arrange(parent, children) {
  let expected = parent.firstChild;
  for (const child of children) {
    if (child !== expected) parent.insertBefore(child, expected);
    else expected = expected.nextSibling;
  }
}

export const alignClass = ['align-left', 'align-center', 'align-right'];
export function setAlign(e, align) {
  for (let i = 0; i < alignClass.length; i++) setClass(e, alignClass[i], i === (align || 0));
}
