// GNSS Settings end to end in a browser, on the simulated board: the page shows the
// board's elevation mask, a new mask confirmed with OK reaches the board, and the page
// reads it back from the board when it is opened again. Cancel sends nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { commandsSent, confirm, field, makeFolder, openTool, removeFolder, startOmbrel, waitForCommand, waitForMenu } from './setup_support.mjs';

await requireBrowser();

const TRACKING = 1521;
const SBAS = 1522;
const MASK = 1524;

let folder, program, browser, page;

before(async () => {
  folder = makeFolder();
  program = await startOmbrel(folder);
  ({ browser, page } = await openHandheldPage());
  await page.goto(program.url);
});
after(async () => {
  await browser?.close();
  await program?.stop();
  removeFolder(folder);
});

const maskField = () => field(page, MASK);

test('a changed elevation mask reaches the board and is read back when the page opens again', () =>
  step(page, 'setup-gnss-mask', async () => {
    await openTool(page, 'GNSS Settings', 'GNSS');
    const shown = await maskField().inputValue();
    assert.match(shown, /^\d+$/, 'the board tells its mask');
    assert.ok(await field(page, TRACKING).isVisible());
    assert.ok(await field(page, SBAS).isVisible());
    const wanted = String((Number(shown) + 7) % 90);

    await maskField().fill(wanted);
    await confirm(page);
    await waitForCommand(program, new RegExp(`^\\$PQVRS,PEM,${wanted}$`));
    const sent = commandsSent(program.log());
    const order = ['$PQVRS,GNS,CFG,', '$PQVRS,SBA,', '$PQVRS,PEM,'].map((head) => sent.findLastIndex((l) => l.startsWith(head)));
    assert.ok(order[0] >= 0 && order[0] < order[1] && order[1] < order[2], `apply order in ${sent.slice(-8).join(' ')}`);

    await openTool(page, 'GNSS Settings', 'GNSS');
    assert.equal(await maskField().inputValue(), wanted);
    const queries = commandsSent(program.log()).filter((l) => l === '$PQVRQ,PEM');
    assert.equal(queries.length, 2, 'asked again at the second opening');

    // Cancel: nothing more is set.
    const setsBefore = commandsSent(program.log()).filter((l) => l.startsWith('$PQVRS')).length;
    await maskField().fill('45');
    await page.locator('#title-cancel').click();
    await waitForMenu(page);
    assert.equal(commandsSent(program.log()).filter((l) => l.startsWith('$PQVRS')).length, setsBefore);
  }));
