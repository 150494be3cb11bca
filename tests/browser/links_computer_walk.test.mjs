// The computer's own correction link walked in a browser, on the simulated board and
// ombrel-sim caster: a profile typed into "Internet (this computer)", Browse... lists the
// caster's stations with this link's columns, the chosen one (login and GGA needed)
// connects, GNSS Status's Corrections page fills (message types counted, the reference
// station with its baseline), the position reaches RTK fixed; the caster goes away and the
// page shows the cause and the next attempt's time; the caster comes
// back on its port and the link reconnects by itself.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { control } from './lib/screen.js';
import { waitUntil } from './lib/wait.js';
import { startCaster, typeInto } from './links_support.mjs';
import { makeFolder, openTool, removeFolder, showTab, startOmbrel, waitForIdle, waitForMenu } from './setup_support.mjs';

await requireBrowser();

const LATITUDE = 48.1173;
const LONGITUDE = 11.5166;
const KM_PER_DEGREE = (6371 * Math.PI) / 180;
const BASE = `${(LATITUDE + 12 / KM_PER_DEGREE).toFixed(6)},${LONGITUDE},540`;
const MOUNT = 'RTKLOGIN';

const ID = {
  linkList: 1402,
  linkAction: 1403,
  profile: 1901,
  host: 1903,
  port: 1905,
  station: 1907,
  browse: 1908,
  user: 1910,
  password: 1912,
  sendGga: 1913,
  connect: 1915,
  state: 1916,
  retry: 1917,
  stations: 1490,
  positionStatus: 1595,
  corrLink: 1800,
  corrStation: 1801,
  corrFrames: 1803,
  corrTypes: 1804,
};

// Two stations of the table far away; the caster adds MOUNT (login, GGA) at its base.
const TABLE = [
  'CAS;127.0.0.1;2101;TEST;Ombrel;0;DEU;48.1;11.5;none',
  'NET;TESTNET;Ombrel;B;N;none;none;none;',
  `STR;FAR200;Far station;RTCM 3.2;1004(1),1005(5);2;GPS;TESTNET;DEU;${(LATITUDE + 200 / KM_PER_DEGREE).toFixed(6)};${LONGITUDE};0;0;sNTRIP;none;N;N;9600;`,
  `STR;FAR300;Farther station;RTCM 3.2;1004(1),1005(5);2;GPS+GLO;TESTNET;DEU;${(LATITUDE + 300 / KM_PER_DEGREE).toFixed(6)};${LONGITUDE};0;0;sNTRIP;none;N;N;9600;`,
].join('\r\n') + '\r\n';
const CASTER_ARGS = ['--mount', `${MOUNT}:rover:secret`, '--needs-gga', MOUNT];

let folder, caster, program, browser, page;

before(async () => {
  folder = makeFolder();
  caster = await startCaster(folder, TABLE, BASE, { args: CASTER_ARGS });
  program = await startOmbrel(folder, [`--position=${LATITUDE},${LONGITUDE},545.4`, '--time-to-fix=1', '--time-scale=0.2']);
  ({ browser, page } = await openHandheldPage());
  await page.goto(program.url);
});
after(async () => {
  await browser?.close();
  await program?.stop();
  await caster?.stop();
  removeFolder(folder);
});

// The program's own state of a control: { text, items, ... } (the page draws only the
// rows of a list near its view).
function stateOf(id) {
  return page.evaluate(async (id) => {
    const state = await (await fetch('/api/state')).json();
    const find = (w) => (w.id === id && w.visible !== false ? w : (w.children || []).map(find).find(Boolean));
    return state.stack.map(find).find(Boolean)?.state ?? {};
  }, id);
}
const rowsOf = async (id) => ((await stateOf(id)).items ?? []).map((item) => item.texts);
const textOf = async (id) => ((await control(page, id).textContent()) ?? '').trim();
const waitForText = (id, pattern, timeout = 20000) =>
  waitUntil(() => textOf(id), (text) => pattern.test(text), { timeout, interval: 200, what: `control ${id} reading ${pattern}` });

// Types into a field of the dialog on top and waits until the program holds the text.
const typeIntoDialog = (id, text, inner = '') => typeInto(page, id, text, inner, control);

async function openComputerLink() {
  await openTool(page, 'Differential Mode', 'Link');
  await control(page, ID.linkList).locator('.lv-item, .lv-row', { hasText: 'Internet (this computer)' }).click();
  return page.locator(`#windows [data-id="${ID.linkAction}"]`);
}

