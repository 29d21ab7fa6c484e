// Bindlet in the page: two field objects selected on the form are bound to two fields of a
// table, with the data-model question answered in the page; the saved form shows the binding.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { openDesktop, waitForState, windowOf, objectOf } from './harness.mjs';

let d;
before(async () => { d = await openDesktop(['BIND800']); });
after(async () => { assert.equal(await d.close(), 0); assert.deepEqual(d.errors, []); });

/** The object of that name in a form file's tree. */
function find(node, name) {
  if (node.name === name) return node;
  for (const c of node.children || []) {
    const f = find(c, name);
    if (f) return f;
  }
  return null;
}

test('two fields are bound to two table fields', async () => {
  const { page, server } = d;
  const tool = '.win[data-deliverable="BIND800"]';
  const list = (field) => `${tool} .obj[data-cls="List"][data-full*=".${field}."]`;
  await page.click('.win[data-title="Orders"] .titlebar .title');
  await page.click('.win[data-title="Orders"] .obj[data-name="OrderNo"]');
  await page.click('.win[data-title="Orders"] .obj[data-name="Customer"]', { modifiers: ['Shift'] });
  await page.waitForSelector(`${list('SelectedField')} .line >> text=/Customer/`);

  await page.selectOption(`${tool} .obj[data-name="aliasField"] select`, 'PROP');
  await page.click(`${list('fileField')} .line >> text="COMMCLAS.DB"`);
  // Each pick rebuilds the field list; the next click waits for the page to show that, or it
  // could land on the line that moved under the pointer.
  await page.click(`${list('sourceField')} .line >> text="ClassName"`);
  await waitForState(server, (s) => objectOf(windowOf(s, 'BIND800'), 'listOObject').lines.length === 1);
  await page.waitForFunction((sel) => ![...document.querySelectorAll(sel)].some((e) => e.textContent === 'ClassName'),
                             `${list('sourceField')} .line`);
  await page.click(`${list('sourceField')} .line >> text="PropertyName"`);
  await waitForState(server, (s) => objectOf(windowOf(s, 'BIND800'), 'listOObject').lines.length === 2);

  await page.click(`${tool} .obj[data-cls="Button"] >> text="Assign Fields"`);
  await page.waitForSelector('#dialog[data-kind="answer"]');
  assert.match(await page.textContent('#dialog h2'), /Table not in Data Model/);
  await page.click('#dialog button:has-text("Yes")');
  await waitForState(server, (s) => objectOf(windowOf(s, 'BIND800'), 'listOObject').lines.length === 0 && !s.ui.dialog);

  // In design each bound field shows the table field it is bound to.
  await page.waitForSelector('.win[data-title="Orders"] .obj[data-name="OrderNo"] >> text="ClassName"');
  await page.waitForSelector('.win[data-title="Orders"] .obj[data-name="Customer"] >> text="PropertyName"');

  await page.click('#menu-view .menu-title');
  await page.click('#menu-view [data-save="Orders"]');
  const file = join(d.forms, 'orders.form.json');
  await waitForState(server, (s) => /^Saved Orders/.test(s.desk.status));
  const form = JSON.parse(readFileSync(file, 'utf8'));
  assert.equal(find(form.object, 'OrderNo').properties.FieldName, 'ClassName');
  assert.equal(find(form.object, 'Customer').properties.FieldName, 'PropertyName');
  assert.equal(find(form.object, 'OrderNo').properties.TableName, ':PROP:COMMCLAS.DB');
});
