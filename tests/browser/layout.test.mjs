// The handheld screen scales to the browser window and to a phone, and every control
// sits at its template position: dialog units to pixels, as the snapshot gives them.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startProgram, launchBrowser, requireBrowser, step } from './lib/harness.js';
import { openSample } from './lib/screen.js';

await requireBrowser();

let program, browser;

before(async () => {
  program = await startProgram();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await program?.stop();
});

async function stateOf(page) {
  return page.evaluate(async () => (await fetch('/api/state?since=0')).json());
}

for (const [name, viewport, options] of [
  ['desktop', { width: 1280, height: 720 }, {}],
  ['phone', { width: 390, height: 844 }, { isMobile: true, hasTouch: true, deviceScaleFactor: 3 }],
]) {
  test(`on a ${name} the screen fills the window at 240 x 320 proportions, controls in place`, async () => {
    const context = await browser.newContext({ viewport, ...options });
    const page = await context.newPage();
    await step(page, `layout-${name}`, async () => {
      await openSample(page, program);
      const screen = await page.locator('#screen').boundingBox();
      const scale = Math.min(viewport.width / 240, viewport.height / 320);
      assert.ok(Math.abs(screen.width - 240 * scale) < 1, `screen width ${screen.width}`);
      assert.ok(Math.abs(screen.height - 320 * scale) < 1, `screen height ${screen.height}`);
      assert.ok(screen.x >= -0.5 && screen.y >= -0.5);
      assert.ok(screen.x + screen.width <= viewport.width + 0.5 && screen.y + screen.height <= viewport.height + 0.5);

      const state = await stateOf(page);
      const dialog = state.stack[state.stack.length - 1];
      let checked = 0;
      for (const w of dialog.children) {
        if (!w.visible || w.kind === 'combobox') continue; // a combo box shows only its closed box
        const box = await page.locator(`#windows [data-handle="${w.handle}"]`).boundingBox();
        const expected = {
          x: screen.x + (dialog.rect.x + w.rect.x) * scale,
          y: screen.y + (dialog.rect.y + w.rect.y) * scale,
          width: w.rect.width * scale,
          height: w.rect.height * scale,
        };
        for (const k of ['x', 'y', 'width', 'height'])
          assert.ok(Math.abs(box[k] - expected[k]) < 1, `${w.kind} ${w.id} ${k}: ${box[k]} vs ${expected[k]}`);
        checked += 1;
      }
      assert.ok(checked >= 10, `only ${checked} controls checked`);
      // The controls' positions are the template's, converted from dialog units.
      const station = dialog.children.find((w) => w.id === 3903);
      assert.deepEqual(station.dlu, { x: 4, y: 26, width: 152, height: 44 });
      assert.deepEqual(station.rect, { x: 6, y: 39, width: 228, height: 66 });
    });
    await context.close();
  });
}

// On a phone (390 x 844: the screen drawn 1.625 times as large) a finger needs about 40
// pixels: the title-bar buttons, a sheet's tabs, the rows of an open drop-down list and
// the up-down arrows take taps over at least that, although they are drawn smaller.
test('on a phone the small controls take taps over at least 40 x 40 pixels', async () => {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 },
    isMobile: true,
    hasTouch: true,
    deviceScaleFactor: 3,
  });
  const page = await context.newPage();
  await step(page, 'touch-targets', async () => {
    await openSample(page, program);
    // How far the taps that land on `selector` reach through its centre, across and down.
    const reach = (selector) =>
      page.evaluate((sel) => {
        const el = document.querySelector(sel);
        const r = el.getBoundingClientRect();
        const cx = r.left + r.width / 2, cy = r.top + r.height / 2;
        const hits = (x, y) => {
          const at = document.elementFromPoint(x, y);
          return !!at && (at === el || el.contains(at));
        };
        const run = (along) => {
          let low = 0, high = 0;
          while (low < 80 && along(-(low + 0.5))) low += 0.5;
          while (high < 80 && along(high + 0.5)) high += 0.5;
          return low + high;
        };
        return {
          drawn: { width: r.width, height: r.height },
          width: run((d) => hits(cx + d, cy)),
          height: run((d) => hits(cx, cy + d)),
        };
      }, selector);
    const expectReach = async (what, selector, min = { width: 40, height: 40 }) => {
      const r = await reach(selector);
      assert.ok(r.width >= min.width && r.height >= min.height,
        `${what}: drawn ${r.drawn.width.toFixed(0)} x ${r.drawn.height.toFixed(0)}, takes taps over ${r.width} x ${r.height}`);
      return r;
    };
    await expectReach('OK', '#title-ok');
    await expectReach('Cancel', '#title-cancel');

    const combo = page.locator('#windows [data-id="3904"]');
    await combo.locator('.combo-arrow').click();
    await combo.locator('.combo-list').waitFor({ state: 'visible' });
    await expectReach('a drop-down row', '#windows [data-id="3904"] .combo-item');
    await page.keyboard.press('Escape');
    await combo.locator('.combo-list').waitFor({ state: 'hidden' });

    await page.locator('#windows [data-id="3913"]').click();
    await page.waitForFunction(() => document.getElementById('caption').textContent === 'Settings');
    await expectReach('a sheet tab', '#windows .sheet-tabs .tab:nth-child(2)');
    // The two arrows of an up-down control share its height: each takes the full 40
    // pixels across, and together they take more than 40 down.
    const up = await expectReach('the up arrow', '#windows .updown .up', { width: 40, height: 20 });
    const down = await expectReach('the down arrow', '#windows .updown .down', { width: 40, height: 20 });
    assert.ok(up.height + down.height >= 40, `up-down: ${up.height} + ${down.height}`);
    await page.locator('#title-cancel').click();
    await page.waitForFunction(() => document.getElementById('caption').textContent === 'Web sample');
  });
  await context.close();
});