test('a profile browses, connects, fills the Corrections page, reaches RTK fixed, and reconnects after the caster is back', () =>
  step(page, 'links-computer', async () => {
    // The stations are sorted by their distance from the rover's fix.
    await page.waitForFunction(() =>
      [...document.querySelectorAll('#statusline .line-item')].some((s) => s.dataset.key === 'quality' && s.textContent !== 'No fix'),
      null, { timeout: 30000 });
    // The profile, typed into the link's dialog.
    await (await openComputerLink()).filter({ hasText: 'Connect...' }).click();
    await page.locator('#caption', { hasText: 'Internet (this computer)' }).waitFor({ timeout: 30000 });
    await typeIntoDialog(ID.profile, 'Test caster', 'input');
    await typeIntoDialog(ID.host, '127.0.0.1');
    await typeIntoDialog(ID.port, String(caster.port));
    await typeIntoDialog(ID.user, 'rover');
    await typeIntoDialog(ID.password, 'secret');

    // Browse...: the caster's stations, nearest first, with format, systems, login and NMEA.
    await control(page, ID.browse).click();
    await page.locator('#caption', { hasText: 'NTRIP Stations' }).waitFor({ timeout: 30000 });
    await waitForIdle(page);
    const rows = await waitUntil(() => rowsOf(ID.stations), (r) => r.length === 3, { what: 'three stations' });
    assert.equal(rows[0][0], MOUNT, `the nearest first: ${JSON.stringify(rows)}`);
    assert.deepEqual(rows[0].slice(5), ['Yes', 'Yes'], `login and NMEA needed: ${JSON.stringify(rows[0])}`);
    assert.match(rows[0][2], /^ *1[1-3] km$/, `the distance from the fix: ${JSON.stringify(rows[0])}`);
    assert.deepEqual(rows.slice(1).map((r) => [r[0], r[3], r[4], r[5], r[6]]),
                     [['FAR200', 'RTCM 3.2', 'GPS', 'No', 'No'], ['FAR300', 'RTCM 3.2', 'GPS+GLO', 'No', 'No']]);
    await control(page, ID.stations).locator('.lv-row[data-index="0"]').dblclick();
    await page.locator('#caption', { hasText: 'NTRIP Stations' }).waitFor({ state: 'detached' });
    await waitUntil(
      async () => [await control(page, ID.station).inputValue(), await control(page, ID.sendGga).getAttribute('aria-checked')],
      (chosen) => assert.deepEqual(chosen, [MOUNT, 'true']),
    );

    // Connect: the caster hears the rover's GGA and streams.
    await control(page, ID.connect).click();
    await waitForText(ID.state, new RegExp(`^Connected to ntrip://.*127\\.0\\.0\\.1:${caster.port}/${MOUNT} \\(NTRIP 2\\.0\\)$`));
    await waitUntil(() => textOf(ID.connect), (text) => text === 'Disconnect');
    await waitUntil(caster.log, (log) => assert.match(log, new RegExp(`from the client on ${MOUNT}: \\$G[PN]GGA,`)), { timeout: 15000 });
    await page.locator('#title-ok').click();
    await page.locator(`#windows [data-id="${ID.linkAction}"]`, { hasText: 'Disconnect' }).waitFor({ timeout: 30000 });
    await page.locator('#title-ok').click();
    await waitForMenu(page);

    // GNSS Status: the Corrections page fills, the position reaches RTK fixed.
    await openTool(page, 'GNSS Status', 'Position');
    await showTab(page, 'Corrections');
    await waitForText(ID.corrLink, /^Link: connected\. Connected to /i);
    await waitForText(ID.corrStation, /^Station \d+: 48\.\d{5}°N 11\.\d{5}°E, baseline 1[12]\.\d km$/);
    await waitUntil(() => rowsOf(ID.corrTypes), (types) => {
      const counted = (n) => types.some((t) => t[0].startsWith(`${n}`) && Number(t[1]) > 0);
      assert.ok(counted(1004) && counted(1005), `types ${JSON.stringify(types)}`);
    }, { timeout: 20000, interval: 200 });
    await waitForText(ID.corrFrames, /^Frames: [1-9]\d*, bad: 0 {3}GGA sent: [1-9]/);
    await showTab(page, 'Position');
    await waitForText(ID.positionStatus, /^FIXED$/, 30000);
    await page.waitForFunction(() =>
      [...document.querySelectorAll('#statusline .line-item')].some((s) => s.dataset.key === 'quality' && s.textContent === 'RTK fixed'));

    // The caster goes away: the page shows the cause and the time of the next attempt.
    const port = caster.port;
    await caster.stop();
    await showTab(page, 'Corrections');
    await waitForText(ID.corrLink, new RegExp(`^Link: next attempt in [1-5] s\\. Caster unreachable: 127\\.0\\.0\\.1:${port} cannot be reached`), 30000);
    // The caster is back on its port: the link reconnects by itself, and the page fills again.
    caster = await startCaster(folder, TABLE, BASE, { port, args: CASTER_ARGS });
    await waitForText(ID.corrLink, /^Link: connected\. Connected to /i, 30000);
    await waitForText(ID.corrStation, /^Station \d+: 48\.\d{5}°N 11\.\d{5}°E, baseline 1[12]\.\d km$/);
    await page.locator('#title-ok').click();
    await waitForMenu(page);
  }));
