// The page as a form designer: a field drawn from the palette, bound with Bindlet, the binding
// undone with Ctrl+Z, the field deleted and brought back with the Design menu's Undo, saved,
// and there again after a reload; the right-click list; a modified form asks before it closes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { openDesktop, waitForState, windowOf, objectOf } from './harness.mjs';

let d;
before(async () => { d = await openDesktop(['BIND800']); });
after(async () => { assert.equal(await d.close(), 0); assert.deepEqual(d.errors, []); });

const orders = '.win[data-title="Orders"]';
const drawnField = (s) => windowOf(s, 'Orders').objects.find((o) => o.cls === 'Field' && /^#Field\d+$/.test(o.name));

/** Drags the mouse on the Orders page from (x0, y0) to (x1, y1), in twips of the page. */
async function dragOnPage(page, x0, y0, x1, y1) {
  const box = await page.locator(`${orders} .client`).boundingBox();
  await page.mouse.move(box.x + x0 / 15, box.y + y0 / 15);
  await page.mouse.down();
  await page.mouse.move(box.x + (x0 + x1) / 30, box.y + (y0 + y1) / 30);
  await page.mouse.move(box.x + x1 / 15, box.y + y1 / 15);
  await page.mouse.up();
}

test('a field drawn, bound, unbound by undo, deleted and undeleted, saved and found after a reload', async () => {
  const { page, server } = d;
  await page.click(`${orders} .titlebar .title`);
  await page.click('#palette .palette-item[data-cls="Field"]');
  await dragOnPage(page, 3810, 6000, 5250, 6300);
  let s = await waitForState(server, (t) => drawnField(t));
  const field = drawnField(s);
  assert.deepEqual(field.box, [3810, 6000, 1440, 300]);
  assert.deepEqual(windowOf(s, 'Orders').selection, [field.full]);

  // Bindlet binds the selected new field.
  const tool = '.win[data-deliverable="BIND800"]';
  const list = (f) => `${tool} .obj[data-cls="List"][data-full*=".${f}."]`;
  await page.waitForSelector(`${list('SelectedField')} .line >> text=/${field.name}/`);
  await page.selectOption(`${tool} .obj[data-name="aliasField"] select`, 'PROP');
  await page.click(`${list('fileField')} .line >> text="COMMCLAS.DB"`);
  await page.click(`${list('sourceField')} .line >> text="ClassName"`);
  await waitForState(server, (t) => objectOf(windowOf(t, 'BIND800'), 'listOObject').lines.length === 1);
  await page.click(`${tool} .obj[data-cls="Button"] >> text="Assign Fields"`);
  await page.waitForSelector('#dialog[data-kind="answer"]');
  await page.click('#dialog button:has-text("Yes")');
  s = await waitForState(server, (t) => !t.ui.dialog && windowOf(t, 'Orders').design.history[0] === 2);

  // Ctrl+Z takes the binding back, with the table it put into the data model.
  await page.click(`${orders} .titlebar .title`);
  await page.keyboard.press('Control+z');
  s = await waitForState(server, (t) => windowOf(t, 'Orders').design.history[0] === 1);
  assert.deepEqual(windowOf(s, 'Orders').design.history, [1, 1]);

  // Delete takes the field away; the Design menu's Undo brings it back.
  await page.click(`${orders} .obj[data-id="${field.id}"]`);
  await page.keyboard.press('Delete');
  await waitForState(server, (t) => !drawnField(t));
  await page.click('#menu-design .menu-title');
  await page.click('#menu-design [data-design="undo"]');
  s = await waitForState(server, (t) => drawnField(t));
  assert.equal(drawnField(s).name, field.name);

  await page.click('#menu-design .menu-title');
  await page.click('#menu-design [data-design="save"]');
  await waitForState(server, (t) => /^Saved Orders/.test(t.desk.status) && !windowOf(t, 'Orders').design.modified);
  const saved = JSON.parse(readFileSync(join(d.forms, 'orders.form.json'), 'utf8'));
  const names = JSON.stringify(saved.object);
  assert.ok(names.includes(`"name":"${field.name}"`), 'the saved file holds the field');
  assert.ok(!names.includes('ClassName'), 'the binding was undone before the save');

  await page.reload();
  await page.waitForSelector('#connection.live');
  await page.waitForSelector(`${orders} .obj[data-name="${field.name}"]`);
});

test('the right-click list is one at a time, inside the page, and Escape puts it away', async () => {
  const { page } = d;
  const lists = () => page.$$eval('.designer-menu', (ms) => ms.map((m) => [...m.querySelectorAll('.menu-item')].map((b) => b.textContent)));
  await page.click(`${orders} .titlebar .title`);
  await page.click(`${orders} .obj[data-name="title"]`, { button: 'right' });
  await page.waitForSelector('.designer-menu .menu-item:has-text("Reset Text")');
  // Its Cut, Copy and Delete work on the selection: a list left open for another object
  // would take them to the one right-clicked since.
  await page.click(`${orders} .obj[data-name="print"]`, { button: 'right' });
  await page.waitForSelector('.designer-menu .menu-item:has-text("Reset LabelText")');
  const shown = await lists();
  assert.equal(shown.length, 1, JSON.stringify(shown));
  assert.ok(!shown[0].includes('Reset Text'), JSON.stringify(shown));
  await page.keyboard.press('Escape');
  await page.waitForSelector('.designer-menu', { state: 'detached' });
  // Opened near the page's bottom edge, it is kept inside the page.
  await page.setViewportSize({ width: 1600, height: 600 });
  const print = await page.locator(`${orders} .obj[data-name="print"]`).boundingBox();
  await page.mouse.click(print.x + 10, print.y + 3, { button: 'right' });
  await page.waitForSelector('.designer-menu .menu-item:has-text("Reset LabelText")');
  const r = await page.$eval('.designer-menu', (m) => { const b = m.getBoundingClientRect(); return [b.bottom, b.right, innerHeight, innerWidth]; });
  assert.ok(r[0] <= r[2] && r[1] <= r[3], `the list reaches ${r[0]}, ${r[1]} in a page ${r[2]} high, ${r[3]} wide`);
  await page.keyboard.press('Escape');
  await page.setViewportSize({ width: 1600, height: 1000 });
});

test("the page's own questions take the keys: nothing reaches the form behind them", async () => {
  const { page, server } = d;
  await page.click(`${orders} .obj[data-name="title"]`);
  await page.keyboard.press('ArrowRight');
  const s = await waitForState(server, (t) => windowOf(t, 'Orders').design.modified);
  const steps = windowOf(s, 'Orders').design.history[0];
  await page.click(`${orders} .titlebar button[title="Close"]`);
  await page.waitForSelector('.designer-ask');
  // Delete and Ctrl+Z are the question's, not the selected title's; the menu bar lies behind.
  await page.keyboard.press('Delete');
  await page.keyboard.press('Control+z');
  const menu = await page.locator('#menu-design .menu-title').boundingBox();
  const hit = await page.evaluate(([x, y]) => !!document.elementFromPoint(x, y).closest('#menubar'), [menu.x + 5, menu.y + 5]);
  assert.equal(hit, false, 'the Design menu can be opened while the question waits');
  await page.keyboard.press('Escape');
  await page.waitForSelector('.designer-ask', { state: 'detached' });
  const t = windowOf(await waitForState(server, () => true), 'Orders');
  assert.ok(objectOf(t, 'title'), 'Delete behind the question took the title away');
  assert.equal(t.design.history[0], steps, 'a key behind the question undid a step');
  // Save as takes its name with Enter.
  await page.click('#menu-design .menu-title');
  await page.click('#menu-design [data-design="saveAs"]');
  await page.fill('.designer-ask input', 'entered.form.json');
  await page.keyboard.press('Enter');
  await waitForState(server, (u) => (windowOf(u, 'Orders').file || '').endsWith('/entered.form.json'));
});

test('a modified form asks before it closes, and each answer does what it says', async () => {
  const { page, server } = d;
  await page.click(`${orders} .obj[data-name="title"]`);
  await page.keyboard.press('ArrowRight');
  await waitForState(server, (t) => windowOf(t, 'Orders').design.modified);
  await page.click(`${orders} .titlebar button[title="Close"]`);
  await page.waitForSelector('.designer-ask');
  await page.click('.designer-ask button:has-text("Cancel")');
  assert.ok(windowOf(await waitForState(server, () => true), 'Orders'), 'Cancel keeps the form open');
  await page.click(`${orders} .titlebar button[title="Close"]`);
  await page.click('.designer-ask button:has-text("Don\'t save")');
  await waitForState(server, (t) => !windowOf(t, 'Orders'));
  const saved = JSON.parse(readFileSync(join(d.forms, 'orders.form.json'), 'utf8'));
  assert.ok(JSON.stringify(saved.object).includes('"Position":"(360,240)"'), "Don't save wrote nothing");
});
