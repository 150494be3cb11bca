// Custom windows: the surface PNG shows the pixels the program painted, a tap is a pen
// down and up at the window's own pixel coordinates, and a hold of half a second or more
// is a tap-and-hold.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startProgram, launchBrowser, requireBrowser, step } from './lib/harness.js';
import { waitUntil } from './lib/wait.js';
import { ID, control, waitForStatus, openSample } from './lib/screen.js';

await requireBrowser();

let program, browser, page;

before(async () => {
  program = await startProgram();
  browser = await launchBrowser();
  // An odd scale, so that pixel coordinates have to be converted back from the page's.
  page = await browser.newPage({ viewport: { width: 600, height: 800 } });
  await openSample(page, program);
});
after(async () => {
  await browser?.close();
  await program?.stop();
});

// The colour of surface pixel (x, y) as the page's image shows it.
async function surfacePixel(x, y) {
  return page.evaluate(
    ([px, py]) => {
      const img = document.querySelector('[data-id="3906"] img.surface');
      const canvas = document.createElement('canvas');
      canvas.width = img.naturalWidth;
      canvas.height = img.naturalHeight;
      const g = canvas.getContext('2d');
      g.drawImage(img, 0, 0);
      return Array.from(g.getImageData(px, py, 1, 1).data.slice(0, 3));
    },
    [x, y],
  );
}

async function surfaceRevision() {
  return page.evaluate(() => Number(document.querySelector('[data-id="3906"] img.surface')?.dataset.revision ?? -1));
}

// Page coordinates of surface pixel (x, y), at its centre.
async function pagePoint(x, y) {
  const box = await control(page, ID.canvas).boundingBox();
  const scale = box.width / 228;
  return { x: box.x + (x + 0.5) * scale, y: box.y + (y + 0.5) * scale };
}

test('the surface PNG shows the painted canvas at its size', () =>
  step(page, 'surface-shown', async () => {
    await page.waitForFunction(() => {
      const img = document.querySelector('[data-id="3906"] img.surface');
      return img && img.complete && img.naturalWidth > 0;
    });
    const size = await page.evaluate(() => {
      const img = document.querySelector('[data-id="3906"] img.surface');
      return [img.naturalWidth, img.naturalHeight];
    });
    assert.deepEqual(size, [228, 60]);
    assert.deepEqual(await surfacePixel(100, 30), [255, 255, 240]); // the canvas's own background
    assert.deepEqual(await surfacePixel(0, 0), [0, 0, 128]); // its frame
  }));

test('a tap goes down and up at the surface pixel and the repainted surface shows the mark', () =>
  step(page, 'tap', async () => {
    const revision = await surfaceRevision();
    const p = await pagePoint(60, 30);
    await page.mouse.click(p.x, p.y);
    await waitForStatus(page, 'Pen up at 60,30');
    await page.waitForFunction((r) => Number(document.querySelector('[data-id="3906"] img.surface').dataset.revision) > r, revision);
    // The centre of the red cross, and the background beside it.
    await waitUntil(() => Promise.all([surfacePixel(60, 30), surfacePixel(64, 34)]),
                    (pixels) => assert.deepEqual(pixels, [[220, 0, 0], [255, 255, 240]]));
  }));

test('a pen held for half a second is a tap-and-hold', () =>
  step(page, 'hold', async () => {
    const revision = await surfaceRevision();
    const p = await pagePoint(150, 40);
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await waitForStatus(page, 'Hold at 150,40', 3000); // sent while the pen is still down
    await page.mouse.up();
    await waitForStatus(page, 'Pen up at 150,40');
    // A circle, not a cross: its centre is filled with the default white brush, its rim is red.
    await page.waitForFunction((r) => Number(document.querySelector('[data-id="3906"] img.surface').dataset.revision) > r, revision);
    await waitUntil(() => Promise.all([surfacePixel(150, 40), surfacePixel(150, 36)]),
                    (pixels) => assert.deepEqual(pixels, [[255, 255, 255], [220, 0, 0]]));
  }));
