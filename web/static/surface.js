// Custom windows: their pixels come as PNG at each new revision of their surface. A tap
// is a pen down and a pen up at the window's client pixels; a pen held for half a
// second or more before it lifts is sent as a tap-and-hold.
import { element } from './dom.js';

export const HOLD_MS = 500;

// The pixels of a window's surface as a picture in `el`, fetched as PNG at each new
// revision and swapped in only once loaded, so a repaint never flashes empty.
export function surfacePicture(el, className) {
  const makePicture = () => {
    const img = element('img', className);
    img.alt = '';
    img.draggable = false;
    return img;
  };
  let picture = makePicture();
  picture.hidden = true;
  el.append(picture);
  let revision = -1;
  let loading = null;
  return {
    update(w) {
      const surface = w.surface;
      if (!surface) {
        picture.hidden = true;
        return;
      }
      if (surface.revision === revision) return;
      revision = surface.revision;
      const next = makePicture();
      const shown = revision;
      loading = next;
      next.onload = () => {
        if (loading !== next) return;
        next.dataset.revision = String(shown);
        picture.replaceWith(next);
        picture = next;
      };
      next.src = `/api/surface/${w.handle}.png?revision=${revision}`;
    },
  };
}

export function createSurface(ctx) {
  const el = element('div', 'custom');
  const pixels = surfacePicture(el, 'surface');
  let size = { width: 0, height: 0 };
  let press = null;

  const point = (e) => {
    const box = el.getBoundingClientRect();
    const scaleX = box.width / Math.max(size.width, 1);
    const scaleY = box.height / Math.max(size.height, 1);
    const clamp = (v, max) => Math.max(0, Math.min(max - 1, Math.floor(v)));
    return { x: clamp((e.clientX - box.left) / scaleX, size.width), y: clamp((e.clientY - box.top) / scaleY, size.height) };
  };

  el.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || press || size.width === 0) return;
    // A control inside the window (the Today screen's Settings button) takes its own
    // taps: capturing the pen here would keep the click from it.
    if (e.target.closest('.w') !== el) return;
    e.preventDefault();
    // A custom window inside another (an item on a screen that paints itself) takes the
    // pen alone: the outer one must not capture it too.
    e.stopPropagation();
    el.setPointerCapture(e.pointerId);
    const p = point(e);
    press = { pointer: e.pointerId, held: false, x: p.x, y: p.y };
    const current = press;
    current.timer = setTimeout(() => {
      current.held = true;
      ctx.send({ type: 'penDown', window: node.handle, x: current.x, y: current.y, hold: true });
    }, HOLD_MS);
  });
  const lift = (e) => {
    if (!press || e.pointerId !== press.pointer) return;
    clearTimeout(press.timer);
    const p = e.type === 'pointercancel' ? { x: press.x, y: press.y } : point(e);
    if (!press.held) ctx.send({ type: 'penDown', window: node.handle, x: press.x, y: press.y, hold: false });
    ctx.send({ type: 'penUp', window: node.handle, x: p.x, y: p.y });
    press = null;
  };
  el.addEventListener('pointerup', lift);
  el.addEventListener('pointercancel', lift);
  el.addEventListener('contextmenu', (e) => e.preventDefault());

  const node = {
    el,
    update(w) {
      const surface = w.surface;
      size = surface ? { width: surface.width, height: surface.height } : { width: w.rect.width, height: w.rect.height };
      pixels.update(w);
    },
  };
  return node;
}
