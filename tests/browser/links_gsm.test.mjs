// The GSM data call end to end in a browser, on the simulated board with an external
// receiver: Differential Mode, "GSM (CSD) Modem", a number and a PIN, OK; the dialing
// dialog animates, the call connects, the button reads "Hang Up" and GNSS Status shows
// the RTK fixed solution; "Hang Up" ends the call. After a restart the number is offered
// again from gsm_data.txt, which holds no clear PIN; a busy line gives "Unable to dial!"
// with its cause; a PIN the SIM card refuses stops before the dial and says so; "Other
// External Device" on COM7 routes the Bluetooth port. The simulated SIM card needs the
// PIN 9876, so the first dial works only when the PIN reaches the modem before it is
// initialised.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { openHandheldPage, requireBrowser, step } from './lib/harness.js';
import { waitUntil } from './lib/wait.js';
import { MENU_LIST, choose, commandsSent, field, makeFolder, removeFolder, startOmbrel, waitForCommand, waitForIdle, waitForLog, waitForMenu } from './setup_support.mjs';

await requireBrowser();

const ID = { linkList: 1402, linkAction: 1403, phone: 1431, pin: 1433, dialingStatus: 1500, port: 1511, status: 1595 };
const SIM = ['--dial-seconds=3', '--fix-seconds=4', '--sim-pin=9876'];
const NUMBER = '0123456';

let folder, program, browser, page;

before(async () => {
  folder = makeFolder();
  mkdirSync(join(folder, 'config', 'ombrel'), { recursive: true });
  writeFileSync(
    join(folder, 'config', 'ombrel', 'user.reg'),
    'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Veltaro\\GNSS Ombrel\\Settings]\n' +
      '"IsExternalGps"=dword:00000001\n',
  );
  program = await startOmbrel(folder, SIM);
  ({ browser, page } = await openHandheldPage());
  await page.goto(program.url);
});
after(async () => {
  await browser?.close();
  await program?.stop();
  removeFolder(folder);
});

const button = () => field(page, ID.linkAction);

async function openTab(caption) {
  await page.locator('.sheet-tabs .tab', { hasText: caption }).waitFor({ timeout: 30000 });
  await waitForIdle(page);
}

async function openDifferentialMode() {
  await waitForMenu(page);
  await page.locator(`#windows [data-id="${MENU_LIST}"] .lv-item`, { hasText: 'Differential Mode' }).click();
  await openTab('Link');
}

async function selectLink(text) {
  await field(page, ID.linkList).locator('.lv-row', { hasText: text }).click();
}

async function waitForButton(text) {
  await page.waitForFunction(
    ([id, want]) => document.querySelector(`#windows [data-kind="page"]:not([hidden]) [data-id="${id}"]`)?.textContent === want,
    [ID.linkAction, text],
    { timeout: 20000 },
  );
}

// The GSM sheet with a number (and a PIN) typed, confirmed.
async function dial(number, pin) {
  await selectLink('GSM (CSD) Modem');
  await waitForButton('Dial...');
  await button().click();
  await openTab('Settings');
  await page.locator('#caption', { hasText: 'GSM Modem Settings' }).waitFor();
  await field(page, ID.phone).locator('input').fill(number);
  if (pin !== undefined) await field(page, ID.pin).fill(pin);
  await page.locator('#title-ok').click();
}

// The texts the dialing dialog shows until it closes.
async function dialingTexts() {
  const status = page.locator(`#windows [data-id="${ID.dialingStatus}"]`);
  await status.waitFor({ timeout: 10000 });
  const seen = [];
  const started = Date.now();
  while (Date.now() - started < 15000 && (await status.count()) > 0) {
    const text = ((await status.first().textContent().catch(() => '')) ?? '').trim();
    if (text && seen.at(-1) !== text) seen.push(text);
    await page.waitForTimeout(100);
  }
  return seen;
}

