// The sample dialog in a real browser: it is shown as the handheld shows it, and taps,
// typed text, keys and message-box answers reach the program's handlers.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startProgram, openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { ID, HOSTILE, control, statusText, waitForStatus, openSample } from './lib/screen.js';
import { waitUntil } from './lib/wait.js';

await requireBrowser();

let program, browser, page;
const pageErrors = [];

before(async () => {
  program = await startProgram();
  ({ browser, page } = await openHandheldPage());
  page.on('pageerror', (e) => pageErrors.push(e.message));
  await openSample(page, program);
});
after(async () => {
  await browser?.close();
  await program?.stop();
});

test('the dialog is shown with its caption, title-bar buttons, controls, list columns and icons', () =>
  step(page, 'dialog-shown', async () => {
    assert.equal(await page.locator('#caption').textContent(), 'Web sample');
    assert.equal(await page.locator('#title-ok').textContent(), 'OK');
    assert.ok(await page.locator('#title-ok').isEnabled());
    assert.ok(await page.locator('#title-cancel').isVisible());
    assert.equal(await statusText(page), 'Ready');
    assert.equal(await control(page, ID.click).textContent(), 'Click'); // "&Click" without its mnemonic mark
    const columns = await control(page, ID.stations).locator('.lv-header .column').allTextContents();
    assert.deepEqual(columns, ['Station', 'Range']);
    const rows = control(page, ID.stations).locator('.lv-row');
    assert.equal(await rows.count(), 3);
    assert.deepEqual(await rows.nth(0).locator('.cell-text').allTextContents(), ['ALPHA', '12 km']);
    // Every row shows its 16 x 16 icon from the list's image list.
    await page.waitForFunction(() =>
      [...document.querySelectorAll('[data-id="3903"] .lv-row img.icon')].every((i) => i.complete && i.naturalWidth === 16),
    );
    assert.equal(await rows.locator('img.icon').count(), 3);
    assert.deepEqual(pageErrors, []);
  }));

test('a tap on a button and on a check box reaches their handlers', () =>
  step(page, 'click', async () => {
    await control(page, ID.click).click();
    await waitForStatus(page, 'Clicked 1');
    await control(page, ID.click).click();
    await waitForStatus(page, 'Clicked 2');
    await control(page, ID.remember).click();
    await waitForStatus(page, 'Remember: on');
    await page.waitForFunction(() => document.querySelector('[data-id="3912"]').getAttribute('aria-checked') === 'true');
  }));

test('typed text reaches the edit box handler, Backspace included', () =>
  step(page, 'type', async () => {
    const edit = control(page, ID.name);
    await edit.click();
    await page.keyboard.type('Base 7');
    await waitForStatus(page, 'Typed: Base 7');
    await page.keyboard.press('Backspace');
    await waitForStatus(page, 'Typed: Base ');
    await waitUntil(() => edit.inputValue(), (value) => assert.equal(value, 'Base '));
  }));

test('a row, a column header and a combo box item are chosen by tapping', () =>
  step(page, 'choose', async () => {
    const list = control(page, ID.stations);
    await list.locator('.lv-row').nth(2).click();
    await waitForStatus(page, 'Row: CHARLIE');
    await page.waitForFunction(() => document.querySelectorAll('[data-id="3903"] .lv-row')[2].classList.contains('selected'));
    await list.locator('.lv-header .column').nth(1).click();
    await waitForStatus(page, 'Column 1');

    const combo = control(page, ID.mode);
    await combo.locator('.combo-arrow').click();
    await combo.locator('.combo-list').waitFor({ state: 'visible' });
    const items = combo.locator('.combo-item');
    await waitUntil(() => items.allTextContents(), (texts) => assert.deepEqual(texts, ['Rover', 'Base', 'Static']));
    await items.nth(1).click();
    await waitForStatus(page, 'Mode: Base');
    await page.waitForFunction(() => document.querySelector('[data-id="3904"] input').value === 'Base');
  }));

test('Enter and Backspace go to the focused control', () =>
  step(page, 'keys', async () => {
    await control(page, ID.stations).locator('.lv-row').nth(0).click();
    await waitForStatus(page, 'Row: ALPHA');
    await page.keyboard.press('Enter');
    await waitForStatus(page, 'Key 13');
    await page.keyboard.press('Backspace');
    await waitForStatus(page, 'Key 8');
  }));

