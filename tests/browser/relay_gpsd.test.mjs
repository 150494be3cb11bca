// The NMEA relay with its real peer: gpsd reads `ombrel --nmea-relay PATH` and reports the
// receiver's position and satellites to its clients, on the simulated board and on the
// simulated SiRF chip, while the GNSS Status sheet is open and while GNSS Settings
// changes a setting of the receiver.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import net from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { waitUntil } from './lib/wait.js';
import { confirm, field, isChecked, openTool, setChecked } from './setup_support.mjs';
import { lastSatellites, openStatusSheet, startOmbrel } from './status_support.mjs';

await requireBrowser();

const GPSD = ['/usr/sbin/gpsd', '/usr/local/sbin/gpsd'].find((p) => existsSync(p));
const SBAS = 1522;
const MASK = 1524;

// A setting each receiver's GNSS page shows: the board's elevation mask, the chip's SBAS.
const newMask = async () => {
  const mask = field(page, MASK);
  await mask.fill(String((Number(await mask.inputValue()) + 5) % 60));
};
const toggleSbas = async () => setChecked(page, SBAS, !(await isChecked(page, SBAS)));

let browser, page, folder;
before(async () => {
  assert.ok(GPSD, 'gpsd is missing: scripts/deps installs it');
  folder = mkdtempSync(join(tmpdir(), 'ombrel-relay-'));
  ({ browser, page } = await openHandheldPage());
});
after(async () => {
  await browser?.close();
  if (folder) rmSync(folder, { recursive: true, force: true });
});

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

