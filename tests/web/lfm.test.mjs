// A Lazarus form file in the web desktop: it opens as a form, the inspector shows its objects,
// Shrinkle rescales it, and saving writes the .lfm file back with only the rescaled lines changed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { openDesktop, waitForState, windowOf, objectOf, state, DESKSIDE } from './harness.mjs';

const CORPUS = new URL('../formats/lfm/corpus/', import.meta.url).pathname;
let d;
const insp = '.win[data-deliverable="INSP1024"]';
const tool = '.win[data-deliverable="SHRINKLE"]';

before(async () => { d = await openDesktop(['INSP1024', 'SHRINKLE'], [join(CORPUS, 'plain.lfm')]); });
after(async () => { assert.equal(await d.close(), 0); assert.deepEqual(d.errors, []); });

test('the form opens with its objects, and the inspector shows them', async () => {
  const { page, server } = d;
  const s = await state(server);
  const form = windowOf(s, 'Form1');
  assert.ok(form, 'the window of the form is open');
  for (const name of ['Label1', 'Edit1', 'Memo1', 'ComboBox1', 'Button1', 'PeopleSource']) assert.ok(objectOf(form, name), name);
  await page.waitForSelector('#dialog[data-kind="info"]');
  await page.click('#dialog button');
  await page.click('.win[data-title="Form1"] .titlebar .title');
  await page.click('.win[data-title="Form1"] .obj[data-name="Button1"]');
  await page.waitForSelector(`${insp} .obj[data-name="currentObject#TEXT"] >> text=/Button1 +Button/`);
  await page.waitForSelector(`${insp} .obj[data-name="propertiesList#LIST"] .line >> text=/^ LabelText +RW +OK/`);
});

test('Shrinkle rescales it and saving writes a valid .lfm with the new bounds', async () => {
  const { page, server } = d;
  const before = objectOf(windowOf(await state(server), 'Form1'), 'Button1').box;
  await page.click('.win[data-title="Form1"] .titlebar .title');
  await page.waitForSelector(`${tool} .obj >> text="Form1"`);
  await page.click(`${tool} label:has-text("1024x768 -> 800x600") input`);
  await page.click(`${tool} .obj[data-cls="Button"] >> text="Change Resolution"`);
  await waitForState(server, (s) => objectOf(windowOf(s, 'Form1'), 'Button1').box[2] !== before[2]);
  await page.click('.win[data-title="Form1"] .titlebar .title');
  await page.click('#menu-view .menu-title');
  await page.click('#menu-view [data-save="Form1"]');
  await waitForState(server, (s) => /^Saved Form1/.test(s.desk.status));
  const file = join(d.forms, 'plain.lfm');
  const text = readFileSync(file, 'utf8');
  // 75 pixels at 96 ppi are 1125 twips; by 0.78125, 879 twips: 58.6 pixels, written as 59.
  assert.match(text, /object Button1: TButton\n    Left = \d+\n    Height = 20\n    Top = \d+\n    Width = 59\n/);
  assert.match(text, /    OnClick = Button1Click\n/);
  const again = spawnSync(DESKSIDE, ['convert', file, '-o', join(d.forms, 'again.lfm')]);
  assert.equal(again.status, 0, String(again.stderr));
  assert.equal(readFileSync(join(d.forms, 'again.lfm'), 'utf8'), text);
});
