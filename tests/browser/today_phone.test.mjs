// The options of the Today item on a phone-sized window (390 x 844): the file picker's
// Cancel button stays above the input panel that its file-name box raises, and a tap on
// it closes the picker; the settings sheet's header and the number boxes read as text.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, requireBrowser, step } from './lib/harness.js';
import { itemPoint, startToday, writeTodayConfig } from './lib/today.js';

await requireBrowser();

const folder = mkdtempSync(join(tmpdir(), 'ombrel-today-phone-'));
const device = join(folder, 'device');
let program, browser, page;

before(async () => {
  mkdirSync(join(device, 'Programs'), { recursive: true });
  writeTodayConfig(device, { iconDelay: 0 }, [
    { name: 'Main', enabled: 1, items: [{ name: 'Notes', file: '\\Windows\\notes.exe' }] },
    { name: 'Tools', enabled: 1, items: [] },
  ]);
  program = await startToday(folder);
  browser = await launchBrowser();
  page = await browser.newPage({ viewport: { width: 390, height: 844 } });
  await page.goto(program.url);
});
after(async () => {
  await browser?.close();
  await program?.stop();
  rmSync(folder, { recursive: true, force: true });
});

const top = () => page.locator('#windows > [data-kind="dialog"]:not([hidden])').last();
const control = (id) => top().locator(`[data-id="${id}"]:visible`).first();
async function waitForCaption(text) {
  await page.waitForFunction((t) => document.querySelector('#caption').textContent === t, text, { timeout: 5000 });
}
const overlap = (a, b) =>
  a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

test('the input panel leaves the file picker\'s Cancel button free to tap', () =>
  step(page, 'phone-file-picker', async () => {
    await page.locator('#windows canvas, #windows img').first().waitFor({ timeout: 10000 });
    const p = await itemPoint(page, program, 8, 10); // the settings icon
    await page.mouse.click(p.x, p.y);
    await waitForCaption('Options');
    await control(1002).click(); // Add
    await waitForCaption('File');
    await control(1012).click(); // "..." beside the file path
    await waitForCaption('Select file');
    await control(1003).click(); // the file-name box raises the input panel
    await page.locator('#inputpanel').waitFor({ state: 'visible', timeout: 5000 });
    const panel = await page.locator('#inputpanel').boundingBox();
    const cancel = await control(2).boundingBox();
    assert.ok(!overlap(panel, cancel), `Cancel ${JSON.stringify(cancel)} is under the panel ${JSON.stringify(panel)}`);
    const screen = await page.locator('#screen').boundingBox();
    assert.ok(cancel.y + cancel.height <= screen.y + screen.height, 'Cancel lies on the screen');
    // A tap where the button is shown reaches it.
    await page.mouse.click(cancel.x + cancel.width / 2, cancel.y + cancel.height / 2);
    await waitForCaption('File');
    await page.locator('#title-cancel').click();
    await waitForCaption('Options');
  }));

test('the settings sheet names its group with a blank, and lengths show their unit', () =>
  step(page, 'phone-sheet-texts', async () => {
    await control(1099).click(); // Settings of the current group
    await page.waitForFunction(() => [...document.querySelectorAll('#windows [data-id="1721"]')]
      .some((e) => e.textContent === 'Tab: Main'), null, { timeout: 5000 });
    const size = await control(1052).boundingBox(); // the icon size box
    const unit = control(1052 + 2000);
    assert.equal(await unit.textContent(), 'px');
    const unitBox = await unit.boundingBox();
    assert.ok(unitBox.x > size.x + size.width, 'the unit follows the number and its arrows');
    await page.locator('#title-ok').click();
    await waitForCaption('Options');
  }));
