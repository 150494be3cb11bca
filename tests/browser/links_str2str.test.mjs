// The network links against RTKLIB's str2str, fed with RTCM 3 from ombrel-sim caster: as
// an NTRIP caster (ntripc), Browse... shows its source table and a connect to its mount
// point brings the RTK fixed solution; as a plain TCP server (tcpsvr), Direct IP does.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { openHandheldPage, requireBrowser, SKIPPED, step } from './lib/harness.js';
import { control } from './lib/screen.js';
import { waitUntil } from './lib/wait.js';
import { field, makeFolder, openTool, removeFolder, showTab, startOmbrel, waitForIdle, waitForMenu } from './setup_support.mjs';
import { freePort, startCaster, startStr2str, typeInto } from './links_support.mjs';

await requireBrowser();
if (spawnSync('str2str', ['-h']).error) {
  console.log('str2str is not installed (Debian rtklib)');
  process.exit(SKIPPED);
}

const LATITUDE = 48.1173;
const LONGITUDE = 11.5166;
const STATION = { latitude: 48.3, longitude: 11.6 };
const ID = {
  linkList: 1402,
  linkAction: 1403,
  modeDirectIp: 1440,
  modeNtrip: 1441,
  dipHost: 1461,
  dipPort: 1463,
  host: 1471,
  port: 1473,
  station: 1481,
  browse: 1482,
  sendPosition: 1483,
  stations: 1490,
  positionStatus: 1595,
};

let folder, caster, ntripCaster, tcpServer, ntripPort, tcpPort, browser, page;
const programs = [];

before(async () => {
  folder = makeFolder();
  caster = await startCaster(folder, 'STR;M1;Source;RTCM 3.2;1004(1),1005(5);2;GPS;N;DEU;48.2;11.5;0;0;x;none;N;N;9600;\r\n',
                             `${LATITUDE},${LONGITUDE + 0.02},540`);
  ntripPort = await freePort();
  ntripCaster = await startStr2str(['-in', `ntrip://127.0.0.1:${caster.port}/M1`, '-out',
    `ntripc://:${ntripPort}/STR1:Strtest;RTCM 3;1004(1),1005(5);2;GPS;RTKLIB;DEU;${STATION.latitude};${STATION.longitude};1;0;str2str;none;N;N;0;`]);
  tcpPort = await freePort();
  tcpServer = await startStr2str(['-in', `ntrip://127.0.0.1:${caster.port}/M1`, '-out', `tcpsvr://:${tcpPort}`]);
  ({ browser, page } = await openHandheldPage());
});
after(async () => {
  await browser?.close();
  for (const program of programs) await program.stop();
  ntripCaster?.stop();
  tcpServer?.stop();
  caster?.stop();
  removeFolder(folder);
});

async function startProgram() {
  const program = await startOmbrel(folder, [`--position=${LATITUDE},${LONGITUDE},545.4`, '--time-to-fix=1', '--time-scale=0.2']);
  programs.push(program);
  await page.goto(program.url);
  return program;
}

// From the main menu to the network sheet's Mode page.
async function openNetworkSheet() {
  await openTool(page, 'Differential Mode', 'Link');
  await control(page, ID.linkList).locator('.lv-item, .lv-row', { hasText: 'Network Connection' }).click();
  await page.locator(`#windows [data-id="${ID.linkAction}"]`, { hasText: 'Connect...' }).click();
  await page.locator('.sheet-tabs .tab', { hasText: 'Mode' }).waitFor({ timeout: 30000 });
}

// OK on the network sheet connects; then GNSS Status must show the fixed solution.
async function connectAndSeeFixed() {
  await page.locator('#title-ok').click();
  await page.locator(`#windows [data-id="${ID.linkAction}"]`, { hasText: 'Disconnect' }).waitFor({ timeout: 60000 });
  await page.locator('#title-ok').click();
  await waitForMenu(page);
  await openTool(page, 'GNSS Status', 'Position');
  await waitUntil(async () => ((await field(page, ID.positionStatus).textContent()) ?? '').trim(),
                  (status) => assert.equal(status, 'FIXED'), { timeout: 20000, interval: 200 });
  await page.locator('#title-ok').click();
  await waitForMenu(page);
}

test('str2str as the caster: Browse... shows its table and its mount point brings the fixed solution', () =>
  step(page, 'links-str2str-ntrip', async () => {
    await startProgram();
    await openNetworkSheet();
    await showTab(page, 'Mode');
    await field(page, ID.modeNtrip).click();
    await showTab(page, 'NTRIP');
    await typeInto(page, ID.host, '127.0.0.1', 'input');
    await typeInto(page, ID.port, String(ntripPort));
    await field(page, ID.browse).click();
    await page.locator('#caption', { hasText: 'NTRIP Stations' }).waitFor({ timeout: 60000 });
    await waitForIdle(page);
    const rows = control(page, ID.stations).locator('.lv-row');
    await waitUntil(() => rows.count(), (count) => assert.equal(count, 1));
    const rad = Math.PI / 180;
    const c = Math.sin(LATITUDE * rad) * Math.sin(STATION.latitude * rad) +
              Math.cos(LATITUDE * rad) * Math.cos(STATION.latitude * rad) * Math.cos((LONGITUDE - STATION.longitude) * rad);
    const km = Math.trunc(Math.acos(c) * 6371 + 0.5);
    assert.deepEqual(await rows.first().locator('.cell-text').allTextContents(), ['STR1', 'Strtest', `${String(km).padStart(5)} km`]);
    await rows.first().click();
    await page.locator('#title-ok').click();
    // The dialog is gone and the page shows the chosen station with the snapshot that
    // follows the dialog's end.
    await page.locator('#caption', { hasText: 'NTRIP Stations' }).waitFor({ state: 'detached' });
    await page.locator('.sheet-tabs .tab', { hasText: 'NTRIP' }).waitFor();
    await waitForIdle(page);
    await waitUntil(
      () => Promise.all([field(page, ID.station).inputValue(), field(page, ID.sendPosition).getAttribute('aria-checked')]),
      (chosen) => assert.deepEqual(chosen, ['STR1', 'true']),
    );
    await connectAndSeeFixed();
  }));

test('str2str as a TCP server: Direct IP brings the fixed solution', () =>
  step(page, 'links-str2str-direct-ip', async () => {
    await programs.pop()?.stop();
    await startProgram();
    await openNetworkSheet();
    await showTab(page, 'Mode');
    await field(page, ID.modeDirectIp).click();
    await showTab(page, 'Direct IP');
    await typeInto(page, ID.dipHost, '127.0.0.1', 'input');
    await typeInto(page, ID.dipPort, String(tcpPort));
    await connectAndSeeFixed();
  }));
