// NMEA Output end to end in a browser, on the simulated board: on receiver port B (the
// handheld's COM5) GGA is switched on every 5 seconds; the board's output table then
// says so, and when the sheet is opened again it opens on COM5 (the stored port) and
// its Messages page reads GGA at "5 sec" back from the board.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { waitUntil } from './lib/wait.js';
import {
  choose,
  comboText,
  commandsSent,
  confirm,
  field,
  isChecked,
  makeFolder,
  openTool,
  removeFolder,
  setChecked,
  showTab,
  startOmbrel,
  waitForIdle,
  waitForLog,
  waitForMenu,
  waitForCommand,
} from './setup_support.mjs';

await requireBrowser();

const PORT = 1531;
const BAUD = 1533;
const GGA_BOX = 1540;
const GGA_INTERVAL = 1550;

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

test('a GGA interval set on COM5 reaches port B and is read back when the sheet opens again', () =>
  step(page, 'setup-nmea-interval', async () => {
    await openTool(page, 'NMEA Output', 'NMEA Output');
    assert.equal(await comboText(page, PORT), 'COM1', 'no port stored yet');
    await choose(page, PORT, 'COM5');
    await waitForCommand(program, /^\$PQVRQ,PRT,B$/);
    await waitForIdle(page);
    await waitUntil(() => comboText(page, BAUD), (baud) => assert.match(baud, /^\d+$/));

    await showTab(page, 'Messages');
    await waitForCommand(program, /^\$PQVRQ,NMO,B$/);
    await setChecked(page, GGA_BOX, true);
    await choose(page, GGA_INTERVAL, '5 sec');
    await confirm(page);
    await waitForCommand(program, /^\$PQVRS,NME,GGA,B,ON,5\.00$/);
    const sent = commandsSent(program.log());
    const baud = sent.findLastIndex((l) => /^\$PQVRS,PRT,B,\d,ON$/.test(l));
    const gga = sent.findLastIndex((l) => l === '$PQVRS,NME,GGA,B,ON,5.00');
    assert.ok(baud >= 0 && baud < gga, `the port page applies first: ${sent.slice(-12).join(' ')}`);

    await openTool(page, 'NMEA Output', 'NMEA Output');
    await waitUntil(() => comboText(page, PORT), (port) => assert.equal(port, 'COM5', 'the stored port'));
    await showTab(page, 'Messages');
    await waitUntil(
      async () => [await isChecked(page, GGA_BOX), await comboText(page, GGA_INTERVAL),
                   await field(page, GGA_INTERVAL).locator('input').isDisabled()],
      (shown) => assert.deepEqual(shown, [true, '5 sec', false]),
    );
    const queries = commandsSent(program.log()).filter((l) => l === '$PQVRQ,NMO,B');
    assert.equal(queries.length, 2, 'read from the board at each opening');
    await page.locator('#title-cancel').click();
  }));

test('a new rate on COM3, the line the program talks on, is followed: GNSS Settings still reads the board', () =>
  step(page, 'setup-nmea-own-port-rate', async () => {
    await openTool(page, 'NMEA Output', 'NMEA Output');
    await choose(page, PORT, 'COM3');
    await waitForCommand(program, /^\$PQVRQ,PRT,F$/);
    await waitForIdle(page);
    const shownRate = await waitUntil(() => comboText(page, BAUD), (baud) => /^\d+$/.test(baud), { what: 'the rate of COM3' });
    const wanted = shownRate === '115200' ? '38400' : '115200';
    await choose(page, BAUD, wanted);
    await confirm(page);
    const code = wanted === '115200' ? 9 : 7;
    await waitForCommand(program, new RegExp(`^\\$PQVRS,PRT,F,${code},ON$`));
    await waitForMenu(page);
    await waitForLog(program, new RegExp(`# port rate \\d+ -> ${wanted}`));

    const queriesBefore = commandsSent(program.log()).filter((l) => l === '$PQVRQ,PEM').length;
    await openTool(page, 'GNSS Settings', 'GNSS');
    await waitUntil(() => commandsSent(program.log()).filter((l) => l === '$PQVRQ,PEM').length,
                    (queries) => assert.equal(queries, queriesBefore + 1));
    await waitUntil(() => field(page, 1524).inputValue(), (mask) => assert.match(mask, /^\d+$/, 'the board answered at the new rate'));
    await page.locator('#title-cancel').click();
    await waitForMenu(page);
  }));
