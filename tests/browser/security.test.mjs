// Access needs the session token, and text from the program (here a station name such as
// a caster's source table may carry) is shown as those characters, never run as markup.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startProgram, openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { ID, HOSTILE, control, openSample } from './lib/screen.js';

await requireBrowser();

let program, browser, page;
const dialogs = [];
const pageErrors = [];

before(async () => {
  program = await startProgram();
  ({ browser, page } = await openHandheldPage());
  page.on('dialog', (d) => {
    dialogs.push(d.message());
    d.dismiss();
  });
  page.on('pageerror', (e) => pageErrors.push(e.message));
  await openSample(page, program);
});
after(async () => {
  await browser?.close();
  await program?.stop();
});

test('every request without the token gets 403', () =>
  step(page, 'forbidden', async () => {
    const wrong = 'f'.repeat(64);
    for (const [method, path] of [
      ['GET', ''],
      ['GET', 'app.js'],
      ['GET', 'api/state?since=0'],
      ['GET', 'api/surface/1.png'],
      ['POST', 'api/event'],
      ['GET', `?token=${wrong}`],
    ]) {
      const response = await fetch(program.base + path, {
        method,
        body: method === 'POST' ? '{"type":"click","window":1}' : undefined,
      });
      assert.equal(response.status, 403, `${method} /${path}`);
    }
    // A browser without the session cookie is refused too, page and all.
    const stranger = await browser.newContext();
    const other = await stranger.newPage();
    const response = await other.goto(program.base);
    assert.equal(response.status(), 403);
    assert.equal(await other.locator('#screen').count(), 0);
    await stranger.close();
  }));

test('the token leaves the address bar and lives on only in an HttpOnly, SameSite=Strict cookie', () =>
  step(page, 'cookie', async () => {
    assert.equal(new URL(page.url()).search, '');
    assert.equal(await page.evaluate(() => document.cookie), '');
    const cookies = await page.context().cookies(program.base);
    assert.equal(cookies.length, 1);
    assert.equal(cookies[0].value, program.token);
    assert.equal(cookies[0].httpOnly, true);
    assert.equal(cookies[0].sameSite, 'Strict');
    await page.reload();
    await control(page, ID.status).waitFor({ state: 'visible' });
  }));

test('a station name with markup shows as those characters', () =>
  step(page, 'escaped', async () => {
    assert.equal(await control(page, ID.station).textContent(), HOSTILE);
    const row = control(page, ID.stations).locator('.lv-row').nth(1).locator('.cell-text').first();
    assert.equal(await row.textContent(), HOSTILE);
    assert.equal(await page.locator('#screen img[src="x"]').count(), 0);
    await page.waitForTimeout(300);
    assert.deepEqual(dialogs, []);
    assert.deepEqual(pageErrors, []);
  }));
