// A form or report window shows its window's size of its content and scrolls to the rest, and
// its corner grip sizes it: the desktop, and so Posimark, sees the new size in twips.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openDesktop, waitForState, windowOf, objectOf, gesture } from './harness.mjs';

let d;
before(async () => { d = await openDesktop(['POSIMARK']); });
after(async () => { assert.equal(await d.close(), 0); assert.deepEqual(d.errors, []); });

/** Whether the element lies wholly inside the window's client area as the page shows it. */
const insideClient = (page, sel) => page.$eval(sel, (e) => {
  const c = e.closest('.client').getBoundingClientRect(), r = e.getBoundingClientRect();
  return r.left >= c.left && r.top >= c.top && r.right <= c.right && r.bottom <= c.bottom;
});

test('the Invoice total lies past its window and is scrolled to', async () => {
  const { page, server } = d;
  const total = '.win[data-title="Invoice"] .obj[data-name="total"]';
  await page.click('.win[data-title="Invoice"] .titlebar .title');
  const s = await waitForState(server, (t) => t.desk.windows[0].title === 'Invoice');
  const inv = windowOf(s, 'Invoice');
  const box = objectOf(inv, 'total').box;
  assert.ok(box[0] + box[2] > inv.place[2] || box[1] + box[3] > inv.place[3], 'the total lies past the window');
  assert.equal(await insideClient(page, total), false);
  await page.$eval(total, (e) => e.scrollIntoView({ block: 'center', inline: 'center' }));
  assert.equal(await insideClient(page, total), true);
  // Scrolled to, it is the developer's to select.
  await page.click(total);
  await waitForState(server, (t) => windowOf(t, 'Invoice').selection.includes(objectOf(inv, 'total').full));
});

test('the grip sizes a form, and Posimark shows the new size', async () => {
  const { page, server } = d;
  await gesture(server, { op: 'front', title: 'Orders' });
  const was = windowOf(await waitForState(server, (t) => t.desk.windows[0].title === 'Orders'), 'Orders').place;
  const grip = await page.$('.win[data-title="Orders"] .grip');
  const g = await grip.boundingBox();
  await page.mouse.move(g.x + 6, g.y + 6);
  await page.mouse.down();
  await page.mouse.move(g.x - 54, g.y - 34, { steps: 4 });
  await page.mouse.up();
  const want = [was[0], was[1], was[2] - 60 * 15, was[3] - 40 * 15];
  await waitForState(server, (t) => JSON.stringify(windowOf(t, 'Orders').place) === JSON.stringify(want));
  const client = await page.$eval('.win[data-title="Orders"] .client', (e) => [e.offsetWidth, e.offsetHeight]);
  assert.deepEqual(client, [want[2] / 15, want[3] / 15]);
  const tool = '.win[data-deliverable="POSIMARK"]';
  await page.waitForSelector(`${tool} .obj >> text="${want[2]}"`);
  await page.waitForSelector(`${tool} .obj >> text="${want[3]}"`);
});
