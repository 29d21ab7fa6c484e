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
});
