// ombrel itself for the browser tests that run the whole program: found beside the
// sample program in the same build tree, started with settings, lock and device files
// in a folder of the test's own.
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { samplePath, startUntilUrl } from './harness.js';

// ombrel: OMBREL_PROGRAM, else beside the sample program in the same build tree.
export function ombrelPath() {
  const path = process.env.OMBREL_PROGRAM || join(dirname(samplePath()), '..', 'app', 'ombrel');
  if (!existsSync(path)) throw new Error(`no ombrel at ${path} (build it, or set OMBREL_PROGRAM)`);
  return path;
}

// Variables that would point ombrel at this machine's own device, ports or settings.
const DEVICE_VARIABLES = ['OMBREL_DEVICE_ID', 'OMBREL_PORT_COM1', 'OMBREL_PORT_COM3', 'OMBREL_HKCU', 'OMBREL_KEY_FILE',
  'OMBREL_DEVICE_ROOT'];

// Starts ombrel listening on a free loopback port with `args`, its runtime, settings,
// data and cache folders in `folder`, without the device variables and the further ones `unset`
// names; resolves with the program (see startUntilUrl) once it has printed its URL.
export function startOmbrel(folder, args, { unset = [] } = {}) {
  const env = { ...process.env };
  for (const name of [...DEVICE_VARIABLES, ...unset]) delete env[name];
  Object.assign(env, { XDG_RUNTIME_DIR: folder, XDG_CONFIG_HOME: join(folder, 'config'), XDG_DATA_HOME: join(folder, 'data'),
                     XDG_CACHE_HOME: join(folder, 'cache') });
  return startUntilUrl(ombrelPath(), ['--listen', '127.0.0.1:0', ...args], { env, timeoutMs: 30000, name: 'ombrel' });
}
