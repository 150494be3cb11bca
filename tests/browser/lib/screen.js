// Helpers that read and drive the page the way a user sees it: controls by their control
// id (data-id), the status line of the sample dialog, the revision the page has drawn.
export const ID = {
  status: 3901,
  station: 3902,
  stations: 3903,
  mode: 3904,
  name: 3905,
  canvas: 3906,
  click: 3907,
  message: 3908,
  wait: 3909,
  sample: 3910,
  tick: 3911,
  remember: 3912,
  sheet: 3913,
};
export const HOSTILE = '<img src=x onerror=alert(1)>';

export const control = (page, id) => page.locator(`#windows [data-id="${id}"]`).first();

export async function statusText(page) {
  return (await control(page, ID.status).textContent()) ?? '';
}

// Waits until the status line reads `text` (a string or a RegExp).
export async function waitForStatus(page, text, timeout = 5000) {
  const matches = (value) => (text instanceof RegExp ? text.test(value) : value === text);
  const started = Date.now();
  let last = '';
  while (Date.now() - started < timeout) {
    last = await statusText(page);
    if (matches(last)) return last;
    await page.waitForTimeout(20);
  }
  throw new Error(`status line is "${last}", expected ${text}`);
}

// Opens the page and waits for the dialog to be drawn.
export async function openSample(page, program) {
  await page.goto(program.url);
  await control(page, ID.status).waitFor({ state: 'visible' });
}
