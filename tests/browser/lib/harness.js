// What every browser test needs: the program under test started on a free loopback port
// (its URL read from the one line it prints), headless chromium driven by playwright-core,
// and a screenshot of the page when a step fails.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';

const URL_LINE = /user interface at (http:\/\/\S+)/;

// The program: OMBREL_WEB_SAMPLE, as ctest passes it.
export function samplePath() {
  const path = process.env.OMBREL_WEB_SAMPLE;
  if (!path || !existsSync(path)) throw new Error('set OMBREL_WEB_SAMPLE to the ombrel-web-sample binary');
  return path;
}

// Chromium: OMBREL_CHROMIUM, else `chromium` on PATH, else Debian's /usr/bin/chromium.
export function chromiumPath() {
  if (process.env.OMBREL_CHROMIUM) return process.env.OMBREL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (found) return found;
    } catch (ignored) {
      // not on PATH
    }
  }
  return '/usr/bin/chromium';
}

export function artifactsDir() {
  const dir = process.env.OMBREL_BROWSER_ARTIFACTS || join(process.cwd(), 'test-results');
  mkdirSync(dir, { recursive: true });
  return dir;
}

// Starts the program; resolves once it has printed its URL.
export function startProgram(args = [], timeoutMs = 10000) {
  return startUntilUrl(samplePath(), ['--listen', '127.0.0.1:0', ...args], { timeoutMs });
}

// Starts `path` with `args` (and `env`, else this process's environment); resolves with
// { child, url, base, token, output(), exited, stop() } once it has printed its URL,
// rejects (and kills it) when it prints none within `timeoutMs` or ends first. `name`
// says in those errors which program it was.
export function startUntilUrl(path, args, { env = process.env, timeoutMs = 10000, name = 'the program' } = {}) {
  const child = spawn(path, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  const program = {
    child,
    output: () => output,
    // 'exit' may come before the last of its output: the end waits for the output to
    // close too, or 2 s at most (a child of its own may hold the output open).
    exited: new Promise((resolve) =>
      child.on('exit', (code, signal) => {
        const ended = () => resolve({ code, signal });
        const timer = setTimeout(ended, 2000);
        child.on('close', () => {
          clearTimeout(timer);
          ended();
        });
      }),
    ),
    stop() {
      if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
      return program.exited;
    },
  };
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`no URL from ${name} within ${timeoutMs} ms; it printed:\n${output}`));
    }, timeoutMs);
    const take = (chunk) => {
      output += chunk;
      const match = URL_LINE.exec(output);
      if (match && !program.url) {
        clearTimeout(timer);
        program.url = match[1];
        const parsed = new URL(program.url);
        program.base = `${parsed.origin}/`;
        program.token = parsed.searchParams.get('token');
        resolve(program);
      }
    };
    child.stdout.setEncoding('utf8').on('data', take);
    child.stderr.setEncoding('utf8').on('data', take);
    child.on('exit', () => {
      clearTimeout(timer);
      if (!program.url) reject(new Error(`${name} ended before printing its URL:\n${output}`));
    });
  });
}

// The exit status ctest counts as "skipped" (SKIP_RETURN_CODE).
export const SKIPPED = 77;

// Ends the test file as skipped, with the reason, when playwright-core (npm ci in
// tests/browser, which ./scripts/test runs) or chromium is missing.
export async function requireBrowser() {
  try {
    await import('playwright-core');
  } catch (error) {
    console.log(`skipped: playwright-core is not installed (run npm ci in tests/browser): ${error.message}`);
    process.exit(SKIPPED);
  }
  if (!existsSync(chromiumPath())) {
    console.log(`skipped: no chromium at ${chromiumPath()} (install Debian's chromium or set OMBREL_CHROMIUM)`);
    process.exit(SKIPPED);
  }
}

export async function launchBrowser() {
  const { chromium } = await import('playwright-core');
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true, // playwright-core gives it a fresh profile (--user-data-dir) of its own
    args: [
      '--headless',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

// A browser with one page of the handheld's screen (480x640 CSS pixels): { browser, page }.
export async function openHandheldPage() {
  const browser = await launchBrowser();
  try {
    return { browser, page: await browser.newPage({ viewport: { width: 480, height: 640 } }) };
  } catch (error) {
    await browser.close();
    throw error;
  }
}

// Runs `body`; when it throws, saves a screenshot of `page` named after the step first.
export async function step(page, name, body) {
  try {
    return await body();
  } catch (error) {
    const file = join(artifactsDir(), `${name.replace(/[^A-Za-z0-9]+/g, '-')}.png`);
    try {
      await page.screenshot({ path: file });
      error.message += `\n(screenshot: ${file})`;
    } catch (ignored) {
      // the page is gone; the error says enough
    }
    throw error;
  }
}
