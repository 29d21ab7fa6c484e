// The page shows the sample forms and a tool window; a click selects an object; a drag moves
// it; a handle resizes it, and a level line stays level; a box appears and is answered in the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { openDesktop, waitForState, windowOf, objectOf, state, gesture } from './harness.mjs';

let d;
before(async () => { d = await openDesktop(['LOOKOUT640']); });
after(async () => { assert.equal(await d.close(), 0); assert.deepEqual(d.errors, []); });

test('the page shows the sample form and the tool window', async () => {
  const { page } = d;
  await page.waitForSelector('.win[data-title="Orders"] .obj[data-name="OrderNo"]');
  assert.equal(await page.getAttribute('.win[data-title="Orders"]', 'data-mode'), 'design');
  await page.waitForSelector('.win[data-deliverable="LOOKOUT640"]', { state: 'visible' });
  // The tool's list of document windows names the forms, the front one first.
  const list = page.locator('.win[data-deliverable="LOOKOUT640"] .obj[data-cls="List"]').first();
  await assert.doesNotReject(list.locator('.line', { hasText: 'Orders' }).first().waitFor());
});

test('a click selects an object and Shift adds another', async () => {
  const { page, server } = d;
  const orders = '.win[data-title="Orders"]';
  await page.click(`${orders} .titlebar .title`);
  await page.click(`${orders} .obj[data-name="OrderNo"]`);
  await page.waitForSelector(`${orders} .obj[data-name="OrderNo"].selected`);
  await page.click(`${orders} .obj[data-name="Customer"]`, { modifiers: ['Shift'] });
  const s = await waitForState(server, (s) => windowOf(s, 'Orders').selection.length === 2);
  assert.deepEqual(windowOf(s, 'Orders').selection, ['#Page2.header.OrderNo', '#Page2.header.Customer']);
});

test('a drag moves the selected object', async () => {
  const { page, server } = d;
  const orders = '.win[data-title="Orders"]';
  const before = objectOf(windowOf(await waitForState(server, () => true), 'Orders'), 'print');
  const box = await page.locator(`${orders} .obj[data-name="print"]`).boundingBox();
  await page.mouse.move(box.x + 10, box.y + 10);
  await page.mouse.down();
  await page.mouse.move(box.x + 30, box.y + 20, { steps: 4 });
  await page.mouse.up();
  // 20 and 10 pixels are 300 and 150 twips.
  const s = await waitForState(server, (s) => objectOf(windowOf(s, 'Orders'), 'print').rel[0] !== before.rel[0]);
  assert.deepEqual(objectOf(windowOf(s, 'Orders'), 'print').rel, [before.rel[0] + 300, before.rel[1] + 150]);
});

test('each of the eight handles resizes the selected object from its side or corner', async () => {
  const { page, server } = d;
  const title = '.win[data-title="Orders"] .obj[data-name="title"]';
  await page.click(title);
  await page.waitForSelector(`${title}.selected`);
  assert.equal(await page.locator(`${title} > .handle`).count(), 8);
  // The handle, the drag in pixels, and what it does to [x, y, w, h] in twips.
  const cases = [
    ['se', 10, 10, [0, 0, 150, 150]], ['nw', -10, -10, [-150, -150, 150, 150]],
    ['n', 0, 10, [0, 150, 0, -150]], ['s', 0, -10, [0, 0, 0, -150]],
    ['e', -20, 0, [0, 0, -300, 0]], ['w', -10, 0, [-150, 0, 150, 0]],
    ['ne', 10, -10, [0, -150, 150, 150]], ['sw', 10, 10, [150, 0, -150, 150]],
  ];
  for (const [dir, dx, dy, want] of cases) {
    const was = objectOf(windowOf(await state(server), 'Orders'), 'title');
    const h = await page.locator(`${title} > .handle[data-dir="${dir}"]`).boundingBox();
    await page.mouse.move(h.x + h.width / 2, h.y + h.height / 2);
    await page.mouse.down();
    await page.mouse.move(h.x + h.width / 2 + dx, h.y + h.height / 2 + dy, { steps: 4 });
    await page.mouse.up();
    const s = await waitForState(server, (s) => objectOf(windowOf(s, 'Orders'), 'title').box.join() !== was.box.join());
    const now = objectOf(windowOf(s, 'Orders'), 'title');
    assert.deepEqual([now.rel[0], now.rel[1], now.box[2], now.box[3]],
      [was.rel[0] + want[0], was.rel[1] + want[1], was.box[2] + want[2], was.box[3] + want[3]], dir);
    // The next handle is taken where the page has drawn the object anew.
    await page.waitForFunction(([sel, w]) => document.querySelector(sel).style.width === `${w}px`, [title, now.box[2] / 15]);
  }
});

