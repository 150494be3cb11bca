// ombrel-today for the browser tests: found beside the sample program's build tree,
// started with its settings and device files in a folder of the test's own, and the
// item's configuration file written as the item writes it.
import { existsSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { launchBrowser, samplePath, startUntilUrl } from './harness.js';

// ombrel-today: OMBREL_TODAY_PROGRAM, else in the today folder of the same build tree.
export function todayPath() {
  const path = process.env.OMBREL_TODAY_PROGRAM || join(dirname(samplePath()), '..', 'today', 'ombrel-today');
  if (!existsSync(path)) throw new Error(`no ombrel-today at ${path} (build it, or set OMBREL_TODAY_PROGRAM)`);
  return path;
}

// The eighteen global settings in file order, with the defaults of the item.
const GLOBAL_DEFAULTS = {
  height: 100, iconDelay: 2, reverseArrows: 0, language: 0, menuBar: 1, fixedTabWidth: 1, tabWidth: 35,
  tabBorder: 1, tabBorder3d: 0, tabLineExtend: 1, menuAtBottom: 0, shortcut: '', shortcutArgs: '',
  settingsIcon: 1, arrowIcons: 1, menuBarMargin: 0, wrapAround: 1, tapEmptyAdvances: 1,
};
const GROUP_NAMES = ['Main', 'Tools', 'Comm', 'Web', 'Utilities', 'Work', 'Nav', 'Misc'];

// \Windows\Ombrel.dat under `deviceRoot`: `settings` over the defaults; `groups[i]` is
// { name, enabled, items: [{ name, file, args, iconPath, iconResource }] } for group i.
export function writeTodayConfig(deviceRoot, settings, groups) {
  const g = { ...GLOBAL_DEFAULTS, ...settings };
  const lines = ['\ufeff', 'Ombrel', '1204', '1855', ...Object.keys(GLOBAL_DEFAULTS).map((k) => String(g[k])),
    '1855', '8', '19'];
  for (let i = 0; i < 8; i++) {
    const group = groups[i] || {};
    const items = group.items || [];
    lines.push(group.name ?? GROUP_NAMES[i], String(group.enabled ?? 0), '1', '1', '1', '1', '1', '1', '16',
      String(group.labels ?? 0), '70', '0', '14', '', '0', '', '', '', '', '\\Windows\\Start Menu', String(items.length));
    for (const item of items)
      lines.push(item.name, item.file, item.args || '', item.iconPath || '', String(item.iconResource || 0));
  }
  const folder = join(deviceRoot, 'Windows');
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'Ombrel.dat'), Buffer.from(lines.map((l) => `${l}\r\n`).join(''), 'utf16le'));
}

// Starts ombrel-today on a free loopback port with its user hive and device root in `folder`.
export function startToday(folder, args = []) {
  const env = { ...process.env, OMBREL_HKCU: join(folder, 'user.reg'), XDG_RUNTIME_DIR: folder };
  delete env.OMBREL_DEVICE_ROOT;
  return startUntilUrl(todayPath(), ['--listen', '127.0.0.1:0', '--device-root', join(folder, 'device'), ...args], {
    env, timeoutMs: 15000, name: 'ombrel-today' });
}

// ombrel-today started in `folder` and a browser page on its screen at the handheld's
// size: { program, browser, page }. closeToday ends both and removes the folder.
export async function openToday(folder) {
  const program = await startToday(folder);
  try {
    const browser = await launchBrowser();
    const page = await browser.newPage({ viewport: { width: 480, height: 640 } });
    await page.goto(program.url);
    return { program, browser, page };
  } catch (error) {
    await program.stop();
    throw error;
  }
}

export async function closeToday(today, folder) {
  await today?.browser.close();
  await today?.program.stop();
  rmSync(folder, { recursive: true, force: true });
}

// The snapshot the program shows now.
export async function todayState(program) {
  const response = await fetch(`${program.base}api/state?since=0&timeout=0&token=${program.token}`);
  return response.json();
}

// The first window of the tree for which `accept` holds.
export function findWindow(windows, accept) {
  for (const w of windows) {
    if (accept(w)) return w;
    const inner = findWindow(w.children, accept);
    if (inner) return inner;
  }
  return null;
}

// The item's window in the snapshot.
export async function todayItem(program) {
  return findWindow((await todayState(program)).stack, (w) => w.className === 'cOmbrelWndClass');
}

// Page coordinates of item pixel (x, y).
export async function itemPoint(page, program, x, y) {
  const w = await todayItem(program);
  const box = await page.locator(`#windows [data-handle="${w.handle}"]`).boundingBox();
  const scale = box.width / w.rect.width;
  return { x: box.x + (x + 0.5) * scale, y: box.y + (y + 0.5) * scale };
}
