// Trouble shooting end to end in a browser, on the simulated board: debug recording
// switched on to internal memory is checked after five seconds, and when the page opens
// again it reads from the board that it records (box checked, storage fixed). On a board
// without a storage card, recording to it fails the check: the message is shown and the
// recording is switched off again.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { waitUntil } from './lib/wait.js';
import {
  choose,
  comboText,
  commandsSent,
  field,
  isChecked,
  makeFolder,
  openTool,
  removeFolder,
  setChecked,
  startOmbrel,
  waitForCommand,
  waitForIdle,
  waitForMenu,
} from './setup_support.mjs';

await requireBrowser();

const DEBUG = 1560;
const STORAGE = 1562;

let folder, browser, page;

before(async () => {
  folder = makeFolder();
  ({ browser, page } = await openHandheldPage());
});
after(async () => {
  await browser?.close();
  removeFolder(folder);
});

const storageInput = () => field(page, STORAGE).locator('input');

test('debug recording switched on is read back from the board when the page opens again', () =>
  step(page, 'setup-troubleshoot-on', async () => {
    const program = await startOmbrel(folder);
    try {
      await page.goto(program.url);
      await openTool(page, 'Trouble shooting', 'Troubleshoot');
      assert.equal(await isChecked(page, DEBUG), false);
      assert.equal(await storageInput().isDisabled(), false);
      await choose(page, STORAGE, 'Internal memory');
      await setChecked(page, DEBUG, true);
      await page.locator('#title-ok').click();
      // Five seconds under the busy overlay, which says what it waits for, then the check
      // finds the board recording.
      await page.locator('#busy').waitFor({ state: 'visible', timeout: 5000 });
      await page.waitForFunction(
        () => /^Giving the receiver time to start recording: [0-5] s of 5 s$/.test(document.getElementById('busy-wait').textContent),
        null,
        { timeout: 5000 },
      );
      await waitUntil(() => page.locator('#busy-operation').textContent(),
                      (operation) => assert.equal(operation, 'Switching debug recording'), { timeout: 3000 });
      await waitForMenu(page);
      assert.equal(await page.locator('#windows .messagebox').count(), 0);
      await waitUntil(() => commandsSent(program.log()), (sent) => {
        const storage = sent.lastIndexOf('$PQVRS,MEM,0');
        const on = sent.lastIndexOf('$PQVRS,ATL,ON');
        assert.ok(storage >= 0 && storage < on, `storage before on: ${sent.slice(-8).join(' ')}`);
        assert.equal(sent.at(-1), '$PQVRQ,ATL');
      });

      await openTool(page, 'Trouble shooting', 'Troubleshoot');
      await waitUntil(
        async () => [await isChecked(page, DEBUG), await comboText(page, STORAGE), await storageInput().isDisabled()],
        (shown) => assert.deepEqual(shown, [true, 'Internal memory', true]),
      );

      // Switching it off again sends the switch-off before the storage.
      await setChecked(page, DEBUG, false);
      await page.locator('#title-ok').click();
      await waitForMenu(page);
      // The storage line follows the switch-off once the board has acknowledged it.
      await waitForCommand(program, /^\$PQVRS,ATL,OFF$/);
      await waitUntil(() => commandsSent(program.log()).slice(-2),
                      (lastTwo) => assert.deepEqual(lastTwo, ['$PQVRS,ATL,OFF', '$PQVRS,MEM,0']));
    } finally {
      await program.stop();
    }
  }));

test('without a storage card the check fails: the message is shown and recording is off', () =>
  step(page, 'setup-troubleshoot-no-card', async () => {
    const program = await startOmbrel(folder, ['--no-storage-card']);
    try {
      await page.goto(program.url);
      await openTool(page, 'Trouble shooting', 'Troubleshoot');
      await choose(page, STORAGE, 'Storage Card');
      await setChecked(page, DEBUG, true);
      await page.locator('#title-ok').click();
      const box = page.locator('#windows .messagebox', { hasText: 'Error recording debug data' });
      await box.waitFor({ timeout: 20000 });
      await waitUntil(() => commandsSent(program.log()).at(-1), (last) => assert.equal(last, '$PQVRS,ATL,OFF'));
      await box.locator('.mb-buttons button', { hasText: 'OK' }).click();
      await waitForMenu(page);

      await openTool(page, 'Trouble shooting', 'Troubleshoot');
      await waitUntil(() => isChecked(page, DEBUG), (checked) => assert.equal(checked, false));
      await page.locator('#title-cancel').click();
      await waitForIdle(page);
    } finally {
      await program.stop();
    }
  }));
