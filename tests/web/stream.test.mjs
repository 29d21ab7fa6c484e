// The page's snapshot stream: a page turned away because too many streams are open (the
// server answers 503) connects by itself once a place is free, without a reload; a page whose
// server was stopped and started again (with a new token) says to open the new address.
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

test('a page whose server was started again says so, and stops trying the old token', async () => {
  const first = await startServer([], { port: 0 });
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(first.url);
  await page.waitForSelector('#connection.live');
  assert.equal(await stopServer(first), 0);
  await page.waitForSelector('#connection:has-text("reconnecting")');
  const again = await startServer([], { port: first.port });
  try {
    await page.waitForSelector('#connection:has-text("open the new address")', { timeout: 20000 });
    assert.match(await page.textContent('#toast'), /started again.*open the address it printed/);
    // A gesture refused for the old token says the same, not a bare status code.
    await page.click('#menu-host .menu-title');
    await page.click('#menu-host .menu-item');
    await page.waitForSelector('#toast:has-text("open the address it printed")');
    // And the page gives up on the old token instead of asking again and again.
    let asked = 0;
    page.on('request', (r) => { if (r.url().includes('/events')) asked += 1; });
    await page.waitForTimeout(3000);
    assert.equal(asked, 0);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
    await stopServer(again);
  }
});

