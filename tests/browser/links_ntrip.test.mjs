// NTRIP end to end in a browser, on the simulated board and ombrel-sim caster: Browse...
// lists every station of a 320-station table (more than 32 KB of text) with its distance
// from the board, a station name holding HTML shows as text, Details... shows the
// record, the chosen station fills Station and the check box, OK connects, the caster
// logs the rover's GGA, GNSS Status shows the RTK fixed solution and Disconnect ends it.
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
const KM_PER_DEGREE = (6371 * Math.PI) / 180;
const HTML_NAME = '<b>Bold</b> & <img src=x onerror=alert(1)>';

const ID = {
  linkList: 1402,
  linkAction: 1403,
  modeNtrip: 1441,
  host: 1471,
  port: 1473,
  password: 1477,
  station: 1481,
  browse: 1482,
  sendPosition: 1483,
  stations: 1490,
  details: 1491,
  detailList: 1495,
  positionStatus: 1595,
};

// 320 stations: four the test knows, the rest spread over the country.
function sourceTable() {
  const line = (mount, name, kmNorth, nmea) =>
    `STR;${mount};${name};RTCM 3.2;1004(1),1005(5);2;GPS+GLO;TESTNET;DEU;` +
    `${(LATITUDE + kmNorth / KM_PER_DEGREE).toFixed(6)};${LONGITUDE.toFixed(6)};${nmea};0;sNTRIP;none;B;N;9600;`;
  const lines = ['CAS;127.0.0.1;2101;TEST;Ombrel;0;DEU;48.1;11.5;none', 'NET;TESTNET;Ombrel;B;N;none;none;none;'];
  lines.push(line('NEAR12', 'Twelve km north', 12, 1));
  lines.push(line('FAR123', 'Far station', 123, 0));
  lines.push(line(' SPACED ', 'Blanks around its mount point', 40, 0));
  lines.push(line('HTML1', HTML_NAME, 55, 0));
  for (let i = 0; i < 316; ++i) lines.push(line(`MP${String(i).padStart(3, '0')}`, `Filler station ${i} of the test caster`, 200 + i, 0));
  return lines.join('\r\n') + '\r\n';
}

let folder, caster, program, browser, page, table;

