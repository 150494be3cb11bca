// The Today item in ombrel-today, in the browser: three groups, a tap on an icon starts
// a test program, a hold shows the name bubble, a tab switches the group, and the
// next-page arrow pages.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { requireBrowser, step } from './lib/harness.js';
import { waitUntil } from './lib/wait.js';
import { closeToday, findWindow, itemPoint, openToday, todayItem, todayState, writeTodayConfig } from './lib/today.js';

await requireBrowser();

const folder = mkdtempSync(join(tmpdir(), 'ombrel-today-browser-'));
const marker = join(folder, 'started.txt');
const tool = join(folder, 'marker-tool');
let today, program, page;

// The test program: writes its arguments to the marker file.
writeFileSync(tool, `#!/bin/sh\nprintf '%s\\n' "$*" >> '${marker}'\n`);
chmodSync(tool, 0o755);

// 14 items in group 0 make two pages of 13 (16-pixel icons, one row at the item height 40).
const mainItems = Array.from({ length: 14 }, (_, i) => ({ name: `Tool ${i}`, file: tool, args: `main ${i}` }));
mainItems[1].name = 'Field notes';

before(async () => {
  writeTodayConfig(join(folder, 'device'), { height: 40, iconDelay: 0 }, [
    { name: 'Main', enabled: 1, items: mainItems },
    { name: 'Tools', enabled: 1, items: [{ name: 'Other', file: tool, args: 'tools 0' }] },
    { name: 'Comm', enabled: 1, items: [] },
  ]);
  today = await openToday(folder);
  ({ program, page } = today);
});
after(() => closeToday(today, folder));

async function tap(x, y) {
  const p = await itemPoint(page, program, x, y);
  await page.mouse.click(p.x, p.y);
}
// The name bubble once `accept` holds for it (polled for up to 2 s), else null.
function bubbleWhere(accept) {
  return waitUntil(
    async () => findWindow((await todayState(program)).stack, (w) => w.className === 'cOmbrelNameBubble'),
    (b) => Boolean(b && accept(b)),
    { timeout: 2000, interval: 20 },
  ).catch(() => null);
}
// The lines the test program wrote once there are `count` of them (or after 5 s).
const lines = () => (existsSync(marker) ? readFileSync(marker, 'utf8').trim().split('\n') : []);
function startedLines(count) {
  return waitUntil(lines, (started) => started.length >= count, { timeout: 5000 }).catch(lines);
}

test('the item shows its tabs and icons as a surface', () =>
  step(page, 'today-shown', async () => {
    await page.waitForFunction(() => {
      const img = document.querySelector('#windows [data-kind="custom"] [data-kind="custom"] img.surface');
      return img && img.complete && img.naturalWidth === 240 && img.naturalHeight === 40;
    });
    const w = await todayItem(program);
    assert.equal(w.text, 'Ombrel');
    assert.equal(w.rect.height, 40);
  }));

test('a tap on an icon starts its program', () =>
  step(page, 'today-tap', async () => {
    await tap(10, 30); // the first cell: (1, 21) to (19, 39)
    assert.deepEqual(await startedLines(1), ['main 0']);
  }));

test('a hold on an icon shows its name in the bubble and starts nothing', () =>
  step(page, 'today-hold', async () => {
    const p = await itemPoint(page, program, 28, 30);
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    const bubble = await bubbleWhere((b) => b.visible);
    assert.ok(bubble, 'the bubble is shown while the pen is held');
    assert.equal(bubble.text, 'Field notes');
    await page.mouse.up();
    assert.ok(await bubbleWhere((b) => !b.visible), 'the bubble goes with the pen');
    assert.deepEqual(await startedLines(1), ['main 0']);
  }));

test('the next-page arrow shows the second page', () =>
  step(page, 'today-page', async () => {
    await tap(229, 9); // the right arrow slot
    await tap(10, 30); // now item 13
    assert.deepEqual(await startedLines(2), ['main 0', 'main 13']);
  }));

test('a tab shows its group', () =>
  step(page, 'today-tab', async () => {
    await tap(80, 10); // the second tab, "Tools": 65 to 110
    await tap(10, 30);
    assert.deepEqual(await startedLines(3), ['main 0', 'main 13', 'tools 0']);
  }));
