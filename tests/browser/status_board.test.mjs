// The GNSS status sheet end to end in a browser, on the simulated survey board: the
// position page shows the simulator's position in the angle format and follows it each
// second, the sky plot is redrawn each second with the simulator's satellites at their
// places, and the signal page shows their bars.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { inkBottom } from './lib/screen.js';
import {
  POS,
  angleDegrees,
  chartPicture,
  countBars,
  field,
  isShown,
  lastSatellites,
  openStatusSheet,
  pixel,
  polarPoint,
  samePixels,
  showTab,
  startOmbrel,
  waitForText,
} from './status_support.mjs';

await requireBrowser();

const LATITUDE = 48.1173;
const LONGITUDE = 11.5166;
const ANGLE = /^\d{3}\u00B0\d{2}'\d{1,2}\.\d{5}"[NSEW]$/;

let program, browser, page;

before(async () => {
  // The board reaches its fix 3 s after it starts, so that the time to FIXED is known.
  program = await startOmbrel([
    '--simulate',
    'board',
    `--simulator-arg=--position=${LATITUDE},${LONGITUDE},545.4`,
    '--simulator-arg=--time-to-fix=3',
  ]);
  ({ browser, page } = await openHandheldPage());
  await openStatusSheet(page, program.url);
});
after(async () => {
  await browser?.close();
  await program?.stop();
});

