// The page's link to the program: long-polls /api/state for each new snapshot and posts
// events one at a time, in the order the user made them.

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class Connection {
  // onState(state, receivedAt): a new answer of /api/state.
  // onRefused(reason, internal): the program refused an event (internal: the reason is
  // the program's own, not for the user), or could not be reached.
  // onLink(status): "online", "offline" or "forbidden".
  // onEnded(ended): the program has ended ({status, how, message}); polling stops.
  constructor({ onState, onRefused, onLink, onEnded }) {
    this.onState = onState;
    this.onRefused = onRefused;
    this.onLink = onLink;
    this.onEnded = onEnded;
    this.ended = null;
    this.revision = 0;
    this.waitVersion = null;
    this.queue = Promise.resolve();
    this.lastSequence = 0; // of the last event the program accepted from this page
    this.pending = 0; // events posted and not yet answered
    // Names this page's long-polls: the program answers an older poll of the same page at
    // once when a newer one comes, so a poll the page gave up on holds nothing.
    this.page = Math.random().toString(36).slice(2, 12);
  }

  async run() {
    let failures = 0;
    for (;;) {
      let url = `/api/state?since=${this.revision}&page=${this.page}`;
      if (this.waitVersion !== null) url += `&wait=${this.waitVersion}`;
      try {
        const response = await fetch(url, { cache: 'no-store', credentials: 'same-origin' });
        if (response.status === 403) {
          this.onLink('forbidden');
          return;
        }
        if (!response.ok) throw new Error(`status ${response.status}`);
        const state = await response.json();
        const receivedAt = performance.now();
        failures = 0;
        this.onLink('online');
        const isNew = state.revision !== this.revision || state.waitVersion !== this.waitVersion;
        this.revision = state.revision;
        this.waitVersion = state.waitVersion;
        this.onState(state, receivedAt, isNew);
        if (state.ended) {
          this.ended = state.ended;
          this.onEnded(state.ended);
          return; // nobody is left to answer
        }
      } catch (error) {
        failures += 1;
        this.onLink('offline');
        await sleep(Math.min(250 * failures, 2000));
      }
    }
  }

  // Queues one event; resolves with the sequence number, or null when it was refused.
  send(event) {
    if (this.ended) return Promise.resolve(null);
    this.pending += 1;
    const posted = this.queue.then(async () => {
      try {
        const response = await fetch('/api/event', {
          method: 'POST',
          credentials: 'same-origin',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify(event),
        });
        let answer = {};
        try {
          answer = await response.json();
        } catch (ignored) {
          // a status without a JSON body
        }
        if (!response.ok) {
          // 400: the program refused the event (its reason is the program's own words).
          this.onRefused(answer.error || `the program answered ${response.status}`, response.status === 400);
          return null;
        }
        this.lastSequence = answer.sequence;
        return answer.sequence;
      } catch (error) {
        this.onRefused('the program cannot be reached');
        return null;
      } finally {
        this.pending -= 1;
      }
    });
    this.queue = posted;
    return posted;
  }
}
