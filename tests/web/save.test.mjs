// Saving a form whose file another program wrote while it was open in the page: the page asks,
// and the file keeps the other program's text unless the developer says to write over it.
// A new form's Save asks for its file's name.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { appendFileSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { openDesktop, waitForState } from './harness.mjs';

let d;
before(async () => { d = await openDesktop([]); });
after(async () => { assert.equal(await d.close(), 0); assert.deepEqual(d.errors, []); });

async function save(page) {
  await page.click('.win[data-title="Orders"] .titlebar .title');
  await page.click('#menu-view .menu-title');
  await page.click('#menu-view [data-save="Orders"]');
}

test('the page asks before writing over a file another program wrote', async () => {
  const { page, server } = d;
  const file = join(d.forms, 'orders.form.json');
  appendFileSync(file, '\n');
  const theirs = readFileSync(file, 'utf8');

  await save(page);
  await page.waitForSelector('#dialog[data-kind="answer"]');
  assert.match(await page.textContent('#dialog'), /has been written by another program/);
  await page.click('#dialog button:has-text("No")');
  await waitForState(server, (s) => /^Not saved: /.test(s.desk.status) && !s.ui.dialog);
  assert.equal(readFileSync(file, 'utf8'), theirs);

  await save(page);
  await page.waitForSelector('#dialog[data-kind="answer"]');
  await page.click('#dialog button:has-text("Yes")');
  await waitForState(server, (s) => /^Saved Orders/.test(s.desk.status) && !s.ui.dialog);
  assert.notEqual(readFileSync(file, 'utf8'), theirs);
  assert.equal(JSON.parse(readFileSync(file, 'utf8')).title, 'Orders');
});

test("the View menu's Save of a new form asks for its file's name, as the Design menu's does", async () => {
  const { page, server } = d;
  await page.click('#menu-design .menu-title');
  await page.click('#menu-design .menu-item:has-text("New form")');
  const s = await waitForState(server, (t) => t.desk.windows.some((w) => /^Untitled form/.test(w.title)));
  const title = s.desk.windows.find((w) => /^Untitled form/.test(w.title)).title;
  await page.click('#menu-view .menu-title');
  await page.click(`#menu-view [data-save="${title}"]`);
  await page.waitForSelector('.designer-ask input');
  await page.fill('.designer-ask input', 'fresh.form.json');
  await page.click('.designer-ask button:has-text("Save")');
  await waitForState(server, (t) => t.desk.status === `Saved ${title} to ${join(d.forms, 'fresh.form.json')}`);
  assert.equal(JSON.parse(readFileSync(join(d.forms, 'fresh.form.json'), 'utf8')).title, title);
});
