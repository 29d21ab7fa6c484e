// Every text of every tool window (the inspector in all three layouts) and of every dialog
// fits the box it is drawn in: the page draws the host's typefaces in faces of the same widths
// at the host's point sizes, so a label the host shows whole is shown whole here.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openDesktop, waitForState, windowOf, state, gesture } from './harness.mjs';
import { unfitTexts } from './fit.mjs';

const TOOLS = ['INSP1024', 'INSP800', 'INSP640', 'BIND800', 'SHRINKLE', 'LOOKOUT640', 'POSIMARK'];

let d;
before(async () => { d = await openDesktop([]); });
after(async () => { assert.equal(await d.close(), 0); assert.deepEqual(d.errors, []); });

/** Acknowledges the boxes the page shows, one after another, until none is left. */
async function acknowledgeBoxes() {
  const { page, server } = d;
  for (;;) {
    const s = await state(server);
    if (!s.ui.boxes.length) return;
    await page.waitForSelector(`#dialog[data-id="${s.ui.boxes[0].id}"]`);
    await page.click('#dialog .buttons button');
    await waitForState(server, (t) => !t.ui.boxes.some((b) => b.id === s.ui.boxes[0].id));
  }
}

test('every text of every tool window fits its box', async () => {
  const { page, server } = d;
  for (const name of TOOLS) {
    await gesture(server, { op: 'openTool', name });
    await waitForState(server, (s) => windowOf(s, name));
    await acknowledgeBoxes();
  }
  await waitForState(server, (s) => TOOLS.every((name) => windowOf(s, name).visible));
  const bad = [];
  for (const name of TOOLS) {
    // Measured in front, so that nothing of another window lies over it.
    await toFront(name);
    bad.push(...(await unfitTexts(page, name)));
  }
  for (const title of ['Orders', 'Invoice']) {
    await toFront(title);
    bad.push(...(await unfitTexts(page, title)));
  }
  assert.deepEqual(bad, []);
});

const insp = '.win[data-deliverable="INSP1024"]';
const sheetLine = (name) => `${insp} .obj[data-name="propertiesList#LIST"] .line >> text=/^ ${name.replace('.', '\\.')} +R/`;

/** A right-click on a line of the inspector's sheet, once the line is picked. */
async function rightClickLine(page, name) {
  await toFront('INSP1024');
  await page.click(sheetLine(name));
  await page.click(sheetLine(name), { button: 'right' });
}

/** Brings a window to the front, where nothing lies over it. */
async function toFront(title) {
  await gesture(d.server, { op: 'front', title });
  await d.page.waitForSelector(`.win.front[data-title="${title}"], .win.front[data-deliverable="${title}"]`);
}

/** Selects objects of the Orders form, in design, as the developer does. */
async function selectOnOrders(...names) {
  const { page } = d;
  await toFront('Orders');
  await page.click(`.win[data-title="Orders"] .obj[data-name="${names[0]}"]`);
  for (const n of names.slice(1)) await page.click(`.win[data-title="Orders"] .obj[data-name="${n}"]`, { modifiers: ['Shift'] });
  await page.waitForSelector(`${insp} .obj[data-name="currentObject#TEXT"] >> text=/${names[0]} +Field/`);
}

// Each dialog: how the developer brings it up, and how it is put away again.
const DIALOGS = [
  ['a box', async (page) => {
    await toFront('INSP1024');
    await page.click(`${insp} .obj[data-cls="Button"] >> nth=0`);
    await page.waitForSelector('#dialog[data-kind="info"]');
  }, async (page) => page.click('#dialog .buttons button')],
  ['a popup', async (page) => {
    await selectOnOrders('OrderNo');
    await rightClickLine(page, 'Color');
    await page.waitForSelector('#popup:not([hidden]) .popup-entry');
  }, async (page) => page.keyboard.press('Escape')],
  ['a question', async (page) => {
    await selectOnOrders('OrderNo', 'Customer');
    await rightClickLine(page, 'Font.Typeface');
    await page.waitForSelector('#dialog[data-kind="answer"]');
  }, async (page) => page.click('#dialog button:has-text("No")')],
];

test('every text of every dialog fits its box', async () => {
  const { page, server } = d;
  const bad = [];
  for (const [what, open, close] of DIALOGS) {
    await open(page);
    bad.push(...(await unfitTexts(page, 'dialogs')).map((t) => `${what}: ${t}`));
    await close(page);
    await waitForState(server, (s) => !s.ui.dialog && !s.ui.boxes.length);
    await page.waitForSelector('#modal', { state: 'hidden' });
    await page.waitForSelector('#popup', { state: 'hidden' });
  }
  assert.deepEqual(bad, []);
});