test('a level line lengthened by its end stays level', async () => {
  const { page, server } = d;
  const rule = '.win[data-title="Orders"] .obj[data-name="rule"]';
  await page.click('.win[data-title="Orders"] .titlebar .title');
  await gesture(server, { op: 'select', title: 'Orders', objs: ['#Page2.rule'] });
  await page.waitForSelector(`${rule}.selected > .handle`, { state: 'attached' });
  const was = objectOf(windowOf(await state(server), 'Orders'), 'rule').box;
  // Whichever of its handles lies on top at the line's right end.
  const h = await page.locator(`${rule} > .handle[data-dir="e"]`).boundingBox();
  const [x, y] = [h.x + h.width / 2, h.y + h.height / 2];
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + 30, y, { steps: 4 });
  await page.mouse.up();
  const s = await waitForState(server, (t) => objectOf(windowOf(t, 'Orders'), 'rule').box[2] !== was[2]);
  assert.deepEqual(objectOf(windowOf(s, 'Orders'), 'rule').box, [was[0], was[1], was[2] + 450, 0]);
});

test('a box appears in the page and is answered there', async () => {
  const { page, server } = d;
  // Opening the inspector the first time writes its constants table and says so in a box.
  assert.ok((await waitForState(server, () => true)).ui.tools.includes('INSP1024'), 'the Tools menu offers INSP1024');
  await page.click('#menu-tools .menu-title');
  // Each tool is offered by its own name, with the deliverable it is built as.
  assert.equal((await page.textContent('#menu-tools [data-tool="LOOKOUT640"]')).trim().replace(/^(Open|Close) /, ''), 'Dorurer Eridede (LOOKOUT640)');
  assert.equal((await page.textContent('#menu-tools [data-tool="BIND800"]')).trim().replace(/^(Open|Close) /, ''), 'Bindlet (BIND800)');
  await page.click('#menu-tools [data-tool="INSP1024"]');
  await page.waitForSelector('#modal:not([hidden]) #dialog[data-kind="info"]');
  assert.match(await page.textContent('#dialog'), /Constants/);
  await page.click('#dialog button');
  await page.waitForSelector('#modal', { state: 'hidden' });
  await waitForState(server, (s) => s.ui.boxes.every((b) => !/Constants/.test(b.text)));
});

test('the view switches between design and run', async () => {
  const { page, server } = d;
  await page.click('.win[data-title="Orders"] .titlebar button:has-text("Run")');
  await waitForState(server, (s) => windowOf(s, 'Orders').mode === 'run');
  await page.waitForSelector('.win[data-title="Orders"][data-mode="run"] .obj[data-name="OrderNo"] input');
  await page.click('.win[data-title="Orders"] .titlebar button:has-text("Design")');
  await waitForState(server, (s) => windowOf(s, 'Orders').mode === 'design');
});

test('the host is minimized and restored from the menu', async () => {
  const { page, server } = d;
  await page.click('.win[data-title="Orders"] .obj[data-name="title"]');
  await waitForState(server, (s) => windowOf(s, 'Orders').selection.join() === '#Page2.title');
  await page.click('#menu-host .menu-title');
  await page.click('#menu-host .menu-item:has-text("Minimize")');
  await waitForState(server, (s) => s.desk.minimized);
  await page.waitForSelector('#minimized', { state: 'visible' });
  await page.waitForSelector('.win[data-title="Orders"]', { state: 'hidden' });
  // With the forms out of sight, the palette goes too, and the keys leave them alone.
  await page.waitForSelector('#palette', { state: 'hidden' });
  await page.keyboard.press('Delete');
  await page.click('#restore');
  await waitForState(server, (s) => !s.desk.minimized);
  await page.waitForSelector('.win[data-title="Orders"]', { state: 'visible' });
  await page.waitForSelector('#palette', { state: 'visible' });
  assert.ok(objectOf(windowOf(await state(server), 'Orders'), 'title'), 'Delete on the minimized host deleted the title');
});

test('the form is saved back to its file', async () => {
  const { page, server } = d;
  const moved = objectOf(windowOf(await waitForState(server, () => true), 'Orders'), 'print').rel;
  await page.click('.win[data-title="Orders"] .titlebar .title');
  await page.click('#menu-view .menu-title');
  await page.click('#menu-view [data-save="Orders"]');
  await waitForState(server, (s) => /^Saved Orders/.test(s.desk.status));
  const form = JSON.parse(readFileSync(join(d.forms, 'orders.form.json'), 'utf8'));
  const find = (n) => (n.name === 'print' ? n : (n.children || []).map(find).find(Boolean));
  assert.equal(find(form.object).properties.Position, `(${moved[0]},${moved[1]})`);
});
