// Talks to the server: gestures and answers go out as posts carrying the page's token, in the
// order they were made; the desktop comes back as a stream of snapshots.
'use strict';

const Net = (() => {
  const token = new URLSearchParams(location.search).get('token') || '';
  let trouble = () => {}; // how a refusal or a lost server is told to the developer

  // A server stopped and started again makes a token of its own, so this page's is refused
  // from then on (403): only the address the new server printed lets a page in again.
  const NOT_LET_IN = "deskside serve was started again and no longer lets this page's token in: open the address it printed";

  function post(path, body) {
    return fetch(path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Deskside-Token': token },
      body: JSON.stringify(body),
    });
  }

  // Gestures go out in order: one request at a time, each carrying all that queued meanwhile.
  const outbox = [];
  let sending = false;
  async function flush() {
    if (sending || outbox.length === 0) return;
    sending = true;
    const batch = outbox.splice(0, outbox.length);
    try {
      const res = await post('/gesture', batch);
      if (res.status === 403) trouble(NOT_LET_IN);
      else if (!res.ok) trouble(`The desktop refused the gesture (${res.status})`);
    } catch (err) {
      trouble('The desktop cannot be reached');
    }
    sending = false;
    flush();
  }

  /** Sends one of the desktop's developer gestures ({op, title, ...}). */
  function gesture(g) {
    outbox.push(g);
    flush();
  }

  /** Answers the dialog `id` with its words, or dismisses it; false when the server refused. */
  async function answer(id, words, dismiss) {
    const res = await post('/answer', dismiss ? { id, dismiss: true } : { id, words });
    if (res.status === 403) {
      trouble(NOT_LET_IN);
      return false;
    }
    if (!res.ok) {
      const body = await res.json().catch(() => ({}));
      trouble(body.error || `The answer was refused (${res.status})`);
      return false;
    }
    return true;
  }

  // A stream the server refused (it answers 503 while too many pages are open) is not tried
  // again by the browser; the page tries again itself, waiting twice as long each time.
  const FIRST_RETRY_MS = 500;
  const LAST_RETRY_MS = 8000;

  /**
   * Follows the desktop's snapshot stream: `message` gets each message as it comes (the whole
   * snapshot, then its changes, to be applied in order), `frame` is called once a frame after
   * messages came (the page draws then, so it draws only the newest), `status` the
   * connection's state as a text ("live", ...), `trouble` what went wrong with a post.
   */
  /** Whether the server turns this page's token away (it was started again), asked cheaply. */
  async function turnedAway() {
    try {
      return (await fetch('/favicon.ico', { headers: { 'X-Deskside-Token': token } })).status === 403;
    } catch (err) {
      return false; // not there at all: it may yet come back
    }
  }

  function connect(handlers) {
    trouble = handlers.trouble;
    const url = '/events' + (token ? `?token=${encodeURIComponent(token)}` : '');
    let frame = 0;
    let retry = FIRST_RETRY_MS;
    const draw = () => {
      frame = 0;
      handlers.frame();
    };
    const open = () => {
      const es = new EventSource(url);
      es.onopen = () => {
        retry = FIRST_RETRY_MS;
        handlers.status('live');
      };
      es.onerror = async () => {
        handlers.status('reconnecting…');
        if (es.readyState !== EventSource.CLOSED) return; // the browser tries again itself
        // A stream refused for the token will be refused every time: the page stops asking.
        if (await turnedAway()) {
          handlers.status('not let in: open the new address');
          trouble(NOT_LET_IN);
          return;
        }
        setTimeout(open, retry);
        retry = Math.min(retry * 2, LAST_RETRY_MS);
      };
      // A stream that opens again starts with the whole snapshot, so a change is never
      // applied to a snapshot it was not made from.
      es.onmessage = (e) => {
        handlers.message(JSON.parse(e.data));
        if (!frame) frame = requestAnimationFrame(draw);
      };
    };
    open();
  }

  return { gesture, answer, connect };
})();
