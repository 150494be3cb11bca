// The UHF radio link end to end in a browser, on the simulated board with a UHF base on
// the air: Differential Mode, "UHF Radio", the radio type and the channel, OK; GNSS
// Status then shows the RTK fixed solution, while a wrong channel keeps the single fix.
// With an external receiver the detection pause shows in the busy overlay, counting.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { requireBrowser, step } from './lib/harness.js';
import { waitUntil } from './lib/wait.js';
import {
  MENU_LIST,
  choose,
  commandsSent,
  field,
  makeFolder,
  openOmbrelSession,
  removeFolder,
  showTab,
  startOmbrel,
  waitForCommand,
  waitForIdle,
  waitForLog,
  waitForMenu,
} from './setup_support.mjs';

await requireBrowser();

const ID = { linkList: 1402, linkAction: 1403, type: 1411, baud: 1413, channel: 1421, status: 1595 };
const BASE = ['--uhf-base=PDL:5', '--time-scale=0.2'];

let session, program, page;

before(async () => {
  session = await openOmbrelSession(BASE);
  ({ program, page } = session);
});
after(() => session?.close());

async function openTab(caption) {
  await page.locator('.sheet-tabs .tab', { hasText: caption }).waitFor({ timeout: 30000 });
  await waitForIdle(page);
}

// Main menu -> Differential Mode -> UHF Radio -> the Radio page of "UHF Radio Settings".
async function openUhfSheet() {
  await waitForMenu(page);
  await page.locator(`#windows [data-id="${MENU_LIST}"] .lv-item`, { hasText: 'Differential Mode' }).click();
  await openTab('Link');
  await field(page, ID.linkList).locator('.lv-row', { hasText: 'UHF Radio' }).click();
  await field(page, ID.linkAction).click();
  await openTab('Radio');
  await page.locator('#caption', { hasText: 'UHF Radio Settings' }).waitFor();
}

// Radio type and channel, OK on the UHF sheet, OK on Differential Mode.
async function tuneAndConfirm(type, channel) {
  await openUhfSheet();
  await choose(page, ID.type, type);
  await showTab(page, 'Settings');
  await choose(page, ID.channel, channel);
  await page.locator('#title-ok').click();
  await openTab('Link');
  await page.locator('#title-ok').click();
  await waitForMenu(page);
}

async function statusOverTime(seconds) {
  await page.locator(`#windows [data-id="${MENU_LIST}"] .lv-item`, { hasText: 'GNSS Status' }).click();
  await openTab('Position');
  const seen = new Set();
  const started = Date.now();
  while (Date.now() - started < seconds * 1000) {
    const status = field(page, ID.status);
    seen.add((await status.isVisible()) ? ((await status.textContent()) ?? '').trim() : '(hidden)');
    if (seen.has('FIXED')) break;
    await page.waitForTimeout(250);
  }
  await page.locator('#title-ok').click();
  await waitForMenu(page);
  return seen;
}

test('a wrong channel keeps the single fix', () =>
  step(page, 'links-uhf-wrong-channel', async () => {
    await tuneAndConfirm('Pacific Crest PDL', '6');
    const seen = await statusOverTime(6); // RTK fixed would come 4 s after the first corrections
    assert.ok(!seen.has('FIXED') && !seen.has('FLOAT'), `status seen: ${[...seen]}`);
    assert.ok(!/corrections arriving/.test(program.log()), 'no corrections reach the board');
    await waitForCommand(program, /^\$PQVRS,RDP,PAR,B,PDL,6,/);
  }));

test('the base channel brings the RTK fixed solution, and the board saw the radio sequence in order', () =>
  step(page, 'links-uhf-fixed', async () => {
    const before = commandsSent(program.log()).length;
    await tuneAndConfirm('Pacific Crest PDL', '5');
    const seen = await statusOverTime(20);
    assert.ok(seen.has('FIXED'), `status seen: ${[...seen]}`);
    await waitForLog(program, /# UHF base heard on port B/);

    // Opening the Radio page, leaving it, showing Settings, OK, then Differential Mode's
    // tear-down of the other links.
    const expected = [
      /^\$PQVRS,RDP,ON$/,
      /^\$PQVRQ,RDP,TYP,B$/,
      /^\$PQVRQ,PRT,B$/,
      /^\$PQVRS,RDP,TYP,B,PDL$/,
      /^\$PQVRS,PRT,B,7,ON$/,
      /^\$PQVRQ,RDP,PAR,B$/,
      /^\$PQVRQ,RDP,CHT,B$/,
      /^\$PQVRS,RDP,ON$/,
      /^\$PQVRS,RDP,PAR,B,PDL,5,,0,9600,LOW$/,
      /^\$PQVRS,CPD,MOD,ROV$/,
      /^\$PQVRS,DIP,OFF$/,
      /^\$PQVRS,NTR,MTP,OFF$/,
      /^\$PQVRS,NME,GGA,E,OFF$/,
      /^\$PQVRS,MDM,DAL,0$/,
      /^\$PQVRS,MDM,OFF$/,
    ];
    await waitUntil(() => commandsSent(program.log()).slice(before), (sent) => {
      let at = 0;
      for (const line of sent) if (at < expected.length && expected[at].test(line)) ++at;
      assert.equal(at, expected.length, `missing ${expected[at]} in order; sent:\n${sent.join('\n')}`);
    });
  }));

test('with an external receiver the detection pause shows in the busy overlay, counting', async () => {
  const externalFolder = makeFolder();
  let external;
  try {
    mkdirSync(join(externalFolder, 'config', 'ombrel'), { recursive: true });
    writeFileSync(
      join(externalFolder, 'config', 'ombrel', 'user.reg'),
      'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Veltaro\\GNSS Ombrel\\Settings]\n' +
        '"IsExternalGps"=dword:00000001\n',
    );
    external = await startOmbrel(externalFolder, BASE);
    await page.goto(external.url);
    await step(page, 'links-uhf-detection-wait', async () => {
      await waitForMenu(page);
      await page.locator(`#windows [data-id="${MENU_LIST}"] .lv-item`, { hasText: 'Differential Mode' }).click();
      await openTab('Link');
      await field(page, ID.linkAction).click();
      await page.waitForFunction(() => /^Detecting the radio$/.test(document.getElementById('busy-operation').textContent));
      const waited = async () => {
        const match = /^Giving the receiver time to find its radio: (\d+) s of 5 s$/.exec(await page.locator('#busy-wait').textContent());
        return match ? Number(match[1]) : -1;
      };
      const first = await waitUntil(waited, (seconds) => assert.ok(seconds >= 0 && seconds <= 4, `the pause shows with its limit: ${seconds}`), { timeout: 3000 });
      // The seconds count on while the page waits.
      const started = Date.now();
      let later = first;
      while (later <= first && Date.now() - started < 6000) {
        await page.waitForTimeout(200);
        later = await waited();
      }
      assert.ok(later > first, `the seconds count: ${first}, then ${later}`);
      await openTab('Radio');
      // The detected radio on port D, and its rate read on D.
      await waitUntil(() => field(page, ID.type).locator('input').inputValue(), (type) => assert.equal(type, 'Pacific Crest PDL'));
      await waitUntil(() => commandsSent(external.log()), (sent) => {
        const unknown = sent.indexOf('$PQVRS,RDP,TYP,D,UNKNOWN');
        assert.ok(unknown >= 0 && sent[unknown + 1] === '$PQVRQ,RDP,PAR,D' && sent[unknown + 2] === '$PQVRQ,PRT,D', sent.join('\n'));
      });
    });
  } finally {
    await external?.stop();
    removeFolder(externalFolder);
  }
});
