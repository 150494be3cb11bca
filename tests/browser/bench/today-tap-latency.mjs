// Benchmark: from a tap on the Today item in the browser to the page showing the item's
// redrawn picture. Taps alternate between two tabs, so every tap changes the picture.
// Prints the median over 40 taps (target: under 50 ms on loopback); asserts nothing.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, requireBrowser } from '../lib/harness.js';
import { startToday, writeTodayConfig } from '../lib/today.js';

const TAPS = 40;

await requireBrowser();
const folder = mkdtempSync(join(tmpdir(), 'ombrel-today-bench-'));
writeTodayConfig(join(folder, 'device'), { iconDelay: 0 }, [
  { enabled: 1, items: [{ name: 'One', file: '/bin/true' }] },
  { enabled: 1, items: [{ name: 'Two', file: '/bin/true' }, { name: 'Three', file: '/bin/true' }] },
]);
const program = await startToday(folder);
const browser = await launchBrowser();
try {
  const page = await browser.newPage({ viewport: { width: 480, height: 640 } });
  await page.goto(program.url);
  const item = page.locator('#windows [data-kind="custom"] [data-kind="custom"]').first();
  await item.locator('img.surface').waitFor({ state: 'attached' });
  const box = await item.boundingBox();
  const scale = box.width / 240;
  // The page notes the time of each tap and of each new picture of the item.
  await page.evaluate(() => {
    const holder = document.querySelector('#windows [data-kind="custom"] [data-kind="custom"]');
    const revision = () => Number(holder.querySelector('img.surface')?.dataset.revision ?? -1);
    window.taps = [];
    window.pictures = [];
    document.addEventListener('pointerup', () => window.taps.push({ at: performance.now(), shown: revision() }), {
      capture: true,
    });
    new MutationObserver(() => {
      const r = revision();
      const last = window.pictures[window.pictures.length - 1];
      if (!last || last.revision !== r) window.pictures.push({ at: performance.now(), revision: r });
    }).observe(holder, { subtree: true, childList: true, attributes: true });
  });
  for (let i = 0; i < TAPS; i++) {
    const x = box.x + (i % 2 ? 40 : 85) * scale; // the first and the second tab
    const y = box.y + 10 * scale;
    await page.mouse.click(x, y);
    // The next tap once this one's picture is there (at most 5 s).
    await page.waitForFunction(
      (n) => window.taps.length === n && window.pictures.some((p) => p.revision > window.taps[n - 1].shown),
      i + 1,
      { timeout: 5000 },
    );
    await page.waitForTimeout(50);
  }
  const latencies = await page.evaluate(() =>
    window.taps.map((t) => window.pictures.find((p) => p.revision > t.shown && p.at >= t.at).at - t.at),
  );
  latencies.sort((a, b) => a - b);
  const at = (q) => latencies[Math.min(latencies.length - 1, Math.floor(q * latencies.length))];
  const fmt = (v) => v.toFixed(2);
  console.log(
    `Today item tap to redrawn picture, ${latencies.length} taps: median ${fmt(at(0.5))} ms, ` +
      `p90 ${fmt(at(0.9))} ms, min ${fmt(latencies[0])} ms, max ${fmt(latencies[latencies.length - 1])} ms ` +
      '(target: median under 50 ms)',
  );
} catch (error) {
  console.log(`today tap latency: ${error.message}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  await program.stop();
  rmSync(folder, { recursive: true, force: true });
}
