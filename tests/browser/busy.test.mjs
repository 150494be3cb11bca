// While the program blocks its loop under the wait cursor, the page shows the busy
// overlay, takes no input, and shows what the receiver waits for with the seconds waited.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startProgram, openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { ID, control, statusText, waitForStatus, openSample } from './lib/screen.js';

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
    await page.waitForFunction(() => /SampleWait/.test(document.getElementById('busy-operation').textContent));
    const line = await page.locator('#busy-wait').textContent();
    assert.match(line, /^Waiting for the receiver: [0-2] s of at most 120 s$/);
    // The seconds count on while the program is silent.
    await page.waitForFunction(() => /: [12] s of/.test(document.getElementById('busy-wait').textContent), null, {
      timeout: 2500,
    });

    // A tap and keys during the wait reach nothing.
    const box = await control(page, ID.click).boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await control(page, ID.name).press('x', { timeout: 500 }).catch(() => {});

    await page.locator('#busy').waitFor({ state: 'hidden', timeout: 5000 });
    await waitForStatus(page, 'Waited');
    await page.waitForTimeout(300);
    assert.equal(await statusText(page), 'Waited'); // the tap during the wait was not delivered afterwards
    assert.equal(await control(page, ID.name).inputValue(), '');
    assert.equal(await page.locator('#busy-wait').textContent(), '');
  }));
