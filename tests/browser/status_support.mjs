// What the GNSS status browser tests share: ombrel started on a simulated receiver with
// files of its own, the status sheet opened from the main menu, the pages' fields and
// their custom windows' pixels as the browser shows them, and the sky plot's geometry.
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startOmbrel as startOmbrelIn } from './lib/ombrel.js';
import { waitUntil } from './lib/wait.js';

export const MENU_LIST = 1074;
export const CHART = 1051; // the sky plot and the signal bars
export const POS = {
  latitude: 1590,
  longitude: 1591,
  altitude: 1592,
  satellites: 1593,
  pdop: 1594,
  status: 1595,
  age: 1596,
  hrms: 1597,
  vrms: 1598,
  baseline: 1599,
  timeToFix: 1600,
  statusLabel: 1576,
  ageLabel: 1577,
  hrmsLabel: 1578,
  vrmsLabel: 1579,
  baselineLabel: 1580,
  timeToFixLabel: 1581,
};

// Starts ombrel with settings, lock and device files in a folder of its own; resolves
// with the program (url, output, stop, the simulator's log).
export async function startOmbrel(args) {
  const folder = mkdtempSync(join(tmpdir(), 'ombrel-status-'));
  const simLog = join(folder, 'sim.log');
  let program;
  try {
    program = await startOmbrelIn(folder, ['--simulator-log', simLog, ...args], { unset: ['LC_ALL', 'LC_MEASUREMENT'] });
  } catch (error) {
    rmSync(folder, { recursive: true, force: true });
    throw error;
  }
  const stopProgram = program.stop;
  program.simulatorLog = () => (existsSync(simLog) ? readFileSync(simLog, 'utf8') : '');
  program.stop = async () => {
    await stopProgram();
    rmSync(folder, { recursive: true, force: true });
  };
  return program;
}

// The visible page of the sheet on top, and a control in it by id.
const visiblePage = (page) => page.locator('#windows [data-kind="page"]:not([hidden])').last();
export const field = (page, id) => visiblePage(page).locator(`[data-id="${id}"]`).first();

// From the main menu to the status sheet's first page.
export async function openStatusSheet(page, url) {
  await page.goto(url);
  await page.locator('#caption').filter({ hasText: /^GNSS Ombrel$/ }).waitFor({ timeout: 30000 });
  await page.locator('#busy').waitFor({ state: 'hidden', timeout: 30000 });
  await page.locator(`#windows [data-id="${MENU_LIST}"] .lv-item`, { hasText: 'GNSS Status' }).click();
  await page.locator('.sheet-tabs .tab', { hasText: 'Position' }).waitFor();
  await field(page, POS.latitude).waitFor();
}

export async function showTab(page, caption) {
  await page.locator('.sheet-tabs .tab', { hasText: caption }).click();
  await page.waitForFunction(
    (c) => [...document.querySelectorAll('.sheet-tabs .tab')].some((t) => t.textContent === c && t.getAttribute('aria-selected') === 'true'),
    caption,
  );
}

// Waits until the text of a field matches; returns it.
export function waitForText(page, id, pattern, timeout = 10000) {
  return waitUntil(async () => ((await field(page, id).textContent()) ?? '').trim(), (text) => pattern.test(text), {
    timeout,
    what: `field ${id} reading ${pattern}`,
  });
}

export async function isShown(page, id) {
  return (await field(page, id).getAttribute('hidden')) === null;
}

// The angle text of the position page back in degrees: "048°07'2.27526\"N" -> 48.1173...
export function angleDegrees(text) {
  const m = /^(\d{3})\u00B0(\d{2})'(\d{1,2}\.\d{5})"([NSEW])$/.exec(text);
  if (!m) return null;
  const value = Number(m[1]) + Number(m[2]) / 60 + Number(m[3]) / 3600;
  return m[4] === 'S' || m[4] === 'W' ? -value : value;
}

