// GNSS Settings end to end in a browser, on the simulated board: the page shows the
// board's elevation mask, a new mask confirmed with OK reaches the board, and the page
// reads it back from the board when it is opened again. Cancel sends nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { waitUntil } from './lib/wait.js';
import { choose, commandsSent, confirm, field, makeFolder, openTool, removeFolder, startOmbrel, waitForCommand, waitForMenu } from './setup_support.mjs';
import { elementPicture, inkRows } from './lib/screen.js';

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
    const shown = await waitUntil(() => maskField().inputValue(), (mask) => assert.match(mask, /^\d+$/, 'the board tells its mask'));
    assert.ok(await field(page, TRACKING).isVisible());
    assert.ok(await field(page, SBAS).isVisible());
    const wanted = String((Number(shown) + 7) % 90);

    await maskField().fill(wanted);
    await confirm(page);
    await waitForCommand(program, new RegExp(`^\\$PQVRS,PEM,${wanted}$`));
    await waitUntil(() => commandsSent(program.log()), (sent) => {
      const order = ['$PQVRS,GNS,CFG,', '$PQVRS,SBA,', '$PQVRS,PEM,'].map((head) => sent.findLastIndex((l) => l.startsWith(head)));
      assert.ok(order[0] >= 0 && order[0] < order[1] && order[1] < order[2], `apply order in ${sent.slice(-8).join(' ')}`);
    });

    await openTool(page, 'GNSS Settings', 'GNSS');
    await waitUntil(() => maskField().inputValue(), (mask) => assert.equal(mask, wanted));
    const queries = commandsSent(program.log()).filter((l) => l === '$PQVRQ,PEM');
    assert.equal(queries.length, 2, 'asked again at the second opening');

    // Cancel: nothing more is set.
    const setsBefore = commandsSent(program.log()).filter((l) => l.startsWith('$PQVRS')).length;
    await maskField().fill('45');
    await page.locator('#title-cancel').click();
    await waitForMenu(page);
    assert.equal(commandsSent(program.log()).filter((l) => l.startsWith('$PQVRS')).length, setsBefore);
  }));

test('an antenna name wider than its drop-down ends in an ellipsis', () =>
  step(page, 'setup-gnss-ellipsis', async () => {
    const ANTENNA = 1527;
    const long = 'QVR204411(L1/L2/L5 GPS/GLONASS/GALILEO)';
    await openTool(page, 'GNSS Settings', 'GNSS');
    await choose(page, ANTENNA, long);
    const input = field(page, ANTENNA).locator('input');
    await input.evaluate((el) => el.blur());
    assert.ok(await input.evaluate((el) => el.scrollWidth > el.clientWidth), 'the name is wider than the box');
    // At the right end of the box the text's ink is only the dots of "…", low in the
    // line; a name merely cut would show its letters' full height there.
    const picture = await elementPicture(page, input);
    const s = picture.height / 16; // screenshot pixels per handheld pixel
    // Rows and columns inside the border and the focus's dotted outline (2 pixels in).
    const inside = (from, to) => {
      const top = Math.ceil(3 * s), bottom = picture.height - Math.ceil(3 * s);
      const part = { width: to - from, height: bottom - top, rgba: [] };
      for (let y = top; y < bottom; ++y)
        for (let x = from; x < to; ++x) part.rgba.push(...picture.rgba.slice((y * picture.width + x) * 4, (y * picture.width + x) * 4 + 4));
      return part;
    };
    const text = inkRows(inside(Math.ceil(3 * s), picture.width - Math.ceil(3 * s)));
    const dots = inkRows(inside(picture.width - Math.round(14 * s), picture.width - Math.round(3 * s)));
    assert.ok(text && dots, 'ink in the box and at its end');
    assert.ok(dots.top > text.top + (text.bottom - text.top) / 2, `ink at the end from row ${dots.top}, text ${JSON.stringify(text)}`);
    await page.locator('#title-cancel').click();
    await waitForMenu(page);
  }));
