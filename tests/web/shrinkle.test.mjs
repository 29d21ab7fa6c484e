// Shrinkle in the page: a run rescales the form in front, and the page draws it smaller.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openDesktop, waitForState, windowOf, objectOf, state } from './harness.mjs';

let d;
before(async () => { d = await openDesktop(['SHRINKLE']); });
after(async () => { assert.equal(await d.close(), 0); assert.deepEqual(d.errors, []); });

test('a run shrinks the form in front by the chosen factor', async () => {
  const { page, server } = d;
  const tool = '.win[data-deliverable="SHRINKLE"]';
  await page.click('.win[data-title="Orders"] .titlebar .title');
  await page.waitForSelector(`${tool} .obj >> text="Orders"`);
  const before = objectOf(windowOf(await state(server), 'Orders'), 'OrderNo').box;
  const shownBefore = await page.locator('.win[data-title="Orders"] .obj[data-name="OrderNo"]').boundingBox();
  // 1024x768 to 800x600: the factor 0.78125.
  await page.click(`${tool} label:has-text("1024x768 -> 800x600") input`);
  await page.click(`${tool} .obj[data-cls="Button"] >> text="Change Resolution"`);
  const s = await waitForState(server, (s) => objectOf(windowOf(s, 'Orders'), 'OrderNo').box[2] !== before[2]);
  const after = objectOf(windowOf(s, 'Orders'), 'OrderNo').box;
  assert.equal(after[2], Math.round(before[2] * 0.78125));
  assert.equal(after[3], Math.round(before[3] * 0.78125));
  await page.waitForFunction(([sel, w]) => document.querySelector(sel).getBoundingClientRect().width < w,
    ['.win[data-title="Orders"] .obj[data-name="OrderNo"]', shownBefore.width]);

  // The table frame's columns narrowed and stand side by side: each field of its record starts
  // where the one before ends, in the snapshot and in the page, and the grid follows them.
  const cells = ['ItemNo', 'Description', 'Qty', 'Price'];
  const boxes = cells.map((n) => objectOf(windowOf(s, 'Orders'), n).box);
  for (let i = 1; i < boxes.length; ++i) assert.equal(boxes[i][0], boxes[i - 1][0] + boxes[i - 1][2], cells[i]);
  const shown = await Promise.all(cells.map((n) => page.locator(`.win[data-title="Orders"] .obj[data-name="${n}"]`).boundingBox()));
  for (let i = 1; i < shown.length; ++i)
    assert.ok(Math.abs(shown[i].x - (shown[i - 1].x + shown[i - 1].width)) < 0.5, `${cells[i]} touches ${cells[i - 1]}`);
  const frame = await page.locator('.win[data-title="Orders"] .obj[data-name="lineItems"]').boundingBox();
  const lines = await page.locator('.win[data-title="Orders"] .obj[data-name="lineItems"] > .colline').evaluateAll(
    (ls) => ls.map((l) => l.getBoundingClientRect().x));
  assert.deepEqual(lines.map((x) => Math.round(x - frame.x)),
    shown.map((b) => Math.round(b.x + b.width - frame.x)), 'a grid line where each column ends');
});
