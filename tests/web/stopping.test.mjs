// `deskside serve` stopped with forms not saved and a page open: the page asks about each as
// its close box does, and the server stops once all are answered; a second signal, or the end
// of the wait, stops it at once, and what was not answered is left unsaved and named.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { openDesktop, waitForState, windowOf } from './harness.mjs';

/** Moves an object of the window a pixel to the right: a change not saved. */
async function change(d, title, obj) {
  await d.page.click(`.win[data-title="${title}"] .titlebar .title`);
  await d.page.click(`.win[data-title="${title}"] .obj[data-name="${obj}"]`);
  await d.page.keyboard.press('ArrowRight');
  await waitForState(d.server, (s) => windowOf(s, title).design.modified);
}

/** Stops the server as Ctrl-C would, and gives back its exit code once it has ended. */
function interrupt(d) {
  const ended = new Promise((resolve) => d.server.proc.on('exit', (code) => resolve(code)));
  d.server.proc.kill('SIGINT');
  return ended;
}

const question = (title) => `.designer-ask:has-text("${title} has changes that are not saved.")`;
const unsavedLines = (d) => d.server.stderr().split('\n').filter((l) => /left unsaved/.test(l));

test('each form is asked about, and the server stops when all are answered', async () => {
  const d = await openDesktop();
  const file = (f) => readFileSync(join(d.forms, f), 'utf8');
  const invoiceBefore = file('invoice.report.json');
  await change(d, 'Orders', 'title');
  await change(d, 'Invoice', 'heading');
  const ended = interrupt(d);
  // The front form first.
  await d.page.click(`${question('Invoice')} button:has-text("Cancel")`);
  await d.page.click(`${question('Orders')} button:has-text("Save")`);
  assert.equal(await ended, 0);
  assert.match(file('orders.form.json'), /"name": ?"title",\s*"properties": ?\{[^}]*"Position": ?"\(375,240\)"/,
    'Save wrote the moved title');
  assert.equal(file('invoice.report.json'), invoiceBefore, 'Cancel wrote nothing');
  assert.deepEqual(unsavedLines(d), ['deskside serve: "Invoice" was changed and is left unsaved']);
  await d.close();
});

test('a second signal, or the end of the wait, stops the server with the forms unsaved', async () => {
  const cases = [
    // A wait that would outlast the test: only the second signal ends it.
    { what: 'a second signal', wait: '3600', again: true },
    { what: 'no answer in time', wait: '1', again: false },
  ];
  for (const c of cases) {
    const d = await openDesktop([], null, ['--stop-wait', c.wait]);
    await change(d, 'Orders', 'title');
    const ended = interrupt(d);
    await d.page.waitForSelector(question('Orders'));
    if (c.again) d.server.proc.kill('SIGINT');
    assert.equal(await ended, 0, c.what);
    assert.deepEqual(unsavedLines(d), ['deskside serve: "Orders" was changed and is left unsaved'], c.what);
    await d.close();
  }
});
