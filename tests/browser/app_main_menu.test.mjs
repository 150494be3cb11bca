// The shell end to end in a browser: ombrel on the simulated board, its main menu, About
// with the simulator's versions, Reset reaching the simulator, and Turn off GNSS ending
// the program with the simulator switched off.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { startOmbrel } from './lib/ombrel.js';
import { control, elementPicture, inkRows } from './lib/screen.js';
import { waitUntil } from './lib/wait.js';

await requireBrowser();

const MENU_LIST = 1074;
const ABOUT = { version: 1270, service: 1310, gnss: 1197, system: 205 };

let folder, simLog, program, browser, page;

const log = () => (existsSync(simLog) ? readFileSync(simLog, 'utf8') : '');
const menuRow = (label) => control(page, MENU_LIST).locator('.lv-item', { hasText: label });
const answer = (label) => page.locator('#windows .messagebox .mb-buttons button', { hasText: label });

async function waitForLog(pattern, timeout = 10000) {
  await waitUntil(log, (text) => pattern.test(text), { timeout }).catch(() => {
    throw new Error(`the simulator never logged ${pattern}; its log ends:\n${log().slice(-1500)}`);
  });
}

async function waitForMenu() {
  await page.locator('#caption').filter({ hasText: /^GNSS Ombrel$/ }).waitFor({ timeout: 20000 });
  await page.locator('#busy').waitFor({ state: 'hidden', timeout: 20000 });
}

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'ombrel-browser-'));
  simLog = join(folder, 'sim.log');
  program = await startOmbrel(folder, ['--simulate', 'board', '--simulator-log', simLog]);
  ({ browser, page } = await openHandheldPage());
  await page.goto(program.url);
});
after(async () => {
  await browser?.close();
  await program?.stop();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

test('the main menu shows the tools of the board handheld', () =>
  step(page, 'app-menu', async () => {
    await waitForMenu();
    const labels = await control(page, MENU_LIST).locator('.lv-item').allTextContents();
    // A two-line label fits its cell: its ink (icon, first and second line) ends above the
    // cell's bottom edge, and above the icon of the cell below it.
    const settings = await elementPicture(page, menuRow('GNSS Settings'));
    const ink = inkRows(settings, 110, 4); // the list's dotted frame runs along the first column
    assert.ok(ink && ink.bottom < settings.height - 2, `the label's ink reaches the cell's edge: ${JSON.stringify(ink)} of ${settings.height}`);
    let bands = 0;
    for (let y = 0, inBand = false; y < settings.height; ++y) {
      const row = inkRows({ ...settings, height: 1, rgba: settings.rgba.slice(y * settings.width * 4, (y + 1) * settings.width * 4) }, 110, 4);
      if (row && !inBand) bands += 1;
      inBand = !!row;
    }
    assert.ok(bands >= 3, `icon and two lines of text: ${bands} bands of ink`);
    const below = await menuRow('GNSS Status').boundingBox();
    const inkBottom = settings.box.y + ((ink.bottom + 1) * settings.box.height) / settings.height;
    assert.ok(inkBottom <= below.y, `the label ends at ${inkBottom}, the next row starts at ${below.y}`);
    assert.deepEqual(labels, ['GNSS Settings', 'Differential Mode', 'NMEA Output', 'GNSS Status', 'Reset',
                              'Trouble shooting', 'About', 'Turn off GNSS']);
    // The caption starts with the menu's small icon, resource 128 drawn at 16 pixels.
    const icon = page.locator('#titlebar #title-icon');
    assert.equal(await icon.getAttribute('src'), '/api/picture/128.png?size=16');
    assert.equal(await icon.getAttribute('alt'), '');
    await page.waitForFunction(() => document.getElementById('title-icon').naturalWidth === 16);
    assert.ok((await icon.boundingBox()).x < (await page.locator('#caption').boundingBox()).x);
  }));

test('About shows the program version and the versions the simulator reports', () =>
  step(page, 'app-about', async () => {
    await menuRow('About').click();
    await page.locator('#caption').filter({ hasText: /^About GNSS Ombrel$/ }).waitFor();
    const text = async (id) => (await control(page, id).textContent()).trim();
    await page.waitForFunction(
      (id) => (document.querySelector(`#windows [data-id="${id}"]`)?.textContent ?? '').startsWith('GNSS Firmware: '),
      ABOUT.gnss,
    );
    const banner = log();
    const gnss = /GNSS fw: (.+)/.exec(banner)?.[1]?.trim();
    const system = /SYS fw: (.+)/.exec(banner)?.[1]?.trim();
    const receiver = /RECEIVER VERSION: (.+)/.exec(banner)?.[1]?.trim();
    assert.ok(gnss && system && receiver, `the simulator's version banner is in its log:\n${banner.slice(-1500)}`);
    // The receiver's version: its banner text without blanks, at most ten characters.
    await waitUntil(
      () => Promise.all([ABOUT.version, ABOUT.gnss, ABOUT.system, ABOUT.service].map(text)),
      ([version, ...versions]) => {
        assert.match(version, /^Version: \d+\.\d+\.\d+$/);
        assert.deepEqual(versions, [`GNSS Firmware: ${gnss}`, `System Firmware: ${system}`,
                                    `Version: ${receiver.replace(/\s+/g, '').slice(0, 10)}`]);
      },
    );
    // About is shorter than the screen, yet nothing of the menu shows below it: the band
    // between its last line and the menu bar is blank.
    const screen = await elementPicture(page, page.locator('#screen'));
    const handheld = screen.box.height / 320; // the page scales the 240 x 320 screen
    const scale = screen.height / 320; // screenshot pixels per handheld pixel
    const about = await page.locator('#windows > [data-kind="dialog"]').last().boundingBox();
    const lastLine = await control(page, ABOUT.system).boundingBox();
    const from = Math.ceil(((lastLine.y + lastLine.height - screen.box.y) / handheld + 4) * scale);
    assert.ok(from < (320 - 26 - 2) * scale, 'a band to look at');
    for (let y = from; y < (320 - 26 - 2) * scale; ++y)
      for (let x = 0; x < screen.width; ++x) {
        const i = (y * screen.width + x) * 4;
        const dark = Math.max(screen.rgba[i], screen.rgba[i + 1], screen.rgba[i + 2]) < 200;
        if (dark) assert.fail(`ink at ${x / scale},${y / scale} below About (dialog box ${JSON.stringify(about)})`);
      }
    await page.locator('#title-ok').click();
    await waitForMenu();
    // Back on the menu, About's label is selected; its highlight stays inside its cell
    // and none of it falls on the next cell (Turn off GNSS).
    const selected = control(page, MENU_LIST).locator('.lv-item.selected');
    await waitUntil(async () => ((await selected.textContent()) ?? '').trim(), (label) => assert.equal(label, 'About'));
    const cell = await selected.boundingBox();
    const label = await selected.locator('.cell-text').boundingBox();
    assert.ok(label.x >= cell.x && label.x + label.width <= cell.x + cell.width, `label ${JSON.stringify(label)} in ${JSON.stringify(cell)}`);
    const next = await elementPicture(page, menuRow('Turn off GNSS'));
    for (let i = 0; i < next.rgba.length; i += 4) {
      const highlight = Math.abs(next.rgba[i] - 12) < 24 && Math.abs(next.rgba[i + 1] - 58) < 24 && Math.abs(next.rgba[i + 2] - 140) < 24;
      if (highlight) assert.fail(`the selection's colour in the next cell at ${((i / 4) % next.width) / scale}`);
    }
  }));

test('Reset asks first, then initialises the receiver', () =>
  step(page, 'app-reset', async () => {
    assert.doesNotMatch(log(), /\$PQVRS,INI,1/);
    await menuRow('Reset').click();
    await page.locator('#windows .messagebox', { hasText: 'Reset GNSS receiver?' }).waitFor();
    await answer('Yes').click();
    // The sequence runs under the wait cursor: the page goes busy, and back when it ends
    // (a port query the rebooting board misses costs its 10 s).
    await page.waitForFunction(() => document.body.dataset.busy === 'on', null, { timeout: 5000 });
    await waitForLog(/\$PQVRS,INI,1/);
    await page.waitForFunction(() => document.body.dataset.busy === 'off', null, { timeout: 15000 });
    await waitForMenu();
  }));

test('Turn off GNSS powers the receiver off and ends the program', () =>
  step(page, 'app-turn-off', async () => {
    await menuRow('Turn off GNSS').click();
    await page.locator('#windows .messagebox', { hasText: 'Power off GNSS receiver?' }).waitFor();
    await answer('Yes').click();
    await waitForLog(/\$PQVRS,PWR,OFF/);
    // Then 3 s, and Close: a receiver that is off answers none of its two commands, so
    // the end waits out their 10 s each under the busy overlay.
    await page.locator('#busy').waitFor({ state: 'visible', timeout: 5000 });
    await page.waitForFunction(
      () => /^Letting the receiver power off: [0-3] s of 3 s$/.test(document.getElementById('busy-wait').textContent),
      null,
      { timeout: 5000 },
    );
    const ended = await Promise.race([program.exited, new Promise((r) => setTimeout(() => r('running'), 40000))]);
    assert.deepEqual(ended, { code: 0, signal: null }, `ombrel printed:\n${program.output()}`);
    // The page heard the end and how, instead of taking the silence for a crash, and
    // asks no more.
    await page.locator('#ended').waitFor({ state: 'visible', timeout: 2000 });
    await waitUntil(() => page.locator('#ended-text').textContent(),
                    (text) => assert.equal(text, 'GNSS was turned off and the program has ended.'), { timeout: 2000 });
    let polls = 0;
    page.on('request', (request) => {
      if (request.url().includes('/api/state')) polls += 1;
    });
    await page.waitForTimeout(1500);
    assert.equal(polls, 0);
    assert.equal(await page.locator('#offline').isVisible(), false);
  }));
