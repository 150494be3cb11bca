// The screens the README shows, on the simulated board: the main menu, the three GNSS
// Status pages and the GNSS Settings sheet. Every run checks that each screen shows what
// the README says; with OMBREL_DOCS_SCREENSHOTS=1 the run also writes them to docs/:
//
//   OMBREL_DOCS_SCREENSHOTS=1 ctest --test-dir build/release -R browser_docs_screenshots
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { waitUntil } from './lib/wait.js';
import { POS, chartPicture, countBars, openStatusSheet, showTab, startOmbrel, waitForText } from './status_support.mjs';
import { MENU_LIST } from './setup_support.mjs';

await requireBrowser();

const DOCS = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'docs');
const WRITE = process.env.OMBREL_DOCS_SCREENSHOTS === '1';

let program, browser, page;

before(async () => {
  program = await startOmbrel(['--simulate', 'board', '--simulator-arg=--position=48.1173,11.5166,545.4']);
  ({ browser, page } = await openHandheldPage());
});
after(async () => {
  await browser?.close();
  await program?.stop();
});

// The handheld screen as the user sees it, written to docs/<name>.png when asked for.
async function shoot(name) {
  const png = await page.locator('#screen').screenshot({ animations: 'disabled' });
  assert.ok(png.length > 1000, `${name}: a picture`);
  if (!WRITE) return;
  mkdirSync(DOCS, { recursive: true });
  await page.locator('#screen').screenshot({ path: join(DOCS, `${name}.png`), animations: 'disabled' });
}

test('the screens of the README', () =>
  step(page, 'docs-screenshots', async () => {
    await openStatusSheet(page, program.url);
    await waitForText(page, POS.latitude, /^048\u00B007'/, 15000);
    await waitForText(page, POS.satellites, /^\d+$/);
    await shoot('status-position');
    // The plot opens bare; its first tick, a second later, draws the satellites.
    await showTab(page, 'Satellites');
    const sky = await chartPicture(page);
    await chartPicture(page, sky.revision);
    await shoot('status-satellites');
    await showTab(page, 'Signal');
    let bars = await chartPicture(page);
    for (let i = 0; i < 4 && countBars(bars, 50, Math.floor(bars.height / 2)) < 3; ++i)
      bars = await chartPicture(page, bars.revision);
    assert.ok(countBars(bars, 50, Math.floor(bars.height / 2)) >= 3, 'signal bars');
    await shoot('status-signal');
    await page.locator('#title-cancel').click();

    await page.locator('#caption').filter({ hasText: /^GNSS Ombrel$/ }).waitFor({ timeout: 20000 });
    await page.locator('#busy').waitFor({ state: 'hidden', timeout: 20000 });
    await waitUntil(() => page.locator(`#windows [data-id="${MENU_LIST}"] .lv-item`).allTextContents(),
                    (labels) => assert.ok(labels.includes('GNSS Settings') && labels.includes('Turn off GNSS'), labels.join(', ')));
    await shoot('main-menu');

    await page.locator(`#windows [data-id="${MENU_LIST}"] .lv-item`, { hasText: 'GNSS Settings' }).click();
    await page.locator('.sheet-tabs .tab', { hasText: 'GNSS' }).waitFor({ timeout: 30000 });
    await page.locator('#busy').waitFor({ state: 'hidden', timeout: 30000 });
    await shoot('setup-gnss');
    await page.locator('#title-cancel').click();
    await page.locator('#caption').filter({ hasText: /^GNSS Ombrel$/ }).waitFor({ timeout: 20000 });
  }));
