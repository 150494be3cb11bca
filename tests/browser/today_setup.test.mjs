// A whole launcher set up in the browser without touching a file: a group renamed and
// enabled, the tabs and the margins changed, a program added with the file browser and
// its icon chosen with the icon scan; it survives a restart and the item draws it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { requireBrowser, step } from './lib/harness.js';
import { waitUntil } from './lib/wait.js';
import { closeToday, itemPoint, openToday, startToday, todayPath, writeTodayConfig } from './lib/today.js';

await requireBrowser();

const folder = mkdtempSync(join(tmpdir(), 'ombrel-today-setup-'));
const device = join(folder, 'device');
let today, program, page;

before(async () => {
  mkdirSync(join(device, 'Programs'), { recursive: true });
  // A program whose resources hold group icons 2 and 5 (blue and red, 32 and 16 pixels, the
  // top-left quarter clear), written with PeFile and QuarterClearIcon of today/TestIconFiles.h.
  copyFileSync(join(import.meta.dirname, 'fixtures', 'two-icons.dll'), join(device, 'Programs', 'field.map.exe'));
  writeTodayConfig(device, { height: 40, iconDelay: 0 }, [
    { name: 'Main', enabled: 1, items: [{ name: 'Notes', file: '\\Windows\\notes.exe' }] },
    { name: 'Tools', enabled: 0, items: [] },
  ]);
  today = await openToday(folder);
  ({ program, page } = today);
});
after(() => closeToday(today, folder));

const top = () => page.locator('#windows > [data-kind="dialog"]:not([hidden])').last();
const control = (id) => top().locator(`[data-id="${id}"]:visible`).first();
const tab = (id, text) => control(id).locator('.tab', { hasText: text }).first();
const row = (text) => control(1000).locator('.lv-row', { hasText: text }).first();
async function waitForCaption(text) {
  await page.waitForFunction((t) => document.querySelector('#caption').textContent === t, text, { timeout: 5000 });
}
const done = () => page.locator('#title-ok').click();

test('groups, tabs and margins are set in the two sheets', () =>
  step(page, 'setup-sheets', async () => {
    const p = await itemPoint(page, program, 8, 10); // the settings icon
    await page.mouse.click(p.x, p.y);
    await waitForCaption('Options');
    await control(1008).click(); // Options
    await control(1053).waitFor();
    await tab(1053, 'Main').click();
    await control(1010).fill('Survey');
    await control(1055).click(); // group 2 enabled
    await tab(1053, 'Tab').click();
    await control(1049).click(); // tabs as wide as their names
    await done();
    await page.waitForFunction(() => {
      const tabs = [...document.querySelectorAll('#windows [data-id="1049"] .tab')];
      return tabs.length === 8 && tabs[1].textContent === 'Survey';
    });
    await control(1099).click(); // Settings of the current group
    await control(1094).waitFor();
    await waitUntil(() => control(1721).textContent(), (text) => assert.equal(text, 'Tab: Main'));
    await tab(1094, 'Margins').click();
    await control(1016).fill('6'); // left window margin
    await done();
    await control(1049).waitFor();
  }));

test('a program is added with the file browser and its icon chosen with the icon scan', () =>
  step(page, 'setup-program', async () => {
    await control(1002).click(); // Add
    await waitForCaption('File');
    await control(1012).click();
    await waitForCaption('Select file');
    await row('Programs').click();
    await row('field.map.exe').click();
    await waitForCaption('File');
    await waitUntil(() => control(1003).inputValue(), (name) => assert.equal(name, 'field'));
    await control(1099).click(); // Change icon
    await waitForCaption('Scan icon');
    await control(1713).click(); // Next: icon 2
    await page.waitForFunction(() => [...document.querySelectorAll('#windows [data-id="1015"]')].some((e) => e.value === '2'));
    await control(1713).click(); // Next: icon 5
    await page.waitForFunction(() => [...document.querySelectorAll('#windows [data-id="1015"]')].some((e) => e.value === '5'));
    await page.locator('#windows img.dialog-surface').last().waitFor({ state: 'visible', timeout: 5000 });
    await done();
    await waitForCaption('File');
    await done();
    await waitForCaption('Options');
    await waitUntil(() => control(1000).locator('.lv-row .cell:nth-child(5)').allTextContents(),
                    (icons) => assert.deepEqual(icons, ['0', '5']));
    await done(); // saves and closes
    await page.locator('#windows [data-id="1049"]').waitFor({ state: 'detached', timeout: 5000 });
  }));

test('the set-up survives a restart and the item draws it', () =>
  step(page, 'setup-restart', async () => {
    await program.stop();
    program = today.program = await startToday(folder);
    await page.goto(program.url);
    const printed = JSON.parse(
      execFileSync(todayPath(), ['--device-root', device, '--print-config'], {
        env: { ...process.env, OMBREL_HKCU: join(folder, 'user.reg') },
      }),
    );
    assert.equal(printed.settings.GroupLabelFixWidth, 0);
    assert.equal(printed.groups[1].groupname, 'Survey');
    assert.equal(printed.groups[1].groupcheck, 1);
    assert.equal(printed.groups[0].WinLeftMargin, 6);
    assert.deepEqual(printed.groups[0].items[1], {
      Name: 'field', FileName: '\\Programs\\field.map.exe', CommandLine: '', IconPath: '', IconResource: 5, Index: 0,
    });
    // The second icon cell of Main now starts at x = 6 + 18: its pixels are icon 5's red.
    const red = await page.waitForFunction(() => {
      const img = [...document.querySelectorAll('#windows img.surface')].find((i) => i.naturalHeight === 40);
      if (!img || !img.complete) return false;
      const canvas = document.createElement('canvas');
      canvas.width = img.naturalWidth;
      canvas.height = img.naturalHeight;
      const c = canvas.getContext('2d');
      c.drawImage(img, 0, 0);
      const [r, g, b] = c.getImageData(6 + 18 + 1 + 12, 21 + 1 + 12, 1, 1).data;
      return r > 150 && g < 80 && b < 80;
    }, null, { timeout: 10000 });
    assert.ok(red);
  }));