// gpsd on the relay, and a client watching its JSON reports.
async function startGpsd(device, name) {
  const port = await freePort();
  const child = spawn(GPSD, ['-N', '-n', '-S', String(port), '-F', join(folder, `${name}.sock`), device], {
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let errors = '';
  child.stderr.setEncoding('utf8').on('data', (d) => (errors += d));
  const reports = [];
  let socket;
  for (let tries = 0; tries < 50 && !socket; ++tries) {
    socket = await new Promise((resolve) => {
      const s = net.connect(port, '127.0.0.1', () => resolve(s)).on('error', () => resolve(null));
    });
    if (!socket) await new Promise((r) => setTimeout(r, 100));
  }
  assert.ok(socket, `gpsd did not listen on 127.0.0.1:${port}: ${errors}`);
  let pending = '';
  socket.setEncoding('utf8').on('data', (chunk) => {
    pending += chunk;
    for (let end; (end = pending.indexOf('\n')) >= 0; pending = pending.slice(end + 1)) {
      try {
        reports.push({ at: Date.now(), ...JSON.parse(pending.slice(0, end)) });
      } catch {
        // a line that is not JSON is not a report
      }
    }
  });
  socket.write('?WATCH={"enable":true,"json":true}\n');
  return {
    reports,
    fixes: (since = 0) => reports.filter((r) => r.class === 'TPV' && r.mode >= 2 && 'lat' in r && r.at >= since),
    stop() {
      socket.destroy();
      child.kill('SIGTERM');
      return new Promise((r) => (child.exitCode === null ? child.on('exit', r) : r()));
    },
  };
}

function waitFor(what, condition, timeout = 20000) {
  return waitUntil(condition, (value) => Boolean(value), { timeout, interval: 100, what: `gpsd's report of ${what}` });
}

// Metres between two points (a sphere is plenty at this scale).
function metres(a, b) {
  const rad = Math.PI / 180;
  const north = (a.lat - b.lat) * rad * 6371000;
  const east = (a.lon - b.lon) * rad * 6371000 * Math.cos(a.lat * rad);
  return Math.hypot(north, east);
}

// The positions of the GGA sentences the simulated board sent.
function sentPositions(log) {
  const angle = (text, hemisphere, digits) =>
    (Number(text.slice(0, digits)) + Number(text.slice(digits)) / 60) * (/[SW]/.test(hemisphere) ? -1 : 1);
  const out = [];
  for (const m of log.matchAll(/^> \$G[PN]GGA,[^,]*,(\d+\.\d+),([NS]),(\d+\.\d+),([EW]),[1-9],/gm))
    out.push({ lat: angle(m[1], m[2], 2), lon: angle(m[3], m[4], 3) });
  return out;
}

// While the status sheet shows, then while GNSS Settings opens and applies a changed
// setting, gpsd goes on reporting fixes.
async function watchThroughStatusAndSettings(program, gpsd, changeSetting, checkFix) {
  await openStatusSheet(page, program.url);
  const sinceStatus = Date.now();
  await waitFor('three fixes', () => gpsd.fixes(sinceStatus).length >= 3);
  for (const fix of gpsd.fixes(sinceStatus)) checkFix(fix);
  await page.locator('#title-ok').click();

  await openTool(page, 'GNSS Settings', 'GNSS');
  const sinceSettings = Date.now();
  await changeSetting();
  await confirm(page);
  await waitFor('fixes after the setting was changed', () => gpsd.fixes(sinceSettings).length >= 2);
  for (const fix of gpsd.fixes(sinceSettings)) checkFix(fix);
}

test('gpsd reads the board relay: the fixes are the board\'s own and the sky is its satellites', () =>
  step(page, 'relay-gpsd-board', async () => {
    const relay = join(folder, 'board0');
    const program = await startOmbrel(['--simulate', 'board', '--nmea-relay', relay]);
    const gpsd = await startGpsd(relay, 'board');
    try {
      await watchThroughStatusAndSettings(program, gpsd, newMask, (fix) => {
        // The relayed text is the board's own, to 2 mm: each fix is one the board sent.
        const sent = sentPositions(program.simulatorLog());
        const nearest = Math.min(...sent.map((p) => metres(p, fix)));
        assert.ok(nearest < 1, `gpsd's fix ${fix.lat},${fix.lon} is ${nearest} m from every GGA the board sent`);
      });
      const sky = await waitFor('the satellites', () =>
        gpsd.reports.findLast((r) => r.class === 'SKY' && (r.satellites?.length ?? 0) > 0),
      );
      const simulated = new Set(lastSatellites(program.simulatorLog()).map((s) => s.prn));
      const reported = sky.satellites.map((s) => s.svid ?? s.PRN);
      assert.ok(reported.length >= 8, `satellites ${JSON.stringify(reported)}`);
      for (const prn of reported) assert.ok(simulated.has(prn) || simulated.has(prn + 64), `PRN ${prn} is not the board's`);
    } finally {
      await gpsd.stop();
      await program.stop();
    }
  }));

test('gpsd reads the SiRF relay: the chip\'s binary fix and sky arrive as NMEA', () =>
  step(page, 'relay-gpsd-sirf', async () => {
    const relay = join(folder, 'sirf0');
    const where = { lat: 46.5, lon: 7.25 };
    const sky = [
      { prn: 5, elevation: 50, azimuth: 100, snr: 40 },
      { prn: 21, elevation: 35, azimuth: 60, snr: 44 },
      { prn: 29, elevation: 70, azimuth: 250, snr: 31 },
      { prn: 12, elevation: 40, azimuth: 200, snr: 35 },
      { prn: 130, elevation: 20, azimuth: 160, snr: 38 },
    ];
    const program = await startOmbrel([
      '--simulate',
      'sirf',
      '--nmea-relay',
      relay,
      `--simulator-arg=--position=${where.lat},${where.lon},520`,
      `--simulator-arg=--satellites=${sky.map((s) => `${s.prn}:${s.elevation}:${s.azimuth}:${s.snr}`).join(',')}`,
    ]);
    const gpsd = await startGpsd(relay, 'sirf');
    try {
      await watchThroughStatusAndSettings(program, gpsd, toggleSbas, (fix) => {
        assert.ok(metres(where, fix) < 1, `gpsd's fix ${fix.lat},${fix.lon} is ${metres(where, fix)} m from the chip's`);
      });
      const report = await waitFor('the satellites', () =>
        gpsd.reports.findLast((r) => r.class === 'SKY' && (r.satellites?.length ?? 0) >= sky.length),
      );
      for (const s of sky) {
        const got = report.satellites.find((r) => (r.svid ?? r.PRN) === s.prn);
        assert.ok(got, `PRN ${s.prn} missing from ${JSON.stringify(report.satellites)}`);
        assert.ok(Math.abs(got.el - s.elevation) <= 1 && Math.abs(got.az - s.azimuth) <= 2, JSON.stringify(got));
      }
    } finally {
      await gpsd.stop();
      await program.stop();
    }
  }));