// The picture of the chart on the visible page once its image is loaded at a revision
// above `after`: { revision, width, height, rgba (array) }.
export async function chartPicture(page, after = -1, timeout = 10000) {
  const selector = `#windows [data-kind="page"]:not([hidden]) [data-id="${CHART}"] img.surface`;
  await page.waitForFunction(
    ([s, r]) => {
      const img = document.querySelector(s);
      return img && img.complete && img.naturalWidth > 0 && Number(img.dataset.revision) > r;
    },
    [selector, after],
    { timeout },
  );
  return page.evaluate((s) => {
    const img = document.querySelector(s);
    const canvas = document.createElement('canvas');
    canvas.width = img.naturalWidth;
    canvas.height = img.naturalHeight;
    const g = canvas.getContext('2d');
    g.drawImage(img, 0, 0);
    return {
      revision: Number(img.dataset.revision),
      width: canvas.width,
      height: canvas.height,
      rgba: Array.from(g.getImageData(0, 0, canvas.width, canvas.height).data),
    };
  }, selector);
}

export function pixel(picture, x, y) {
  const i = (y * picture.width + x) * 4;
  return [picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]];
}

export function samePixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) return false;
  for (let i = 0; i < a.rgba.length; ++i) if (a.rgba[i] !== b.rgba[i]) return false;
  return true;
}

// Where the sky plot of a window of that size puts azimuth/elevation: the plot
// rectangle is the client less 5 pixels left and right and 20 at the bottom, less 2 on
// every side; north up, each term truncated before it is added to the truncated centre.
export function polarPoint(width, height, azimuth, elevation) {
  const left = 7, top = 2, right = width - 7, bottom = height - 22;
  const cx = left + (right - left) / 2, cy = top + (bottom - top) / 2;
  const r = Math.min(right - left, bottom - top) / 2;
  const d = ((90 - elevation) * r) / 90;
  const a = (azimuth * Math.PI) / 180;
  return { x: Math.trunc(cx) + Math.trunc(d * Math.sin(a)), y: Math.trunc(cy) - Math.trunc(d * Math.cos(a)) };
}

// The satellites of the last complete GSV sets the simulator sent: [{ prn, elevation,
// azimuth, snr }], with the receiver's ids (NMEA 33 to 64 are SBAS 120 to 151).
export function lastSatellites(log) {
  const sets = new Map();
  let current = new Map();
  for (const line of log.split('\n')) {
    const m = /^> \$(G[PLN])GSV,(\d+),(\d+),\d+,(.*)\*[0-9A-F]{2}\s*$/.exec(line);
    if (!m) continue;
    const [, talker, total, index, rest] = m;
    if (index === '1') current.set(talker, []);
    const list = current.get(talker);
    if (!list) continue;
    const f = rest.split(',');
    for (let i = 0; i + 3 < f.length + 1; i += 4) {
      if (!f[i]) continue;
      let prn = Number(f[i]);
      if (prn >= 33 && prn <= 64) prn += 87;
      list.push({ prn, elevation: Number(f[i + 1]), azimuth: Number(f[i + 2]), snr: Number(f[i + 3] || 0) });
    }
    if (index === total) sets.set(talker, list);
  }
  return [...sets.values()].flat();
}

const isWhite = (c) => c[0] === 255 && c[1] === 255 && c[2] === 255;
const isGrey = (c) => c[0] === 128 && c[1] === 128 && c[2] === 128;

// The bars of the chart whose frame lies between rows `from` and `to`: every bar stands
// on the frame's bottom line (the lowest row that is mostly grey: the SNR text of a low
// bar may cross it), so the row above it holds one run of colour per bar, 2 pixels apart.
export function countBars(picture, from, to) {
  const left = 11, right = picture.width - 11;
  let bottomLine = -1;
  for (let y = from; y < to; ++y) {
    let grey = 0;
    for (let x = left; x < right; ++x) grey += isGrey(pixel(picture, x, y));
    if (grey > (right - left) / 2) bottomLine = y;
  }
  if (bottomLine < 0) return 0;
  // Bars stand 2 pixels apart; the white SNR text on a low bar leaves holes of 1 pixel
  // in that row, which belong to the bar.
  const white = (x) => x >= right || isWhite(pixel(picture, x, bottomLine - 1));
  let bars = 0, run = 0;
  for (let x = left; x <= right; ++x) {
    if (!white(x) || (run > 0 && !white(x + 1) && x + 1 < right)) ++run;
    else {
      if (run >= 3) ++bars;
      run = 0;
    }
  }
  return bars;
}
