// Posimark in the page: it follows the form in front, and its Copy puts the setPosition line
// on the browser's clipboard.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openDesktop, waitForState } from './harness.mjs';

let d;
before(async () => {
  d = await openDesktop(['POSIMARK']);
  await d.browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: d.server.base });
});
after(async () => { assert.equal(await d.close(), 0); assert.deepEqual(d.errors, []); });

test('Copy puts the position line on the browser clipboard', async () => {
  const { page, server } = d;
  const tool = '.win[data-deliverable="POSIMARK"]';
  await page.waitForSelector(tool, { state: 'visible' });
  await page.waitForSelector(`${tool} .obj >> text="Coordinates for Orders"`);
  await page.click(`${tool} .obj[data-cls="Button"] >> text="Copy"`);
  const s = await waitForState(server, (s) => s.ui.clipboard.seq > 0);
  assert.match(s.ui.clipboard.text, /setPosition\(/);
  // The page writes the clipboard once the change reaches it, a moment after the server has
  // it, and a read needs the page focused: read until the line is there (a refused read is
  // tried again), for at most ten seconds.
  await page.bringToFront();
  let pasted = '';
  for (const end = Date.now() + 10000; pasted !== s.ui.clipboard.text && Date.now() < end;) {
    pasted = await page.evaluate(async () => {
      try {
        return await navigator.clipboard.readText();
      } catch {
        return '';
      }
    });
    if (pasted !== s.ui.clipboard.text) await page.waitForTimeout(100);
  }
  assert.equal(pasted, s.ui.clipboard.text);
});
