// Benchmark: from a state change on the program's loop to the browser having drawn the
// new snapshot. The sample program changes its tick line on a timer and writes the
// wall-clock time of each change into it; the page notes when the text reaches the DOM.
// Prints the median over 100 changes (target: under 50 ms on loopback); asserts nothing.
import { startProgram, launchBrowser, requireBrowser } from '../lib/harness.js';

const CHANGES = 100;
const TICK_MS = 40;

await requireBrowser();
const program = await startProgram(['--tick-ms', String(TICK_MS)]);
const browser = await launchBrowser();
try {
  const page = await browser.newPage({ viewport: { width: 480, height: 640 } });
  await page.goto(program.url);
  await page.locator('#windows [data-id="3911"]').waitFor({ state: 'visible' });
  const latencies = await page.evaluate(
    ([count]) =>
      new Promise((resolve, reject) => {
        const tick = document.querySelector('#windows [data-id="3911"]');
        const samples = [];
        let last = '';
        const observer = new MutationObserver(() => {
          const arrived = performance.timeOrigin + performance.now();
          const text = tick.textContent;
          if (text === last) return;
          last = text;
          const match = /^tick (\d+) (\d+)$/.exec(text);
          if (!match) return;
          samples.push(arrived - Number(match[2]) / 1000);
          if (samples.length === count + 1) {
            observer.disconnect();
            resolve(samples.slice(1)); // the first change may predate the observer
          }
        });
        observer.observe(tick, { subtree: true, childList: true, characterData: true });
        setTimeout(() => reject(new Error(`only ${samples.length} changes arrived`)), 60000);
      }),
    [CHANGES],
  );
  latencies.sort((a, b) => a - b);
  const at = (q) => latencies[Math.min(latencies.length - 1, Math.floor(q * latencies.length))];
  const fmt = (v) => v.toFixed(2);
  console.log(
    `snapshot latency, loop change to browser DOM, ${latencies.length} changes: ` +
      `median ${fmt(at(0.5))} ms, p90 ${fmt(at(0.9))} ms, min ${fmt(latencies[0])} ms, ` +
      `max ${fmt(latencies[latencies.length - 1])} ms (target: median under 50 ms)`,
  );
} finally {
  await browser.close();
  await program.stop();
}
