// Windows placed like a desktop's: a tool opens beside the front form, not over it; the
// Window menu tiles and cascades the windows and brings one moved off the page back into
// view; every place goes to the desktop in twips; a tool's list does not scroll the page; the
// menus open inside a narrow page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openDesktop, waitForState, windowOf, state, gesture } from './harness.mjs';

const TOOLS = ['LOOKOUT640', 'POSIMARK', 'SHRINKLE', 'BIND800'];
let d;
before(async () => { d = await openDesktop([]); });
after(async () => { assert.equal(await d.close(), 0); assert.deepEqual(d.errors, []); });

/** Each shown window's rectangle on the page, in pixels, by its name. */
async function rects(page) {
  return page.$$eval('.win', (ws) => Object.fromEntries(ws.filter((w) => w.offsetParent !== null)
    .map((w) => [w.dataset.deliverable || w.dataset.title, [w.offsetLeft, w.offsetTop, w.offsetWidth, w.offsetHeight]])));
}
const overlap = (a, b) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];

/** Waits until the page shows every window where the desktop says it is. */
async function settled() {
  const { page, server } = d;
  for (let i = 0; i < 100; i++) {
    const s = await state(server);
    const ok = await page.evaluate((wins) => wins.every((w) => {
      const e = document.querySelector(`.win[data-id="${w.id}"]`);
      return !e || e.style.display === 'none' || e.style.left === `${w.place[0] / 15}px` && e.style.top === `${w.place[1] / 15}px`;
    }), s.desk.windows);
    if (ok) return s;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('the page never showed the windows where the desktop has them');
}

async function windowMenu(entry) {
  await d.page.click('#menu-window .menu-title');
  await d.page.click(`#menu-window ${entry}`);
}

test('a tool opens beside the front form, not over it, on the page', async () => {
  const { page, server } = d;
  // A page too narrow for the row of tools the desktop starts them in.
  await page.setViewportSize({ width: 1100, height: 1000 });
  for (const name of TOOLS) {
    await gesture(server, { op: 'openTool', name });
    await waitForState(server, (s) => windowOf(s, name) && windowOf(s, name).visible);
  }
  await new Promise((r) => setTimeout(r, 300));
  await settled();
  const r = await rects(page);
  const [vw, vh] = await page.$eval('#desk', (e) => [e.clientWidth, e.clientHeight]);
  for (const name of TOOLS) {
    assert.ok(!overlap(r[name], r.Orders), `${name} ${r[name]} covers Orders ${r.Orders}`);
    assert.ok(r[name][0] + r[name][2] <= vw && r[name][1] + r[name][3] <= vh, `${name} ${r[name]} is off the page`);
  }
  await page.setViewportSize({ width: 1600, height: 1000 });
});

test('Tile puts every window side by side, in view', async () => {
  const { page } = d;
  await windowMenu('[data-arrange="tile"]');
  await new Promise((r) => setTimeout(r, 300));
  await settled();
  const r = Object.entries(await rects(page));
  const [vw, vh] = await page.$eval('#desk', (e) => [e.clientWidth, e.clientHeight]);
  for (const [i, [a, ra]] of r.entries()) {
    assert.ok(ra[0] >= 0 && ra[0] + ra[2] <= vw, `${a} is across the page`);
    for (const [b, rb] of r.slice(i + 1)) assert.ok(!overlap(ra, rb), `${a} ${ra} and ${b} ${rb} overlap`);
  }
  assert.ok(r.every(([, x]) => x[1] < vh), 'every window starts on the page');
});

test('Cascade steps every window down and right from the one behind it', async () => {
  const { page, server } = d;
  await windowMenu('[data-arrange="cascade"]');
  await new Promise((r) => setTimeout(r, 300));
  const s = await settled();
  const shown = s.desk.windows.filter((w) => w.visible).reverse();
  shown.forEach((w, i) => assert.deepEqual(w.place.slice(0, 2), [i * 24 * 15, i * 24 * 15], w.title));
  // The places are the desktop's own, in twips, as a tool reads them.
  await page.waitForSelector('.win[data-deliverable="POSIMARK"]');
});

test('a window moved off the page is brought back into view from the Window menu', async () => {
  const { page, server } = d;
  const p = windowOf(await state(server), 'POSIMARK').place;
  await gesture(server, { op: 'move', title: 'POSIMARK', x: 60000, y: 45000, w: p[2], h: p[3] });
  await waitForState(server, (s) => windowOf(s, 'POSIMARK').place[0] === 60000);
  await page.click('#menu-window .menu-title');
  assert.match(await page.textContent('#menu-window [data-window="POSIMARK"]'), /off the page/);
  await page.click('#menu-window [data-window="POSIMARK"]');
  const [vw, vh] = await page.$eval('#desk', (e) => [e.clientWidth, e.clientHeight]);
  const s = await waitForState(server, (t) => windowOf(t, 'POSIMARK').place[0] < 60000);
  const now = (await settled(), await rects(page)).POSIMARK;
  assert.ok(now[0] >= 0 && now[0] + now[2] <= vw && now[1] >= 0 && now[1] + now[3] <= vh, `${now} in ${vw}x${vh}`);
  assert.equal(s.desk.windows[0].deliverable, 'POSIMARK');
});

test('a window dragged by its title bar stays where it was dropped, and the desktop has its place', async () => {
  const { page, server } = d;
  await gesture(server, { op: 'front', title: 'Orders' });
  const was = (await settled(), windowOf(await state(server), 'Orders')).place;
  const bar = await page.locator('.win[data-title="Orders"] .titlebar .title').boundingBox();
  await page.mouse.move(bar.x + 20, bar.y + 8);
  await page.mouse.down();
  await page.mouse.move(bar.x + 50, bar.y + 28);
  await page.mouse.move(bar.x + 80, bar.y + 48);
  await page.mouse.up();
  const s = await waitForState(server, (t) => windowOf(t, 'Orders').place[0] !== was[0]);
  assert.deepEqual(windowOf(s, 'Orders').place, [was[0] + 60 * 15, was[1] + 40 * 15, was[2], was[3]]);
  await settled();
});

test("a tool's list following the desktop leaves the page where the developer scrolled it", async () => {
  const { page, server } = d;
  // A page too narrow for every window: it scrolls, and the developer has it at its left.
  await page.setViewportSize({ width: 480, height: 700 });
  try {
    const p = windowOf(await state(server), 'LOOKOUT640').place;
    await gesture(server, { op: 'move', title: 'LOOKOUT640', x: 15000, y: 300, w: p[2], h: p[3] });
    await waitForState(server, (s) => windowOf(s, 'LOOKOUT640').place[0] === 15000);
    await settled();
    await page.$eval('#desk', (e) => { e.scrollLeft = 0; e.scrollTop = 0; });
    const lists = (s) => JSON.stringify(windowOf(s, 'LOOKOUT640').objects.filter((o) => o.cls === 'List').map((o) => [o.lines, o.highlight]));
    const before = lists(await state(server));
    // Another window in front: Dorurer Eridede's lists of the windows change, each highlighted.
    await gesture(server, { op: 'front', title: 'Invoice' });
    await waitForState(server, (s) => lists(s) !== before);
    await page.waitForTimeout(300);
    assert.deepEqual(await page.$eval('#desk', (e) => [e.scrollLeft, e.scrollTop]), [0, 0]);
  } finally {
    await page.setViewportSize({ width: 1600, height: 1000 });
  }
});

test('a menu opens inside a narrow page, and Escape closes it', async () => {
  const { page } = d;
  await page.setViewportSize({ width: 480, height: 700 });
  try {
    for (const m of ['window', 'tools', 'host']) {
      await page.click(`#menu-${m} .menu-title`);
      const r = await page.$eval(`#menu-${m} .menu-items`, (e) => [e.getBoundingClientRect().left, e.getBoundingClientRect().right, innerWidth]);
      assert.ok(r[0] >= 0 && r[1] <= r[2], `the ${m} menu lies across ${r[0]} to ${r[1]} of a page ${r[2]} wide`);
      await page.keyboard.press('Escape');
      await page.waitForSelector(`#menu-${m}.open`, { state: 'detached' });
    }
  } finally {
    await page.setViewportSize({ width: 1600, height: 1000 });
  }
});