test('a message box comes on top, shows its text as text and is answered', () =>
  step(page, 'message-box', async () => {
    await control(page, ID.message).click();
    const box = page.locator('#windows .messagebox');
    await box.waitFor({ state: 'visible' });
    assert.equal(await box.locator('.mb-caption').textContent(), 'Web sample');
    assert.equal(await box.locator('.mb-text').textContent(), `Keep the station <b>${HOSTILE}</b>?`);
    assert.equal(await box.locator('b, img').count(), 0);
    assert.deepEqual(await box.locator('.mb-buttons button').allTextContents(), ['Yes', 'No']);
    assert.ok(await page.locator('#title-ok').isDisabled()); // the dialog below is not on top
    // The dialog below takes no taps while the box is open.
    const before = await statusText(page);
    await control(page, ID.click).click({ force: true, timeout: 2000 }).catch(() => {});
    await page.waitForTimeout(300);
    assert.equal(await statusText(page), before);
    await box.locator('button', { hasText: 'Yes' }).click();
    await waitForStatus(page, 'Answer: Yes');
    await box.waitFor({ state: 'detached' });
    await page.locator('#windows .dim').first().waitFor({ state: 'detached' });
    await waitUntil(() => page.locator('#title-ok').isEnabled(), (enabled) => enabled, { what: 'an enabled OK' });
  }));

test('the sample dialog of the user-interface layer opens on top and gives its result back', () =>
  step(page, 'ui-sample', async () => {
    await control(page, ID.sample).click();
    await page.waitForFunction(() => document.getElementById('caption').textContent === 'Sample');
    const name = page.locator('#windows [data-id="2904"]');
    await name.click();
    await page.keyboard.type('North');
    await page.locator('#windows [data-id="2902"] .lv-row').nth(1).click();
    await page.waitForFunction(() => document.querySelector('[data-id="2901"]').textContent === 'Selected: BRAVO');
    await page.locator('#title-ok').click();
    await waitForStatus(page, 'Sample: OK, name North');
    await waitUntil(() => page.locator('#caption').textContent(), (caption) => assert.equal(caption, 'Web sample'));
  }));

test('Tab stays inside the window on top, and a refused event is never shown to the user', () =>
  step(page, 'focus-on-top', async () => {
    await control(page, ID.sample).click();
    await page.waitForFunction(() => document.getElementById('caption').textContent === 'Sample');
    const top = await page.evaluate(async () => {
      const state = await (await fetch('/api/state?since=0')).json();
      return state.stack[state.stack.length - 1].handle;
    });
    for (let i = 0; i < 12; i++) {
      await page.keyboard.press('Tab');
      const where = await page.evaluate(() => {
        const holder = document.activeElement?.closest('#windows > .w');
        return holder ? Number(holder.dataset.handle) : 0;
      });
      assert.ok(where === 0 || where === top, `Tab reached window ${where} below the top one`);
    }
    // A tap that still reaches a control below (here a script's click) is refused by the
    // program; its reason stays out of the page's bottom bar.
    await page.evaluate((id) => document.querySelector(`#windows [data-id="${id}"]`).click(), ID.click);
    await page.waitForFunction(() => /not in the window on top/.test(document.body.dataset.refused || ''));
    assert.equal(await page.locator('#notice').textContent(), '');
    await page.keyboard.press('Escape');
    await waitForStatus(page, 'Sample: Cancel');
  }));

test('a property sheet: tabs below the pages, radio buttons, up-down, slider, a PIN field, a tab switches pages, OK takes what they show', () =>
  step(page, 'sheet', async () => {
    await control(page, ID.sheet).click();
    await page.waitForFunction(() => document.getElementById('caption').textContent === 'Settings');
    const sheet = page.locator('#windows .sheet');
    const tabs = sheet.locator('.sheet-tabs .tab');
    assert.deepEqual(await tabs.allTextContents(), ['GNSS', 'Output']);
    assert.equal(await tabs.nth(0).getAttribute('aria-selected'), 'true');
    const strip = await sheet.locator('.sheet-tabs').boundingBox();
    const visiblePage = sheet.locator('.page:not([hidden])');
    assert.equal(await visiblePage.count(), 1);
    const pageBox = await visiblePage.boundingBox();
    assert.ok(strip.y >= pageBox.y + pageBox.height - 1, 'the tabs are below the page');

    // Radio buttons, an up-down with its number box, and a slider reach the page.
    const pageStatus = () => page.locator('#windows [data-id="3922"]').textContent();
    const waitPageStatus = (text) =>
      page.waitForFunction((t) => document.querySelector('[data-id="3922"]').textContent === t, text);
    await page.locator('#windows [data-id="3924"]').click();
    await waitPageStatus('Base');
    await page.waitForFunction(() => document.querySelector('[data-id="3924"]').getAttribute('aria-checked') === 'true');
    await page.waitForFunction(() => document.querySelector('[data-id="3923"]').getAttribute('aria-checked') === 'false');
    await page.locator('#windows [data-id="3926"] .up').click();
    await waitPageStatus('Mask 11');
    await page.waitForFunction(() => document.querySelector('[data-id="3925"]').value === '11');
    await page.locator('#windows [data-id="3926"] .down').click();
    await page.locator('#windows [data-id="3926"] .down').click();
    await waitPageStatus('Mask 9');
    const slider = page.locator('#windows [data-id="3927"]');
    assert.equal(await slider.inputValue(), '3');
    await slider.focus();
    await page.keyboard.press('End');
    await waitPageStatus('Level 10');
    assert.equal(await pageStatus(), 'Level 10');

    // A PIN typed in two goes, with a pause long enough for the program's masked text to
    // come back between them, reaches the program whole; the mask shows once it is left.
    const pin = page.locator('#windows [data-id="3928"]');
    assert.equal(await pin.getAttribute('type'), 'password');
    await pin.click();
    await page.keyboard.type('12');
    await waitPageStatus('PIN 12');
    await page.waitForTimeout(400);
    await page.keyboard.type('34');
    await waitPageStatus('PIN 1234');
    await waitUntil(() => pin.inputValue(), (value) => assert.equal(value, '1234'));
    await page.locator('#windows [data-id="3922"]').click(); // leave the field
    await page.waitForFunction(() => document.querySelector('[data-id="3928"]').value === '****');
    assert.equal(await pageStatus(), 'PIN 1234');

    // Going on to the next field while the last one's text is still on its way: the
    // program's focus follows that text to the field just left, and the typing stays in
    // the field the user went on to.
    const mask = page.locator('#windows [data-id="3925"]');
    await mask.fill('12');
    await pin.click();
    await page.waitForTimeout(400);
    await page.keyboard.type('5');
    await waitPageStatus('PIN 5');
    assert.equal(await mask.inputValue(), '12');

    await page.locator('#windows [data-id="3921"]').click(); // SBAS on the first page
    await page.waitForFunction(() => document.querySelector('[data-id="3921"]').getAttribute('aria-checked') === 'true');
    await tabs.nth(1).click();
    await page.waitForFunction(() => document.querySelectorAll('.sheet-tabs .tab')[1].getAttribute('aria-selected') === 'true');
    const rate = page.locator('#windows [data-id="3931"]');
    await rate.locator('.combo-arrow').click();
    await rate.locator('.combo-item', { hasText: '5 Hz' }).click();
    await page.waitForFunction(() => document.querySelector('[data-id="3931"] input').value === '5 Hz');
    await page.locator('#title-ok').click();
    await waitForStatus(page, 'Sheet: OK, SBAS on, rate 5 Hz');
  }));

