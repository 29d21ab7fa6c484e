// The page's snapshot stream: a page turned away because too many streams are open (the
// server answers 503) connects by itself once a place is free, without a reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, stopServer, startBrowser } from './harness.mjs';

let server;
let browser;
before(async () => {
  server = await startServer();
  browser = await startBrowser();
});
after(async () => {
  await browser.close();
  assert.equal(await stopServer(server), 0);
});

/** Opens a snapshot stream as another page would, and keeps it open until aborted. */
async function holdStream() {
  const stop = new AbortController();
  const res = await fetch(`${server.base}/events`, { headers: { 'X-Deskside-Token': server.token }, signal: stop.signal });
  assert.equal(res.status, 200);
  res.body.getReader().read().catch(() => {});
  return stop;
}

test('a page refused by a full server connects by itself once a stream is free', async () => {
  const held = [];
  for (let i = 0; i < 8; ++i) held.push(await holdStream());
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const refused = page.waitForResponse((r) => r.url().includes('/events') && r.status() === 503);
  await page.goto(server.url);
  await refused;
  assert.equal(await page.textContent('#connection'), 'reconnecting…');
  // The page keeps trying while the streams stay open, and is turned away each time.
  await page.waitForResponse((r) => r.url().includes('/events') && r.status() === 503, { timeout: 10000 });
  for (const s of held) s.abort();
  // The server notices a gone stream at its next keep-alive, a few seconds on.
  await page.waitForSelector('#connection.live', { timeout: 30000 });
  await page.waitForSelector('#menu-host .menu-item:has-text("Minimize")', { state: 'attached' });
  assert.deepEqual(errors, []);
});
