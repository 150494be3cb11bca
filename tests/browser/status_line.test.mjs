// The status line in the menu bar, on the simulated board: it follows the board's solution
// from no fix to a single fix (words and colour), shows the satellites used, stays in
// sight on the GNSS Status sheet with the same satellites as the Position page, and names
// no correction link while none has reported (the Corrections page says so too).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { POS, field, openStatusSheet, showTab, startOmbrel, waitForText } from './status_support.mjs';

await requireBrowser();

const CORR = { link: 1800, hints: 1805 };

let program, browser, page;

before(async () => {
  // The board finds its first fix 20 simulated seconds after it starts.
  program = await startOmbrel(['--simulate', 'board', '--simulator-arg=--position=48.1173,11.5166,545.4',
                               '--simulator-arg=--time-to-fix=20']);
  ({ browser, page } = await openHandheldPage());
});
after(async () => {
  await browser?.close();
  await program?.stop();
});

// The items of the line as the page shows them.
const lineItems = () =>
  page.evaluate(() =>
    [...document.querySelectorAll('#statusline .line-item')].map((s) => ({
      key: s.dataset.key,
      text: s.textContent,
      tone: s.dataset.tone,
      colour: getComputedStyle(s).color,
    })),
  );

// Waits until the line holds an item of `key` whose text is `text` (and whose tone is
// `tone`, when given); returns the items.
async function waitForItem(key, text, tone, what, timeout = 30000) {
  await page
    .waitForFunction(
      ({ key, text, tone }) => {
        const line = document.getElementById('statusline');
        if (!line || line.hidden || line.offsetParent === null) return false;
        const item = [...line.querySelectorAll('.line-item')].find((s) => s.dataset.key === key);
        return !!item && item.textContent === text && (tone === null || item.dataset.tone === tone);
      },
      { key, text, tone },
      { timeout },
    )
    .catch((error) => {
      error.message = `waiting for ${what}: ${error.message}`;
      throw error;
    });
  return lineItems();
}

test('the line follows the board from no fix to a single fix, on the menu and on the status sheet', () =>
  step(page, 'status-line', async () => {
    await page.goto(program.url);
    const noFix = await waitForItem('quality', 'No fix', 'bad', 'no fix');
    assert.ok(noFix.some((i) => i.key === 'satellites' && /^\d+ sats$/.test(i.text)), JSON.stringify(noFix));
    const single = await waitForItem('quality', 'Single', 'poor', 'a single fix', 60000);
    const noFixColour = noFix.find((i) => i.key === 'quality').colour;
    assert.notEqual(single.find((i) => i.key === 'quality').colour, noFixColour, 'the words change colour');
    assert.ok(!single.some((i) => i.key === 'link'), 'no correction link has reported');

    // The same line on the status sheet, with the satellites the Position page shows.
    await openStatusSheet(page, program.url);
    const satellites = await waitForText(page, POS.satellites, /^\d+$/, 15000);
    await waitForItem('satellites', `${satellites} sats`, null, `${satellites} sats as on the Position page`);
    await waitForItem('quality', 'Single', 'poor', 'the solution on the sheet');

    // The Corrections page of this run: no link has reported yet.
    await showTab(page, 'Corrections');
    await waitForText(page, CORR.link, /^Link: no correction link has reported yet$/);
    assert.match((await field(page, CORR.hints).textContent()) ?? '', /No cause for a missing fix/);
    await waitForItem('quality', 'Single', 'poor', 'the line on the Corrections page');
  }));
