// A caster that takes the connection and never answers: Browse... waits for the caster,
// the wait box names it with its host and port, and Cancel ends the wait at once with
// the usual message, instead of holding the screen for two minutes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import net from 'node:net';
import { openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { control } from './lib/screen.js';
import { typeInto } from './links_support.mjs';
import { field, makeFolder, openTool, removeFolder, showTab, startOmbrel } from './setup_support.mjs';

await requireBrowser();

const ID = { linkList: 1402, linkAction: 1403, modeNtrip: 1441, host: 1471, port: 1473, browse: 1482 };

let folder, silent, program, browser, page;
const held = [];

before(async () => {
  folder = makeFolder();
  silent = net.createServer((socket) => held.push(socket)); // accepts, reads, says nothing
  await new Promise((resolve) => silent.listen(0, '127.0.0.1', resolve));
  program = await startOmbrel(folder, ['--time-scale=0.2']);
  ({ browser, page } = await openHandheldPage());
  await page.goto(program.url);
});
after(async () => {
  await browser?.close();
  await program?.stop();
  for (const socket of held) socket.destroy();
  silent?.close();
  removeFolder(folder);
});

test('the wait for a silent caster names it and can be cancelled', () =>
  step(page, 'links-silent-caster', async () => {
    const port = silent.address().port;
    await openTool(page, 'Differential Mode', 'Link');
    await control(page, ID.linkList).locator('.lv-item, .lv-row', { hasText: 'Network Connection' }).click();
    await page.locator(`#windows [data-id="${ID.linkAction}"]`, { hasText: 'Connect...' }).click();
    await page.locator('.sheet-tabs .tab', { hasText: 'Mode' }).waitFor({ timeout: 30000 });
    // The sheet opens on the tab of the saved mode; the mode is chosen on its own tab.
    await showTab(page, 'Mode');
    await field(page, ID.modeNtrip).click();
    await showTab(page, 'NTRIP');
    await typeInto(page, ID.host, '127.0.0.1', 'input');
    await typeInto(page, ID.port, String(port));
    await field(page, ID.browse).click();

    const waitLine = page.locator('#busy-wait');
    await page.waitForFunction(
      (port) =>
        document.getElementById('busy-wait').textContent.startsWith(`Waiting for the NTRIP caster 127.0.0.1:${port} (through the receiver): `),
      port,
      { timeout: 30000 },
    );
    assert.match(await waitLine.textContent(), /of at most 120 s$/);
    const cancel = page.locator('#busy-cancel');
    await cancel.waitFor({ state: 'visible' });
    await cancel.click();

    // The wait ends at once: the message that the table could not be loaded, and no busy screen.
    const box = page.locator('#windows .messagebox');
    await box.waitFor({ timeout: 10000 });
    assert.equal(await box.locator('.mb-text').textContent(), 'Unable to load the source table from the NTRIP caster!');
    assert.equal(await page.locator('#busy').isVisible(), false);
    assert.equal(await cancel.isVisible(), false);
  }));
