// What a newcomer finds on starting `deskside serve`: the sample form's own tables in WORK for
// Bindlet to list, and the inspector's first-start box on the first start only, its
// catalogues kept in the user's data directory.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { openDesktop, startServer, stopServer, waitForState, windowOf, state } from './harness.mjs';

test('Bindlet lists the sample form\'s tables in WORK', async () => {
  const d = await openDesktop(['BIND800']);
  try {
    const tool = '.win[data-deliverable="BIND800"]';
    await d.page.selectOption(`${tool} .obj[data-name="aliasField"] select`, 'WORK');
    await d.page.waitForSelector(`${tool} .obj[data-cls="List"][data-full*=".fileField."] .line >> text="ORDERS.DB"`);
    const s = await state(d.server);
    const files = windowOf(s, 'BIND800').objects.find((o) => o.cls === 'List' && o.full.includes('.fileField.'));
    assert.deepEqual(files.lines, ['LINEITEM.DB', 'ORDERS.DB']);
  } finally {
    assert.equal(await d.close(), 0);
  }
  assert.deepEqual(d.errors, []);
});

test('the second start shows no "Create Constants List" box', async () => {
  const home = mkdtempSync(join(tmpdir(), 'deskside-home-'));
  const boxTitles = (s) => s.ui.boxes.map((b) => b.title);
  try {
    const first = await startServer(['--tool', 'INSP800'], { dataHome: home });
    let s = await waitForState(first, (t) => boxTitles(t).includes('Create Constants List'));
    await waitForState(first, (t) => windowOf(t, 'INSP800'));
    assert.equal(await stopServer(first), 0);
    assert.ok(existsSync(join(home, 'deskside', 'PROP', 'UICONST.DB')));

    const second = await startServer(['--tool', 'INSP800'], { dataHome: home });
    s = await waitForState(second, (t) => windowOf(t, 'INSP800'));
    assert.deepEqual(boxTitles(s), []);
    assert.equal(await stopServer(second), 0);
  } finally {
    rmSync(home, { recursive: true, force: true });
  }
});