test('A message box takes the focus on its default button: Enter answers it, Escape is its No', () =>
  step(page, 'message-box-keys', async () => {
    const box = page.locator('#windows .messagebox');
    await control(page, ID.message).click();
    await box.waitFor({ state: 'visible' });
    await page.waitForFunction(() => document.activeElement?.closest('.messagebox') && document.activeElement.dataset.button === '6');
    await page.keyboard.press('Enter');
    await waitForStatus(page, 'Answer: Yes');
    await box.waitFor({ state: 'detached' });

    // Tab moves between the box's buttons and never to the window below it.
    await control(page, ID.message).click();
    await box.waitFor({ state: 'visible' });
    await page.waitForFunction(() => document.activeElement?.dataset.button === '6');
    for (let i = 0; i < 4; i++) {
      await page.keyboard.press('Tab');
      const inside = await page.evaluate(() => {
        const a = document.activeElement;
        return !a || a === document.body || !!a.closest('.messagebox') || !a.closest('#windows');
      });
      assert.ok(inside, 'the focus stays out of the windows below the box');
    }
    await box.locator('button', { hasText: 'No' }).focus();
    await page.keyboard.press('Enter');
    await waitForStatus(page, 'Answer: No');
    await box.waitFor({ state: 'detached' });
  }));

test('Escape closes an open list first, then the dialog on top as Cancel; a Yes/No box takes it as No', () =>
  step(page, 'escape', async () => {
    await control(page, ID.message).click();
    const box = page.locator('#windows .messagebox');
    await box.waitFor({ state: 'visible' });
    await page.keyboard.press('Escape');
    await waitForStatus(page, 'Answer: No');
    await box.waitFor({ state: 'detached' });

    await control(page, ID.sample).click();
    await page.waitForFunction(() => document.getElementById('caption').textContent === 'Sample');
    await page.keyboard.press('Escape');
    await waitForStatus(page, 'Sample: Cancel');
    await waitUntil(() => page.locator('#caption').textContent(), (caption) => assert.equal(caption, 'Web sample'));

    const combo = control(page, ID.mode);
    await combo.locator('.combo-arrow').click();
    await combo.locator('.combo-list').waitFor({ state: 'visible' });
    await page.keyboard.press('Escape');
    await combo.locator('.combo-list').waitFor({ state: 'hidden' });
    await page.waitForTimeout(300);
    assert.equal(await page.locator('#caption').textContent(), 'Web sample'); // the dialog stays
  }));

test('OK in the title bar ends the dialog and the program', () =>
  step(page, 'ok', async () => {
    await page.locator('#title-ok').click();
    const { code } = await program.exited;
    assert.equal(code, 0);
    assert.match(program.output(), /dialog ended with OK/);
    await page.locator('#offline').waitFor({ state: 'visible' });
    assert.deepEqual(pageErrors, []);
  }));