test('the position page shows the simulated latitude and longitude in the angle format, each second anew', () =>
  step(page, 'status-board-position', async () => {
    // Before the fix the board reports no position; then it reports where it stands,
    // with the metre-level noise of an autonomous fix.
    const near = (value, want) => value !== null && Math.abs(value - want) < 0.001;
    const started = Date.now();
    let latitude = '';
    while (Date.now() - started < 15000) {
      latitude = await waitForText(page, POS.latitude, ANGLE);
      if (near(angleDegrees(latitude), LATITUDE)) break;
      await page.waitForTimeout(200);
    }
    assert.ok(near(angleDegrees(latitude), LATITUDE), `latitude ${latitude}`);
    assert.match(latitude, /^048\u00B007'\d{1,2}\.\d{5}"N$/);
    // Values show in the page's bold Arial.
    const weight = await field(page, POS.latitude).evaluate((el) => getComputedStyle(el).fontWeight);
    assert.ok(Number(weight) >= 600 || weight === 'bold', `latitude font weight ${weight}`);
    const longitude = await waitForText(page, POS.longitude, ANGLE);
    assert.ok(near(angleDegrees(longitude), LONGITUDE), `longitude ${longitude}`);
    assert.match(longitude, /E$/);
    await waitForText(page, POS.altitude, /^\d+\.\d{3} m$/);
    assert.ok(Number(await waitForText(page, POS.satellites, /^\d+$/)) > 4);
    await waitForText(page, POS.pdop, /^\d+\.\d$/);
    // An autonomous fix: no solution status, age or precision rows.
    for (const id of [POS.status, POS.statusLabel, POS.age, POS.hrms, POS.vrmsLabel, POS.baseline, POS.baselineLabel])
      assert.equal(await isShown(page, id), false, `field ${id} is hidden`);
    await waitForText(page, POS.timeToFix, /^\d+ sec$/);
    assert.ok(await isShown(page, POS.timeToFixLabel));
    // The bold value stands on the same baseline as its label (neither has descenders).
    const valueBase = await inkBottom(page, field(page, POS.timeToFix));
    const labelBase = await inkBottom(page, field(page, POS.timeToFixLabel));
    assert.ok(valueBase !== null && labelBase !== null, 'both show ink');
    assert.ok(Math.abs(valueBase - labelBase) <= 0.5, `value baseline ${valueBase}, label baseline ${labelBase}`);
    // The noise moves the last digits: the page reads the receiver again each second.
    await waitForText(page, POS.latitude, new RegExp(`^(?!${latitude.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$)`), 5000);
  }));

test('the satellites page PNG changes between two seconds and shows the simulated satellites', () =>
  step(page, 'status-board-satellites', async () => {
    await showTab(page, 'Satellites');
    // The page opens on the bare plot; a second later its first tick draws the satellites.
    const first = await chartPicture(page);
    let later = await chartPicture(page, first.revision);
    for (let i = 0; i < 3 && samePixels(first, later); ++i) later = await chartPicture(page, later.revision);
    assert.ok(!samePixels(first, later), 'a later second shows another picture');
    assert.ok(later.revision > first.revision);
    const next = await chartPicture(page, later.revision);
    assert.ok(next.revision > later.revision, 'redrawn each second');

    // Each satellite in view stands where the polar rule puts it: not the black disc or a
    // violet grid line but a dot, there.
    const sky = lastSatellites(program.simulatorLog()).filter((s) => s.elevation > 0 && s.elevation <= 90);
    assert.ok(sky.length >= 8, `satellites in the simulator's log: ${JSON.stringify(sky)}`);
    const background = (c) => (c[0] === 0 && c[1] === 0 && c[2] === 0) || (c[0] === 128 && c[1] === 0 && c[2] === 255);
    const dotAt = (s) => {
      const p = polarPoint(next.width, next.height, s.azimuth, s.elevation);
      for (const [dx, dy] of [[0, 0], [1, 0], [-1, 0], [0, 1], [0, -1]])
        if (!background(pixel(next, p.x + dx, p.y + dy))) return true;
      return false;
    };
    const missing = sky.filter((s) => !dotAt(s));
    assert.ok(missing.length <= Math.floor(sky.length / 5), `no dot for ${JSON.stringify(missing)}`);
    // The geostationary SBAS satellites never move: each one's dot has the yellow centre
    // of a used GLONASS/SBAS dot or the grey one of an unused dot.
    const sbas = sky.filter((s) => s.prn >= 120 && s.prn <= 138);
    assert.ok(sbas.length >= 1, 'the board reports SBAS satellites');
    for (const s of sbas) {
      const p = polarPoint(next.width, next.height, s.azimuth, s.elevation);
      const c = pixel(next, p.x, p.y);
      assert.ok(
        [[255, 255, 0], [128, 128, 128]].some((want) => want.every((v, i) => v === c[i])),
        `SBAS ${s.prn} at ${p.x},${p.y} has the centre ${c}`,
      );
    }
  }));

test('the signal page shows a bar for each satellite with a signal', () =>
  step(page, 'status-board-signal', async () => {
    await showTab(page, 'Signal');
    let picture = await chartPicture(page);
    const middle = () => Math.floor(picture.height / 2);
    for (let i = 0; i < 4 && countBars(picture, 50, middle()) < 3; ++i) picture = await chartPicture(page, picture.revision);
    // The simulator's log may already hold the next second's satellites when the picture
    // is read: compare again with the next pictures before judging.
    let upper = 0, lower = 0, upperBars = 0, lowerBars = 0;
    for (let i = 0; i < 4; ++i) {
      const sky = lastSatellites(program.simulatorLog());
      upper = sky.filter((s) => s.snr > 0 && (s.prn <= 32 || (s.prn >= 120 && s.prn <= 138))).length;
      lower = sky.filter((s) => s.snr > 0 && s.prn >= 65 && s.prn <= 96).length;
      upperBars = countBars(picture, 50, middle());
      lowerBars = countBars(picture, middle(), picture.height);
      if (Math.abs(upperBars - upper) <= 1 && Math.abs(lowerBars - lower) <= 1) break;
      picture = await chartPicture(page, picture.revision);
    }
    assert.ok(upperBars >= 3 && Math.abs(upperBars - upper) <= 1, `${upperBars} bars for ${upper} GPS and SBAS signals`);
    assert.ok(lowerBars >= 1 && Math.abs(lowerBars - lower) <= 1, `${lowerBars} bars for ${lower} GLONASS signals`);
    // SBAS bars are pink.
    let pink = 0;
    for (let i = 0; i < picture.rgba.length; i += 4)
      if (picture.rgba[i] === 255 && picture.rgba[i + 1] === 128 && picture.rgba[i + 2] === 128) ++pink;
    assert.ok(pink > 0, 'an SBAS bar');
    await page.locator('#title-ok').click();
    await page.locator(`#windows [data-id="1074"]`).waitFor();
    await field(page, POS.latitude).waitFor({ state: 'detached' }); // the sheet is gone
  }));
