// The computer's own correction link in a browser, on the simulated board and ombrel-sim
// caster: the sheet shows only the fields of the kind chosen, refuses a serial device that
// is not there with the reason, and a station typed by hand whose caster wants the rover's
// position gets it without the check box (the caster's table is asked at Connect); the
// Corrections page counts the upload and gives no GGA hint once it went.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { control } from './lib/screen.js';
import { waitUntil } from './lib/wait.js';
import { startCaster, typeInto } from './links_support.mjs';
import { field, makeFolder, openTool, removeFolder, showTab, startOmbrel, waitForIdle, waitForMenu } from './setup_support.mjs';

await requireBrowser();

const LATITUDE = 48.1173;
const LONGITUDE = 11.5166;

const ID = {
  linkList: 1402,
  linkAction: 1403,
  kind: 1971,
  host: 1903,
  port: 1905,
  path: 1973,
  baud: 1975,
  mount: 1907,
  sendGga: 1913,
  connect: 1915,
  state: 1916,
  corrFrames: 1803,
  corrHints: 1805,
};

const TABLE =
  `STR;WANTS;Wants the rover;RTCM 3.2;1004(1),1005(5);2;GPS;TESTNET;DEU;${LATITUDE};${LONGITUDE};1;0;sNTRIP;none;N;N;9600;\r\n` +
  `STR;PLAIN;Plain;RTCM 3.2;1004(1),1005(5);2;GPS;TESTNET;DEU;${LATITUDE};${LONGITUDE};0;0;sNTRIP;none;N;N;9600;\r\n`;

let folder, caster, program, browser, page;

before(async () => {
  folder = makeFolder();
  caster = await startCaster(folder, TABLE, `${LATITUDE + 0.05},${LONGITUDE},540`);
  program = await startOmbrel(folder, [`--position=${LATITUDE},${LONGITUDE},545.4`, '--time-to-fix=1', '--time-scale=0.2']);
  ({ browser, page } = await openHandheldPage());
  await page.goto(program.url);
});
after(async () => {
  await browser?.close();
  await program?.stop();
  caster?.stop();
  removeFolder(folder);
});

// A control of the dialog on top.
const sheet = (id) => page.locator('#windows [data-kind="dialog"]').last().locator(`[data-id="${id}"]`).first();

// The program's view of a control of the window stack: { text, visible }.
async function programControl(id) {
  return page.evaluate(async (id) => {
    const state = await (await fetch('/api/state')).json();
    const find = (w) => (w.id === id ? w : (w.children || []).map(find).find(Boolean));
    const w = state.stack.map(find).find(Boolean);
    return w ? { text: w.text, visible: w.visible } : null;
  }, id);
}
const shown = async (ids) => Promise.all(ids.map(async (id) => (await programControl(id))?.visible));

const typeIntoSheet = (id, text) => typeInto(page, id, text, '', (_, id) => sheet(id));

async function chooseKind(text) {
  await sheet(ID.kind).locator('.combo-arrow').click();
  await sheet(ID.kind).locator('.combo-item').filter({ hasText: new RegExp(`^${text.replace(/[().]/g, '\\$&')}$`) }).click();
  await waitUntil(() => programControl(ID.kind), (c) => assert.equal(c?.text, text));
}

test('the sheet shows each kind\'s fields, refuses a missing device, and a station that wants GGA gets it', () =>
  step(page, 'links-computer', async () => {
    await openTool(page, 'Differential Mode', 'Link');
    await control(page, ID.linkList).locator('.lv-item, .lv-row', { hasText: 'Internet (this computer)' }).click();
    await page.locator(`#windows [data-id="${ID.linkAction}"]`, { hasText: 'Connect...' }).click();
    await page.locator('#caption', { hasText: 'Internet (this computer)' }).waitFor({ timeout: 30000 });
    await waitForIdle(page);
    const networkFields = [ID.host, ID.port, ID.mount, ID.sendGga];
    await waitUntil(() => shown([...networkFields, ID.path, ID.baud]), (v) => assert.deepEqual(v, [true, true, true, true, false, false]));

    // A serial radio modem: device and rate only; a device that is not there is refused.
    await chooseKind('Serial radio modem');
    await waitUntil(() => shown([...networkFields, ID.path, ID.baud]), (v) => assert.deepEqual(v, [false, false, false, false, true, true]));
    await typeIntoSheet(ID.path, '/dev/ttyOMBRELNONE');
    await sheet(ID.connect).click();
    const box = page.locator('#windows .messagebox', { hasText: 'There is no serial device /dev/ttyOMBRELNONE.' });
    await box.waitFor({ timeout: 10000 });
    await box.locator('.mb-buttons button', { hasText: 'OK' }).click();
    await box.waitFor({ state: 'detached' });
    assert.equal((await programControl(ID.connect))?.text, 'Connect...', 'nothing was connected');

    // NTRIP with a station typed by hand and the check box off: the caster's table says
    // the station wants the rover's position, and the caster streams only after it came.
    await chooseKind('NTRIP caster');
    await waitUntil(() => shown([...networkFields, ID.path]), (v) => assert.deepEqual(v, [true, true, true, true, false]));
    await typeIntoSheet(ID.host, '127.0.0.1');
    await typeIntoSheet(ID.port, String(caster.port));
    await typeIntoSheet(ID.mount, 'WANTS');
    assert.equal(await sheet(ID.sendGga).getAttribute('aria-checked'), 'false');
    await sheet(ID.connect).click();
    await waitUntil(() => programControl(ID.connect), (c) => assert.equal(c?.text, 'Disconnect'), { timeout: 20000 });
    await waitUntil(caster.log, (log) => assert.match(log, /from the client on WANTS: \$GPGGA,/), { timeout: 20000 });
    await waitUntil(() => programControl(ID.state), (c) => assert.match(c?.text ?? '', /^Connected to ntrip:\/\/127\.0\.0\.1:\d+\/WANTS/),
                    { timeout: 20000 });
    await page.locator('#title-ok').click();
    await waitForIdle(page);
    await page.locator('#title-ok').click();
    await waitForMenu(page);

    // The Corrections page: the upload counted, and no hint asks for it any more.
    await openTool(page, 'GNSS Status', 'Position');
    await showTab(page, 'Corrections');
    await waitUntil(async () => [(await field(page, ID.corrFrames).textContent()) ?? '', (await field(page, ID.corrHints).textContent()) ?? ''],
                    ([frames, hints]) => {
                      assert.match(frames, /GGA sent: [1-9]/);
                      assert.doesNotMatch(hints, /GGA/);
                    }, { timeout: 20000, interval: 200 });
    await page.locator('#title-ok').click();
    await waitForMenu(page);
  }));
