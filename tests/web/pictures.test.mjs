// The tools' pictures: each of the inspector's picture buttons and view pictures is drawn as a
// picture of its own with its hover text as a tooltip, and a list line wider than its list
// shows itself whole as a tooltip.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openDesktopShown, waitForState, windowOf, gesture } from './harness.mjs';

let d;
before(async () => { d = await openDesktopShown(['INSP1024']); });
after(async () => { assert.equal(await d.close(), 0); assert.deepEqual(d.errors, []); });

const insp = '.win[data-deliverable="INSP1024"]';

test('each picture button shows a picture of its own, with its hover text as its tooltip', async () => {
  const { page } = d;
  const buttons = await page.$$eval(`${insp} .obj[data-cls="Button"] button.picture`, (bs) =>
    bs.map((b) => [b.querySelector('svg').dataset.picture, b.title, b.querySelector('svg').childElementCount > 0])
      .sort((a, b) => a[0].localeCompare(b[0])));
  assert.deepEqual(buttons.map(([p, t]) => [p, t]).sort(), [
    ['copy', 'Copy to Clipboard'], ['drawer', 'Options'], ['magnifier', 'Constants'],
    ['printer', 'Locate field value'], ['question', 'Definition'], ['tree', 'Object tree'],
  ]);
  assert.ok(buttons.every(([, , drawn]) => drawn));
  // Left to right as the tool names them: printer first, the object tree last.
  const order = await page.$$eval(`${insp} .obj[data-cls="Button"]`, (os) => os
    .sort((a, b) => a.getBoundingClientRect().left - b.getBoundingClientRect().left)
    .map((o) => o.querySelector('svg')?.dataset.picture));
  assert.deepEqual(order, ['printer', 'copy', 'magnifier', 'question', 'drawer', 'tree']);
  const views = await page.$$eval(`${insp} .obj[data-cls="Bitmap"]`, (os) =>
    Object.fromEntries(os.map((o) => [o.dataset.name, [o.querySelector('svg')?.dataset.picture, o.title]])));
  assert.deepEqual(views.designGraphic, ['design', 'Design view']);
  assert.deepEqual(views.formGraphic, ['form', 'Form']);
});

test('a list line wider than its list shows itself whole as its tooltip', async () => {
  const { page, server } = d;
  await gesture(server, { op: 'select', title: 'Orders', objs: ['#Page2.header.OrderNo'] });
  await page.waitForSelector(`${insp} .obj[data-name="currentObject#TEXT"] >> text=/OrderNo +Field/`);
  await gesture(server, { op: 'front', title: 'INSP1024' });
  await page.waitForSelector(`${insp}.front`);
  const lines = `${insp} .obj[data-name="propertiesList#LIST"] .line`;
  const [wide, narrow] = await page.$$eval(lines, (ls) => {
    const list = ls[0].closest('.obj');
    const w = ls.findIndex((l) => l.scrollWidth > list.clientWidth);
    const n = ls.findIndex((l) => l.scrollWidth <= list.clientWidth && l.textContent.trim() !== '');
    return [w, n];
  });
  assert.ok(wide >= 0, 'the sheet has a line wider than the list');
  await page.locator(lines).nth(wide).scrollIntoViewIfNeeded();
  await page.locator(lines).nth(wide).hover();
  const text = await page.locator(lines).nth(wide).textContent();
  assert.equal(await page.locator(lines).nth(wide).getAttribute('title'), text);
  await page.locator(lines).nth(narrow).scrollIntoViewIfNeeded();
  await page.locator(lines).nth(narrow).hover();
  assert.equal(await page.locator(lines).nth(narrow).getAttribute('title'), null);
});
