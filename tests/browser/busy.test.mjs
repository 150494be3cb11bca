// While the program blocks its loop under the wait cursor, the page shows the busy
// overlay, takes no input (saying "Please wait" to a tap), and shows each wait in the
// user's words with its seconds and the whole action's time.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startProgram, openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { ID, control, statusText, waitForStatus, openSample } from './lib/screen.js';
import { waitUntil } from './lib/wait.js';

await requireBrowser();

let program, browser, page;

before(async () => {
  program = await startProgram(['--wait-ms', '2500']);
  ({ browser, page } = await openHandheldPage());
  await openSample(page, program);
});
after(async () => {
  await browser?.close();
  await program?.stop();
});

test('the busy overlay covers the screen while the loop is blocked and input goes nowhere', () =>
  step(page, 'busy', async () => {
    assert.equal(await page.locator('#busy').isVisible(), false);
    await control(page, ID.wait).click();
    await page.locator('#busy').waitFor({ state: 'visible', timeout: 1500 });
    assert.equal(await page.evaluate(() => document.body.dataset.busy), 'on');
    // The first wait, in the user's words.
    await page.waitForFunction(() => document.getElementById('busy-operation').textContent === 'Reading the GNSS settings');
    await waitUntil(() => page.locator('#busy-wait').textContent(),
                    (text) => assert.match(text, /^Waiting for the receiver: [01] s of at most 120 s$/), { timeout: 1000 });

    // A tap and keys during the wait reach nothing, and are answered with "Please wait".
    const box = await control(page, ID.click).boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await waitUntil(() => page.locator('#busy-tap').textContent(), (text) => assert.equal(text, 'Please wait'), { timeout: 1000 });
    await control(page, ID.name).press('x', { timeout: 500 }).catch(() => {});

    // The second wait starts its own count; the action's total runs on across both.
    await page.waitForFunction(
      () => document.getElementById('busy-operation').textContent === 'Changing the GNSS settings',
      null,
      { timeout: 2500 },
    );
    await page.waitForFunction(
      () => {
        const wait = /: (\d+) s of at most 120 s$/.exec(document.getElementById('busy-wait').textContent);
        const total = /^(\d+) s in all$/.exec(document.getElementById('busy-total').textContent);
        return wait && total && Number(total[1]) > Number(wait[1]);
      },
      null,
      { timeout: 2500 },
    );

    await page.locator('#busy').waitFor({ state: 'hidden', timeout: 5000 });
    await waitForStatus(page, 'Waited');
    await page.waitForTimeout(300);
    assert.equal(await statusText(page), 'Waited'); // the tap during the wait was not delivered afterwards
    assert.equal(await control(page, ID.name).inputValue(), '');
    const lines = ['#busy-wait', '#busy-total', '#busy-tap', '#busy-operation'];
    await waitUntil(() => Promise.all(lines.map((line) => page.locator(line).textContent())),
                    (texts) => assert.deepEqual(texts, ['', '', '', ''], `the lines ${lines} are cleared`), { timeout: 2000 });
  }));
