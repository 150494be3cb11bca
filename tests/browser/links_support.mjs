// What the correction-link browser tests share: ombrel-sim caster started on a table of
// the test's own, RTKLIB's str2str as a caster or a TCP server fed from it, a free
// loopback port, and typing into a field so that the program holds the text.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { dirname, join } from 'node:path';
import { ombrelPath } from './lib/ombrel.js';
import { field } from './setup_support.mjs';

// Starts ombrel-sim caster on `table` (text) with its reference station at `base`
// ("LAT,LON,HEIGHT"), on `port` (0: a free one) with the further caster options `args`;
// resolves with { port, log(), stop() }, stop() resolving once it has ended.
export function startCaster(folder, table, base, { port = 0, args = [] } = {}) {
  const simulator = join(dirname(ombrelPath()), '..', 'sim', 'ombrel-sim');
  const tableFile = join(folder, 'table.txt');
  const log = join(folder, 'caster.log');
  writeFileSync(tableFile, table);
  const child = spawn(simulator, ['caster', '--port', String(port), '--sourcetable', tableFile, '--log', log, '--base', base, ...args],
                      { stdio: ['pipe', 'pipe', 'pipe'] });
  const ended = new Promise((resolve) => child.on('exit', resolve));
  return new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => reject(new Error(`the caster printed no address: ${output}`)), 10000);
    child.stdout.setEncoding('utf8').on('data', (chunk) => {
      output += chunk;
      const match = /127\.0\.0\.1:(\d+)/.exec(output);
      if (match) {
        clearTimeout(timer);
        resolve({
          port: Number(match[1]),
          log: () => (existsSync(log) ? readFileSync(log, 'utf8') : ''),
          stop: () => {
            child.kill('SIGTERM');
            return ended;
          },
        });
      }
    });
    child.on('exit', () => reject(new Error(`the caster ended: ${output}`)));
  });
}

// Types into a field and waits until the program holds the text, so that the next field
// typed into cannot race it for the focus. `locate` finds the control (by default on the
// visible page; `control` of lib/screen.js finds it in a dialog on top).
export async function typeInto(page, id, text, inner = '', locate = field) {
  const input = inner ? locate(page, id).locator(inner) : locate(page, id);
  await input.fill(text);
  await input.evaluate((el) => el.blur());
  await page.waitForFunction(
    async ([id, text]) => {
      const state = await (await fetch('/api/state')).json();
      const find = (w) => (w.id === id && w.visible ? w : (w.children || []).map(find).find(Boolean));
      return state.stack.map(find).find(Boolean)?.text === text;
    },
    [id, text],
  );
}

// A loopback port nobody listens on at the moment.
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// str2str with `args`; resolves once it runs, with stop().
export function startStr2str(args) {
  const child = spawn('str2str', args, { stdio: ['ignore', 'ignore', 'pipe'] });
  return new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => reject(new Error(`str2str did not start: ${output}`)), 10000);
    child.on('error', (error) => reject(error));
    child.stderr.setEncoding('utf8').on('data', (chunk) => {
      output += chunk;
      if (output.includes('stream server start')) {
        clearTimeout(timer);
        resolve({ output: () => output, stop: () => child.kill('SIGTERM') });
      }
    });
    child.on('exit', () => reject(new Error(`str2str ended: ${output}`)));
  });
}
