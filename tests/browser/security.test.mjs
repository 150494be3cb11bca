// Access needs the session token, and text from the program (here a station name such as
// a caster's source table may carry) is shown as those characters, never run as markup.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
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

test('a page on another port of this machine cannot post events, even with the cookie', () =>
  step(page, 'forged', async () => {
    const state = async () => (await fetch(`${program.base}api/state?since=0&token=${program.token}`)).json();
    const all = (windows) => windows.flatMap((w) => [w, ...all(w.children ?? [])]);
    const before = await state();
    const button = all(before.stack).find((w) => w.id === ID.click);
    assert.ok(button, 'the sample has its button');
    const event = JSON.stringify({ type: 'click', window: button.handle });
    const target = `${program.base}api/event`;
    // The attacker's page: every way a page may post to another origin without a preflight
    // we answer, plus one that needs the preflight.
    const attacker = createServer((request, response) => {
      response.setHeader('Content-Type', 'text/html');
      response.end(`<!doctype html><script>
        const sent = [
          fetch(${JSON.stringify(target)}, { method: 'POST', mode: 'no-cors', credentials: 'include', body: ${JSON.stringify(event)} }),
          fetch(${JSON.stringify(target)}, { method: 'POST', mode: 'no-cors', credentials: 'include',
                headers: { 'Content-Type': 'application/json' }, body: ${JSON.stringify(event)} }),
          fetch(${JSON.stringify(target)}, { method: 'POST', credentials: 'include',
                headers: { 'Content-Type': 'application/json' }, body: ${JSON.stringify(event)} }),
        ];
        Promise.allSettled(sent).then(() => { document.title = 'sent'; });
      </script>`);
    });
    await new Promise((resolve) => attacker.listen(0, '127.0.0.1', resolve));
    try {
      await page.goto(`http://127.0.0.1:${attacker.address().port}/`);
      await page.waitForFunction(() => document.title === 'sent', null, { timeout: 5000 });
    } finally {
      attacker.close();
    }
    await page.goto(program.base); // the cookie opens it
    await control(page, ID.status).waitFor({ state: 'visible' });
    assert.equal((await state()).lastEvent, before.lastEvent, 'no forged event was taken');
    // The same event from the program's own page is taken.
    const own = await page.evaluate(
      async ([url, body]) =>
        (await fetch(url, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body })).status,
      [target, event],
    );
    assert.equal(own, 200);
  }));
