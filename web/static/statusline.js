// The program's status line (the snapshot's statusLine): solution, satellites, age of
// corrections and the correction link, kept in sight in the menu bar on every page. Each
// item is a span named by its key, coloured by its tone; text only via textContent.
import { element, setText } from './dom.js';

const TONES = ['bad', 'poor', 'fair', 'good', 'best', 'muted'];

export function renderStatusLine(container, items) {
  const list = Array.isArray(items) ? items : [];
  while (container.children.length > list.length) container.lastChild.remove();
  list.forEach((item, index) => {
    let span = container.children[index];
    if (!span) {
      span = element('span', 'line-item');
      container.appendChild(span);
    }
    const key = String(item.key || '');
    if (span.dataset.key !== key) span.dataset.key = key;
    const tone = TONES.includes(item.tone) ? item.tone : '';
    if ((span.dataset.tone || '') !== tone) span.dataset.tone = tone;
    setText(span, String(item.text || ''));
  });
  const text = list.map((item) => String(item.text || '')).join(', ');
  if (container.title !== text) container.title = text;
  container.hidden = list.length === 0;
}
