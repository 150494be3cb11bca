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