test('a dialled call brings RTK fixed, and Hang Up ends it', () =>
  step(page, 'links-gsm-call', async () => {
    await openDifferentialMode();
    await dial(NUMBER, '9876');
    const seen = await dialingTexts();
    assert.ok(seen.includes(`Dialing  ${NUMBER} ...`), `dialing texts: ${seen}`);
    assert.ok(seen.some((t) => /^Dialing {2}0123456\.{0,3}$/.test(t)), `the dots animate: ${seen}`);
    await waitForButton('Hang Up');
    await waitUntil(() => commandsSent(program.log()), (sent) => {
      // In this order: the PIN reaches the modem before it is initialised.
      let at = -1;
      for (const line of ['$PQVRS,MDM,PAR,PTC,0', `$PQVRS,MDM,PAR,PIN,<hidden>`, '$PQVRS,MDM,INI', '$PQVRS,MDM,DAL,1']) {
        const next = sent.findIndex((l, i) => i > at && l.startsWith(line.replace('<hidden>', '')));
        assert.ok(next > at, `${line} after line ${at} in\n${sent.join('\n')}`);
        at = next;
      }
    });
    assert.doesNotMatch(program.log(), /wrong SIM PIN/);
    await page.locator('#title-ok').click();

    await waitForMenu(page);
    await page.locator(`#windows [data-id="${MENU_LIST}"] .lv-item`, { hasText: 'GNSS Status' }).click();
    await openTab('Position');
    await page.waitForFunction(
      (id) => document.querySelector(`#windows [data-kind="page"]:not([hidden]) [data-id="${id}"]`)?.textContent.trim() === 'FIXED',
      ID.status,
      { timeout: 20000 },
    );
    await page.locator('#title-ok').click();

    // The page learns from the receiver that the call is up, and hangs it up.
    await openDifferentialMode();
    await waitForButton('Hang Up');
    await button().click();
    await waitForButton('Dial...');
    await waitForCommand(program, /^\$PQVRS,MDM,DAL,0$/);
    await waitForLog(program, /# modem hung up/);
    await page.locator('#title-ok').click();
    await waitForMenu(page);

    const file = join(folder, 'data', 'ombrel', 'device', 'gsm_data.txt');
    await waitUntil(() => (existsSync(file) ? readFileSync(file, 'latin1') : ''), (saved) => {
      const [pinLine, phoneLine] = saved.split('\r\n');
      assert.equal(phoneLine, NUMBER);
      assert.match(pinLine, /^#OMP1#[A-Za-z0-9+/=]+$/, 'the PIN is stored protected');
      assert.ok(!saved.includes('9876'));
    });
  }));

test('after a restart the number is offered again; a busy line cannot be dialled; COM7 routes the Bluetooth port', async () => {
  await program.stop();
  program = await startOmbrel(folder, [...SIM, '--dial-result=busy']);
  await page.goto(program.url);
  await step(page, 'links-gsm-busy', async () => {
    await openDifferentialMode();
    await selectLink('GSM (CSD) Modem');
    await button().click();
    await openTab('Settings');
    await field(page, ID.phone).locator('.combo-arrow').click();
    await waitUntil(() => field(page, ID.phone).locator('.combo-item').allTextContents(),
                    (offered) => assert.deepEqual(offered, [NUMBER]));
    await field(page, ID.phone).locator('.combo-item', { hasText: NUMBER }).click();
    await page.locator('#title-ok').click();
    await dialingTexts();
    const box = page.locator('#windows .messagebox');
    await box.filter({ hasText: 'Unable to dial!' }).waitFor({ timeout: 15000 });
    assert.equal(await box.locator('.mb-text').textContent(), 'Unable to dial!\nThe line is busy: try again later.');
    await page.locator('#windows .messagebox .mb-buttons button', { hasText: 'OK' }).click();
    await waitForButton('Dial...');
    await waitForLog(program, /# dialling failed: the line is busy/);


    await selectLink('Other External Device');
    await waitForButton('Settings...');
    await button().click();
    await openTab('Port');
    await choose(page, ID.port, 'COM7');
    await page.locator('#title-ok').click();
    await openTab('Link');
    await waitForCommand(program, /^\$PQVRS,BTH,PRT,COM7$/);
    await page.locator('#title-ok').click();
    await waitForMenu(page);
  });
});

test('a PIN the SIM card refuses is said, and nothing is dialled', async () => {
  await program.stop();
  program = await startOmbrel(folder, SIM);
  await page.goto(program.url);
  await step(page, 'links-gsm-wrong-pin', async () => {
    await openDifferentialMode();
    await dial(NUMBER, '1111');
    const box = page.locator('#windows .messagebox');
    await box.filter({ hasText: 'Unable to dial!' }).waitFor({ timeout: 15000 });
    assert.equal(await box.locator('.mb-text').textContent(), 'Unable to dial!\nThe SIM card refused the PIN: check the PIN Code.');
    await page.locator('#windows .messagebox .mb-buttons button', { hasText: 'OK' }).click();
    await waitForButton('Dial...');
    assert.match(program.log(), /wrong SIM PIN/);
    assert.ok(!commandsSent(program.log()).some((l) => l.startsWith('$PQVRS,MDM,DAL,1')), 'no dial after the refused PIN');
    await page.locator('#title-ok').click();
    await waitForMenu(page);
  });
});
