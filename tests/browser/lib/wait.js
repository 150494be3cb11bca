// The one way the browser tests wait for a result: read the state that shows it again and
// again, within a bound, instead of reading the page, the receiver or a log once right
// after acting (the program answers a tap through its loop and the next snapshot, a
// simulator writes its log after the program's line, a busy machine takes its time).

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Reads `read()` until `check(value)` takes it and resolves with that value. `check` is
// either a predicate (true takes the value) or an assertion (it takes the value unless
// it throws); at the end of `timeout` ms the last assertion's error is thrown, or an
// error that names `what` and the last value read.
export async function waitUntil(read, check, { timeout = 10000, interval = 50, what = 'the awaited state' } = {}) {
  const by = Date.now() + timeout;
  for (;;) {
    let value, failure;
    try {
      value = await read();
      const taken = check(value);
      if (taken === undefined || taken) return value;
    } catch (error) {
      failure = error;
    }
    if (Date.now() >= by) {
      if (failure) throw failure;
      throw new Error(`${what} did not come within ${timeout} ms; the last read gave ${JSON.stringify(value)?.slice(-1500)}`);
    }
    await pause(interval);
  }
}
