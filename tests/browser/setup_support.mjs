// What the receiver setup browser tests share: ombrel started on the simulated board
// with settings, lock and device files in a folder of its own (kept across restarts of
// the program, so a stored setting is read again), a tool opened from the main menu,
// the controls of the visible page, and the simulator's log.
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { openHandheldPage } from './lib/harness.js';
import { startOmbrel as startOmbrelIn } from './lib/ombrel.js';
import { waitUntil } from './lib/wait.js';

export const MENU_LIST = 1074;

export function makeFolder() {
  return mkdtempSync(join(tmpdir(), 'ombrel-setup-'));
}
export function removeFolder(folder) {
  if (folder) rmSync(folder, { recursive: true, force: true });
}

// Starts ombrel on the simulated board; resolves with the program (url, output, stop,
// the simulator's log) once it has printed its URL.
export async function startOmbrel(folder, simulatorArgs = []) {
  const simLog = join(folder, `sim-${Date.now()}.log`);
  const args = ['--simulate', 'board', '--simulator-log', simLog];
  for (const arg of simulatorArgs) args.push(`--simulator-arg=${arg}`);
  const program = await startOmbrelIn(folder, args);
  program.log = () => (existsSync(simLog) ? readFileSync(simLog, 'utf8') : '');
  return program;
}

// ombrel on the simulated board in a folder of its own, with a browser page on its user
// interface: { folder, program, browser, page }; close() ends all of it.
export async function openOmbrelSession(simulatorArgs = []) {
  const session = { folder: makeFolder() };
  session.close = async () => {
    await session.browser?.close();
    await session.program?.stop();
    removeFolder(session.folder);
  };
  try {
    session.program = await startOmbrel(session.folder, simulatorArgs);
    ({ browser: session.browser, page: session.page } = await openHandheldPage());
    await session.page.goto(session.program.url);
  } catch (error) {
    await session.close();
    throw error;
  }
  return session;
}

// The command lines the program sent to the simulator, in order.
export function commandsSent(log) {
  return log.split('\n').filter((line) => line.startsWith('$PQVR')).map((line) => line.trim());
}

export async function waitForCommand(program, pattern, timeout = 15000) {
  try {
    await waitUntil(() => commandsSent(program.log()), (sent) => sent.some((line) => pattern.test(line)), { timeout });
  } catch {
    throw new Error(`the program never sent ${pattern}; the simulator's log ends:\n${program.log().slice(-1500)}`);
  }
}

// Waits until the simulator's log matches `pattern` (the simulator writes what it did
// after it has read the program's line).
export async function waitForLog(program, pattern, timeout = 10000) {
  try {
    await waitUntil(() => program.log(), (log) => pattern.test(log), { timeout });
  } catch {
    throw new Error(`the simulator never logged ${pattern}; its log ends:\n${program.log().slice(-1500)}`);
  }
}

const visiblePage = (page) => page.locator('#windows [data-kind="page"]:not([hidden])').last();
export const field = (page, id) => visiblePage(page).locator(`[data-id="${id}"]`).first();

export async function waitForIdle(page, timeout = 30000) {
  await page.locator('#busy').waitFor({ state: 'hidden', timeout });
}

export async function waitForMenu(page) {
  await page.locator('#caption').filter({ hasText: /^GNSS Ombrel$/ }).waitFor({ timeout: 30000 });
  await waitForIdle(page);
}

// From the main menu to the first page of a tool's sheet, once its queries are answered.
export async function openTool(page, label, firstTab) {
  await waitForMenu(page);
  await page.locator(`#windows [data-id="${MENU_LIST}"] .lv-item`, { hasText: label }).click();
  await page.locator('.sheet-tabs .tab', { hasText: firstTab }).waitFor({ timeout: 30000 });
  await waitForIdle(page);
}

export async function showTab(page, caption) {
  await page.locator('.sheet-tabs .tab', { hasText: caption }).click();
  await page.waitForFunction(
    (c) => [...document.querySelectorAll('.sheet-tabs .tab')].some((t) => t.textContent === c && t.getAttribute('aria-selected') === 'true'),
    caption,
  );
  await waitForIdle(page);
}

// Confirms the sheet on top with the title bar's OK and waits for the main menu.
export async function confirm(page) {
  await page.locator('#title-ok').click();
  await waitForMenu(page);
}

// Picks an item of a drop-down list by its text.
export async function choose(page, id, text) {
  const combo = field(page, id);
  await combo.locator('.combo-arrow').click();
  await combo.locator('.combo-item').filter({ hasText: new RegExp(`^${text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`) }).click();
  await page.waitForFunction(
    ([selector, want]) => document.querySelector(selector)?.value === want,
    [`#windows [data-kind="page"]:not([hidden]) [data-id="${id}"] input`, text],
  );
}

export async function comboText(page, id) {
  return field(page, id).locator('input').inputValue();
}

export async function isChecked(page, id) {
  return (await field(page, id).getAttribute('aria-checked')) === 'true';
}

// Sets a check box by tapping it when it is not as wanted.
export async function setChecked(page, id, checked) {
  if ((await isChecked(page, id)) === checked) return;
  await field(page, id).click();
  await page.waitForFunction(
    ([selector, want]) => document.querySelector(selector)?.getAttribute('aria-checked') === want,
    [`#windows [data-kind="page"]:not([hidden]) [data-id="${id}"]`, String(checked)],
  );
}
