// Helpers that read and drive the page the way a user sees it: controls by their control
// id (data-id), the status line of the sample dialog, the revision the page has drawn,
// and the pixels of an element as shown.
import { inflateSync } from 'node:zlib';
import { waitUntil } from './wait.js';

export const ID = {
  status: 3901,
  station: 3902,
  stations: 3903,
  mode: 3904,
  name: 3905,
  canvas: 3906,
  click: 3907,
  message: 3908,
  wait: 3909,
  sample: 3910,
  tick: 3911,
  remember: 3912,
  sheet: 3913,
};
export const HOSTILE = '<img src=x onerror=alert(1)>';

export const control = (page, id) => page.locator(`#windows [data-id="${id}"]`).first();

export async function statusText(page) {
  return (await control(page, ID.status).textContent()) ?? '';
}

// Waits until the status line reads `text` (a string or a RegExp).
export function waitForStatus(page, text, timeout = 5000) {
  const matches = (value) => (text instanceof RegExp ? text.test(value) : value === text);
  return waitUntil(() => statusText(page), matches, { timeout, interval: 20, what: `the status line ${text}` });
}

// Opens the page and waits for the dialog to be drawn.
export async function openSample(page, program) {
  await page.goto(program.url);
  await control(page, ID.status).waitFor({ state: 'visible' });
}

// An 8-bit RGB or RGBA, non-interlaced PNG (what the browser's screenshots are) as
// { width, height, rgba }.
export function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, channels = 4;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error('unexpected PNG form');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? rows[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rows[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  const rgba = new Uint8Array(width * height * 4);
  for (let i = 0, j = 0; i < rows.length; i += channels, j += 4) {
    rgba[j] = rows[i];
    rgba[j + 1] = rows[i + 1];
    rgba[j + 2] = rows[i + 2];
    rgba[j + 3] = channels === 4 ? rows[i + 3] : 255;
  }
  return { width, height, rgba };
}

// The pixels of an element as the browser shows them now: { width, height, rgba, box },
// where box is the element's rectangle on the page (CSS pixels) and width/height are in
// screenshot pixels (the handheld screen is scaled to the window).
export async function elementPicture(page, locator) {
  const box = await locator.boundingBox();
  return { ...decodePng(await locator.screenshot()), box };
}

// The first and last rows (screenshot pixels) that hold ink darker than `level`, or null;
// `inset` columns at the left and right edges are left out (a neighbour's frame).
export function inkRows(picture, level = 110, inset = 0) {
  let top = -1, bottom = -1;
  for (let y = 0; y < picture.height; ++y)
    for (let x = inset; x < picture.width - inset; ++x) {
      const i = (y * picture.width + x) * 4;
      if (Math.max(picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]) < level) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
    }
  return top < 0 ? null : { top, bottom };
}

// Where an element's lowest ink sits on the page, in CSS pixels: the baseline of a text
// without descenders.
export async function inkBottom(page, locator) {
  const picture = await elementPicture(page, locator);
  const rows = inkRows(picture);
  if (!rows) return null;
  return picture.box.y + ((rows.bottom + 1) * picture.box.height) / picture.height;
}
