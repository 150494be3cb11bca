// The GNSS status sheet in a browser on the simulated SiRF chip (device type 1): the
// position page shows the chip's position with no baseline and no time to FIXED, and the
// sky plot and the signal bars show the chip's satellites.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openHandheldPage, requireBrowser, step } from './lib/harness.js';
import {
  POS,
  chartPicture,
  countBars,
  isShown,
  openStatusSheet,
  pixel,
  polarPoint,
  samePixels,
  showTab,
  startOmbrel,
  waitForText,
} from './status_support.mjs';

await requireBrowser();

// PRN, elevation, azimuth, SNR: away from the plot's rings and spokes; five with a
// signal, enough for a fix.
const SATELLITES = [
  { prn: 5, elevation: 50, azimuth: 100, snr: 40 },
  { prn: 21, elevation: 35, azimuth: 60, snr: 44 },
  { prn: 29, elevation: 70, azimuth: 250, snr: 31 },
  { prn: 12, elevation: 40, azimuth: 200, snr: 35 },
  { prn: 25, elevation: 65, azimuth: 300, snr: 0 },
  { prn: 130, elevation: 20, azimuth: 160, snr: 38 },
];

let program, browser, page;

before(async () => {
  const sky = SATELLITES.map((s) => `${s.prn}:${s.elevation}:${s.azimuth}:${s.snr}`).join(',');
  program = await startOmbrel(['--simulate', 'sirf', '--simulator-arg=--position=46.5,7.25,520', `--simulator-arg=--satellites=${sky}`]);
  ({ browser, page } = await openHandheldPage());
  await openStatusSheet(page, program.url);
});
after(async () => {
  await browser?.close();
  await program?.stop();
});

test('the position page of the basic GPS receiver has no baseline and no time to FIXED', () =>
  step(page, 'status-sirf-position', async () => {
    await waitForText(page, POS.latitude, /^046\u00B030'0\.00000"N$/, 15000);
    await waitForText(page, POS.longitude, /^007\u00B015'0\.00000"E$/);
    await waitForText(page, POS.altitude, /^\d+\.\d{3} m$/);
    assert.ok(Number(await waitForText(page, POS.satellites, /^\d+$/)) >= 3);
    for (const id of [POS.baseline, POS.baselineLabel, POS.hrms, POS.vrms, POS.timeToFix, POS.timeToFixLabel])
      assert.equal(await isShown(page, id), false, `field ${id} is hidden`);
  }));

test('the sky plot shows the chip\'s satellites at their places', () =>
  step(page, 'status-sirf-satellites', async () => {
    await showTab(page, 'Satellites');
    const first = await chartPicture(page);
    let later = await chartPicture(page, first.revision);
    if (samePixels(first, later)) later = await chartPicture(page, later.revision);
    assert.ok(!samePixels(first, later), 'the first tick draws the satellites');
    // The dot centres: red for a used GPS satellite, grey for one not used, yellow for a
    // used SBAS satellite (on the black disc, exclusive-or leaves them as they are).
    for (const s of SATELLITES) {
      const p = polarPoint(later.width, later.height, s.azimuth, s.elevation);
      const c = pixel(later, p.x, p.y).join(',');
      const allowed = s.prn >= 120 ? ['255,255,0', '128,128,128'] : ['255,0,0', '128,128,128'];
      assert.ok(allowed.includes(c), `PRN ${s.prn} at ${p.x},${p.y} has the centre ${c}`);
    }
  }));

test('the signal page shows a bar for each satellite with a signal and no GLONASS chart', () =>
  step(page, 'status-sirf-signal', async () => {
    await showTab(page, 'Signal');
    let picture = await chartPicture(page);
    const middle = () => Math.floor(picture.height / 2);
    const withSignal = SATELLITES.filter((s) => s.snr > 0).length;
    for (let i = 0; i < 4 && countBars(picture, 50, middle()) !== withSignal; ++i) picture = await chartPicture(page, picture.revision);
    assert.equal(countBars(picture, 50, middle()), withSignal);
    assert.equal(countBars(picture, middle(), picture.height), 0);
    for (let y = middle() + 10; y < picture.height; ++y)
      for (let x = 0; x < picture.width; ++x) assert.deepEqual(pixel(picture, x, y), [255, 255, 255], `${x},${y}`);
  }));
