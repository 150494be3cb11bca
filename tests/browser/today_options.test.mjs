// The options of the Today item in ombrel-today, in the browser: the settings icon opens
// the options, a program is added with the file browser and moved up, Done saves it,
// the item shows it and the saved file reads back with --print-config; the screen's own
// Settings entry is tapped like a button and opens the options too.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { requireBrowser, step } from './lib/harness.js';
import { waitUntil } from './lib/wait.js';
import { closeToday, findWindow, itemPoint, openToday, todayPath, todayState, writeTodayConfig } from './lib/today.js';

await requireBrowser();

const folder = mkdtempSync(join(tmpdir(), 'ombrel-today-options-'));
const device = join(folder, 'device');
let today, program, page;

before(async () => {
  mkdirSync(join(device, 'Programs'), { recursive: true });
  writeFileSync(join(device, 'Programs', 'survey.tool.2.exe'), 'not really a program');
  writeTodayConfig(device, { height: 40, iconDelay: 0 }, [
    { name: 'Main', enabled: 1, items: [{ name: 'Notes', file: '\\Windows\\notes.exe' }] },
    { name: 'Tools', enabled: 1, items: [] },
  ]);
  today = await openToday(folder);
  ({ program, page } = today);
});
after(() => closeToday(today, folder));

// Control `id` of the dialog on top (the dialogs below it hold controls of the same ids).
const top = () => page.locator('#windows > [data-kind="dialog"]:not([hidden])').last();
const control = (id) => top().locator(`[data-id="${id}"]`).first();
const row = (text) => control(1000).locator('.lv-row', { hasText: text }).first();
async function waitForCaption(text) {
  await page.locator('#caption', { hasText: text }).waitFor({ timeout: 5000 });
  await page.waitForFunction((t) => document.querySelector('#caption').textContent === t, text);
}
async function rows() {
  return top().locator('[data-id="1000"] .lv-row .cell:first-child').allTextContents();
}

test('the settings icon opens the options full screen with Done in the title bar', () =>
  step(page, 'options-open', async () => {
    const p = await itemPoint(page, program, 8, 10); // the settings icon at the left end of the menu bar
    await page.mouse.click(p.x, p.y);
    await waitForCaption('Options');
    await waitUntil(async () => [await page.locator('#title-ok').textContent(), await rows()],
                    (shown) => assert.deepEqual(shown, ['Done', ['Notes']]));
    const box = await top().boundingBox();
    const screen = await page.locator('#screen').boundingBox();
    assert.ok(Math.abs(box.width - screen.width) < 1, 'the dialog fills the width of the screen');
    const cut = await top().locator('button.push').evaluateAll((buttons) =>
      buttons.filter((b) => b.scrollWidth > b.clientWidth).map((b) => `${b.textContent} ${b.scrollWidth}/${b.clientWidth}`));
    assert.deepEqual(cut, [], 'every button shows its whole text');
  }));

test('a program added with the file browser gets its name from the file', () =>
  step(page, 'options-add', async () => {
    await control(1002).click(); // Add
    await waitForCaption('File');
    await control(1012).click(); // "..." beside the file path
    await waitForCaption('Select file');
    await row('Programs').click();
    await row('survey.tool.2.exe').click();
    await waitForCaption('File');
    await waitUntil(() => Promise.all([control(1004).inputValue(), control(1003).inputValue()]),
                    (fields) => assert.deepEqual(fields, ['\\Programs\\survey.tool.2.exe', 'survey']));
    await control(1005).fill('-x');
    await control(1005).press('Tab');
    await page.locator('#inputpanel').waitFor({ state: 'visible', timeout: 5000 }); // raised for typing
    await page.locator('#title-ok').click();
    await waitForCaption('Options');
    await page.waitForFunction(() => document.querySelectorAll('#inputpanel[hidden]').length === 1);
    await page.waitForFunction(
      () => [...document.querySelectorAll('#windows [data-id="1000"] .lv-row')].length === 2);
    await waitUntil(rows, (names) => assert.deepEqual(names, ['Notes', 'survey']));
  }));

test('Up moves the program first and Done saves and closes', () =>
  step(page, 'options-move', async () => {
    await row('survey').click();
    await control(1005).click(); // Up
    await page.waitForFunction(() => {
      const first = document.querySelector('#windows [data-id="1000"] .lv-row .cell');
      return first && first.textContent === 'survey';
    });
    await page.locator('#title-ok').click();
    await page.locator('#windows [data-id="1000"]').waitFor({ state: 'detached', timeout: 5000 });
  }));

test('the item shows the program where it was moved to', () =>
  step(page, 'options-item', async () => {
    let bubble = null;
    for (let attempt = 0; attempt < 10 && !(bubble && bubble.visible && bubble.text === 'survey'); attempt++) {
      const p = await itemPoint(page, program, 10, 30); // the first icon cell
      await page.mouse.move(p.x, p.y);
      await page.mouse.down();
      for (let i = 0; i < 40; i++) {
        bubble = findWindow((await todayState(program)).stack, (w) => w.className === 'cOmbrelNameBubble');
        if (bubble && bubble.visible) break;
        await new Promise((resolve) => setTimeout(resolve, 25));
      }
      await page.mouse.up();
    }
    assert.equal(bubble && bubble.text, 'survey');
  }));

test('the saved configuration reads back with --print-config', () => {
  const printed = execFileSync(todayPath(), ['--device-root', device, '--print-config'], {
    env: { ...process.env, OMBREL_HKCU: join(folder, 'user.reg') },
  });
  const main = JSON.parse(printed).groups[0];
  assert.deepEqual(
    main.items.map((i) => [i.Name, i.FileName, i.CommandLine]),
    [['survey', '\\Programs\\survey.tool.2.exe', '-x'], ['Notes', '\\Windows\\notes.exe', '']]);
});

test("the screen's Settings entry takes a tap and opens the options modally", () =>
  step(page, 'options-screen-settings', async () => {
    // A real click: it fails when anything covers the entry or the screen takes its pen.
    await page.locator('#windows > [data-kind="custom"] > button', { hasText: 'Settings' }).click({ timeout: 5000 });
    await waitForCaption('Options');
    await waitUntil(rows, (names) => assert.deepEqual(names, ['survey', 'Notes']));
    await control(2).click(); // Cancel
    await page.locator('#windows [data-id="1000"]').waitFor({ state: 'detached', timeout: 5000 });
  }));