before(async () => {
  folder = makeFolder();
  table = sourceTable();
  caster = await startCaster(folder, table, `${LATITUDE + 12 / KM_PER_DEGREE},${LONGITUDE},540`);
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

const rowsOf = (id) => control(page, id).locator('.lv-row');
const cellTexts = async (row) => row.locator('.cell-text').allTextContents();

// The rows of the program's list (the page draws only those near the view).
async function items(id) {
  return page.evaluate(async (id) => {
    const state = await (await fetch('/api/state')).json();
    const find = (w) => (w.id === id ? w : (w.children || []).map(find).find(Boolean));
    return state.stack.map(find).find(Boolean)?.state.items ?? [];
  }, id);
}
const itemCount = async (id) => (await items(id)).length;

// The row holding `text`, scrolled into the page.
async function scrolledTo(id, text) {
  const index = (await items(id)).findIndex((item) => item.texts.some((t) => t.includes(text)));
  if (index < 0) throw new Error(`no row holds ${text}`);
  await control(page, id).locator('.lv-body').evaluate((el, i) => { el.scrollTop = Math.max(0, i * 16 - 32); }, index);
  const row = control(page, id).locator(`.lv-row[data-index="${index}"]`);
  await row.waitFor();
  return row;
}

test('Browse... lists every station with its distance, a chosen one connects and brings the RTK fixed solution', () =>
  step(page, 'links-ntrip', async () => {
    assert.ok(Buffer.byteLength(table) > 32768, 'the table is longer than the old 32 KB buffer');
    await openTool(page, 'Differential Mode', 'Link');
    await control(page, ID.linkList).locator('.lv-item, .lv-row', { hasText: 'Network Connection' }).click();
    await page.locator(`#windows [data-id="${ID.linkAction}"]`, { hasText: 'Connect...' }).click();
    await page.locator('.sheet-tabs .tab', { hasText: 'Mode' }).waitFor({ timeout: 30000 });
    await showTab(page, 'Mode');
    await field(page, ID.modeNtrip).click();
    await showTab(page, 'NTRIP');
    // The station row keeps clear of the password row, and Browse... shows its whole text.
    const password = await field(page, ID.password).boundingBox();
    const station = await field(page, ID.station).boundingBox();
    assert.ok(station.y >= password.y + password.height + 1, `station edit at ${station.y}, password edit ends at ${password.y + password.height}`);
    assert.ok(await field(page, ID.browse).evaluate((b) => b.scrollWidth <= b.clientWidth), 'Browse... is cut');
    await typeInto(page, ID.host, '127.0.0.1', 'input');
    await typeInto(page, ID.port, String(caster.port));
    await field(page, ID.browse).click();

    // The station dialog: every station, sorted by Station, with its distance.
    await page.locator('#caption', { hasText: 'NTRIP Stations' }).waitFor({ timeout: 60000 });
    await waitForIdle(page);
    // The dialog is narrower than the screen, yet covers it to the right edge: nothing of
    // the sheet below shows beside it.
    const dialogBox = await page.locator('#windows > [data-kind="dialog"]').last().boundingBox();
    const screenBox = await page.locator('#screen').boundingBox();
    assert.ok(Math.abs(dialogBox.x + dialogBox.width - (screenBox.x + screenBox.width)) < 1,
              `the dialog ends at ${dialogBox.x + dialogBox.width}, the screen at ${screenBox.x + screenBox.width}`);
    await waitUntil(() => itemCount(ID.stations), (count) => assert.equal(count, 320));
    // A long list keeps only the rows near the visible part in the page.
    assert.ok((await rowsOf(ID.stations).count()) < 320, 'the rows far below are not in the page');
    const rows = rowsOf(ID.stations);
    assert.deepEqual(await cellTexts(rows.first()), ['FAR123', 'Far station', '  123 km']);
    // The distances keep their leading blanks on the screen, so that 12 stands further
    // right than 123, as the blanks of "%5s" put it.
    const textStart = (row) =>
      row.locator('.cell').nth(2).evaluate((cell) => {
        const text = cell.querySelector('.cell-text').firstChild;
        const range = document.createRange();
        range.setStart(text, 0);
        range.setEnd(text, text.length);
        const first = [...range.getClientRects()].reduce((a, r) => Math.min(a, r.left), Infinity);
        range.setStart(text, text.textContent.search(/\S/));
        const digits = [...range.getClientRects()].reduce((a, r) => Math.min(a, r.left), Infinity);
        return { first: first - cell.getBoundingClientRect().left, digits: digits - cell.getBoundingClientRect().left };
      });
    const far = await textStart(rows.first());
    const near = await scrolledTo(ID.stations, 'NEAR12');
    assert.deepEqual(await cellTexts(near), ['NEAR12', 'Twelve km north', '   12 km']);
    const nearStart = await textStart(near);
    assert.ok(far.digits > far.first + 1, `the blanks before 123 take no room (${JSON.stringify(far)})`);
    assert.ok(nearStart.digits > far.digits + 1, `12 starts at ${nearStart.digits}, 123 at ${far.digits}`);
    assert.equal((await cellTexts(await scrolledTo(ID.stations, 'Blanks around')))[0], 'SPACED');
    const html = await scrolledTo(ID.stations, 'HTML1');
    assert.equal((await cellTexts(html))[1], HTML_NAME, 'the name shows as text');
    assert.equal(await control(page, ID.stations).locator('b, img').count(), 0, 'no element comes from a station name');

    // The header is drawn by the list (the sort mark); a tap on Station reverses the order.
    const header = control(page, ID.stations).locator('.lv-header');
    await header.locator('.drawn, :scope.drawn').or(page.locator(`#windows [data-id="${ID.stations}"] .lv-header.drawn`)).first().waitFor();
    await scrolledTo(ID.stations, 'FAR123');
    await header.locator('.column').first().click();
    await page.waitForFunction((id) => document.querySelector(`#windows [data-id="${id}"] .lv-row[data-index="0"] .cell-text`)?.textContent === 'SPACED', ID.stations);
    await header.locator('.column').first().click();
    await page.waitForFunction((id) => document.querySelector(`#windows [data-id="${id}"] .lv-row[data-index="0"] .cell-text`)?.textContent === 'FAR123', ID.stations);

    // Details..., then OK with NEAR12 chosen.
    await (await scrolledTo(ID.stations, 'NEAR12')).click();
    await page.locator(`#windows [data-id="${ID.details}"]`).click();
    await page.locator('#caption', { hasText: 'NTRIP Station Details' }).waitFor();
    const details = await Promise.all((await rowsOf(ID.detailList).all()).map(cellTexts));
    assert.deepEqual(details.map((r) => r[0]), ['Station', 'Name', 'Distance', 'Format', 'Network', 'Carrier', 'System',
                                                'Latitude', 'Longitude', 'Country', 'Solution', 'NMEA']);
    assert.deepEqual(details[2], ['Distance', '12 km']);
    assert.deepEqual(details[11], ['NMEA', 'Yes']);
    await page.locator('#title-ok').click();
    await page.locator('#caption', { hasText: 'NTRIP Stations' }).waitFor();
    await page.locator('#title-ok').click();
    await page.locator('.sheet-tabs .tab', { hasText: 'NTRIP' }).waitFor();
    await waitForIdle(page);
    // The page shows the chosen station with the snapshot that follows the dialog's end.
    await page.locator('#caption', { hasText: 'NTRIP Stations' }).waitFor({ state: 'detached' });
    await waitUntil(
      () => Promise.all([field(page, ID.station).inputValue(), field(page, ID.sendPosition).getAttribute('aria-checked')]),
      (chosen) => assert.deepEqual(chosen, ['NEAR12', 'true']),
    );

    // OK connects; the caster hears the rover's GGA.
    await page.locator('#title-ok').click();
    await page.locator(`#windows [data-id="${ID.linkAction}"]`, { hasText: 'Disconnect' }).waitFor({ timeout: 60000 });
    await waitUntil(caster.log, (log) => assert.match(log, /from the client on NEAR12: \$GPGGA,/), { timeout: 15000 });

    // GNSS Status shows the fixed solution.
    await page.locator('#title-ok').click();
    await waitForMenu(page);
    await openTool(page, 'GNSS Status', 'Position');
    await waitUntil(async () => ((await field(page, ID.positionStatus).textContent()) ?? '').trim(),
                    (status) => assert.equal(status, 'FIXED'), { timeout: 20000, interval: 200 });
    // The status line in the menu bar says so too, in the colour of a fixed solution.
    await page.waitForFunction(() =>
      [...document.querySelectorAll('#statusline .line-item')].some(
        (s) => s.dataset.key === 'quality' && s.textContent === 'RTK fixed' && s.dataset.tone === 'best'));
    await page.locator('#title-ok').click();

    // Disconnect ends the link.
    await openTool(page, 'Differential Mode', 'Link');
    const action = page.locator(`#windows [data-id="${ID.linkAction}"]`);
    await action.filter({ hasText: 'Disconnect' }).waitFor({ timeout: 30000 });
    await action.click();
    await action.filter({ hasText: 'Connect...' }).waitFor({ timeout: 30000 });
    await page.locator('#title-ok').click();
    await waitForMenu(page);
  }));

test('in the station list Enter and a double tap choose the row as OK does', () =>
  step(page, 'links-ntrip-choose', async () => {
    const browse = async () => {
      await field(page, ID.browse).click();
      await page.locator('#caption', { hasText: 'NTRIP Stations' }).waitFor({ timeout: 60000 });
      await waitForIdle(page);
    };
    const stationShows = (name) =>
      page.waitForFunction(
        ([id, want]) => [...document.querySelectorAll(`#windows [data-id="${id}"]`)].some((e) => e.value === want),
        [ID.station, name],
        { timeout: 10000 },
      );
    await openTool(page, 'Differential Mode', 'Link');
    await control(page, ID.linkList).locator('.lv-item, .lv-row', { hasText: 'Network Connection' }).click();
    await page.locator(`#windows [data-id="${ID.linkAction}"]`, { hasText: 'Connect...' }).click();
    await page.locator('.sheet-tabs .tab', { hasText: 'Mode' }).waitFor({ timeout: 30000 });
    await showTab(page, 'NTRIP');
    await typeInto(page, ID.station, 'NONE');

    // A double tap on a row.
    await browse();
    const row = await scrolledTo(ID.stations, 'SPACED');
    await row.dblclick();
    await page.locator('.sheet-tabs .tab', { hasText: 'NTRIP' }).waitFor();
    await stationShows(' SPACED ');

    // Enter on the list: its first row is selected and focused when the dialog opens.
    await browse();
    await page.waitForFunction(
      (id) => document.activeElement === document.querySelector(`#windows [data-id="${id}"]`),
      ID.stations,
    );
    assert.equal(await control(page, ID.stations).locator('.lv-row.focused-item').count(), 1);
    await page.keyboard.press('Enter');
    await page.locator('.sheet-tabs .tab', { hasText: 'NTRIP' }).waitFor();
    await stationShows('FAR123');

    await page.locator('#title-cancel').click();
    await page.locator(`#windows [data-id="${ID.linkAction}"]`, { hasText: 'Connect...' }).waitFor({ timeout: 30000 });
    await page.locator('#title-ok').click();
    await waitForMenu(page);
  }));
