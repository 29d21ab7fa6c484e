// Every text of every tool window (the inspector in all three layouts) and of every dialog
// fits the box it is drawn in: the page draws the host's typefaces in faces of the same widths
// at the host's point sizes, so a label the host shows whole is shown whole here. Every
// control of a tool window takes a press at its middle.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openDesktop, acknowledgeBoxes, waitForState, windowOf, objectOf, state, gesture, docPicture } from './harness.mjs';
import { unfitTexts, coveredControls } from './fit.mjs';

const TOOLS = ['INSP1024', 'INSP800', 'INSP640', 'BIND800', 'SHRINKLE', 'LOOKOUT640', 'POSIMARK'];

let d;
before(async () => { d = await openDesktop([]); });
after(async () => { assert.equal(await d.close(), 0); assert.deepEqual(d.errors, []); });

test('every text of every tool window fits its box', async () => {
  const { page, server } = d;
  for (const name of TOOLS) {
    await gesture(server, { op: 'openTool', name });
    await waitForState(server, (s) => windowOf(s, name));
    await acknowledgeBoxes(d);
  }
  await waitForState(server, (s) => TOOLS.every((name) => windowOf(s, name).visible));
  const bad = [];
  for (const name of TOOLS) {
    // Measured in front, so that nothing of another window lies over it.
    await toFront(name);
    bad.push(...(await unfitTexts(page, name)));
    // A label's box drawn over a control would take the presses meant for it.
    bad.push(...(await coveredControls(page, name)));
    await docPicture(page, `tool-${name}`, tool(name));
  }
  for (const title of ['Orders', 'Invoice']) {
    await toFront(title);
    bad.push(...(await unfitTexts(page, title)));
  }
  assert.deepEqual(bad, []);
});

const tool = (name) => `.win[data-deliverable="${name}"]`;
const sheetLine = (name, insp) =>
  `${tool(insp)} .obj[data-name="propertiesList#LIST"] .line >> text=/^ ${name.replace('.', '\\.')} +R/`;

/** A right-click on a line of an inspector's sheet, once the line is picked. */
async function rightClickLine(page, name, insp = 'INSP1024') {
  await toFront(insp);
  await page.click(sheetLine(name, insp));
  await page.click(sheetLine(name, insp), { button: 'right' });
}

/** Brings a window to the front, where nothing lies over it. */
async function toFront(title) {
  await gesture(d.server, { op: 'front', title });
  await d.page.waitForSelector(`.win.front[data-title="${title}"], .win.front[data-deliverable="${title}"]`);
}

/** Selects these objects of the Orders form, and no other, in design. Orders comes to the
 * front first: the inspector follows the front form, and the test before may have left
 * another one there (which form the inspector last saw would then be a matter of timing). */
async function selectOnOrders(...names) {
  await toFront('Orders');
  const orders = windowOf(await state(d.server), 'Orders');
  await gesture(d.server, { op: 'select', title: 'Orders', objs: names.map((n) => objectOf(orders, n).full) });
  await waitForState(d.server, (s) => windowOf(s, 'Orders').selection.length === names.length);
  await d.page.waitForSelector(`${tool('INSP1024')} .obj[data-name="currentObject#TEXT"] >> text=/${names[0]} +Field/`);
}

async function setMode(mode) {
  await gesture(d.server, { op: 'mode', title: 'Orders', mode });
  await waitForState(d.server, (s) => windowOf(s, 'Orders').mode === mode);
}

const button = (label) => `#dialog .buttons button:has-text("${label}")`;

// Each dialog: how the developer brings it up, and how it is put away again.
const DIALOGS = [
  ['a box', async (page) => {
    await toFront('INSP1024');
    await page.click(`${tool('INSP1024')} .obj[data-cls="Button"] >> nth=0`);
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
  }, async (page) => page.click(button('No'))],
  ['the options form', async (page) => {
    await toFront('INSP1024');
    await page.click(`${tool('INSP1024')} .obj[data-name="currentObject#TEXT"]`, { button: 'right' });
    await page.waitForSelector('#dialog[data-kind="control"]');
  }, async (page) => {
    // Colour lines open the colour mixer from now on.
    await page.check('#dialog .setting[data-key="Colors"] input[value="RGB"]');
    await page.click(button('OK'));
  }],
  ['the colour mixer', async (page) => {
    await selectOnOrders('OrderNo');
    await rightClickLine(page, 'Color');
    await page.waitForSelector('#dialog[data-kind="colors"]');
  }, async (page) => page.click(button('Cancel'))],
  ['the font dialog', async (page) => {
    await selectOnOrders('OrderNo');
    await rightClickLine(page, 'Font.Typeface', 'INSP800');
    await page.waitForSelector('#dialog[data-kind="font"]');
  }, async (page) => page.click(button('Cancel'))],
  ['the pick-one form', async (page) => {
    await setMode('run');
    await toFront('INSP1024');
    await page.click(`${tool('INSP1024')} .obj[data-name="currentObject#TEXT"]`);
    await page.waitForSelector('#dialog[data-kind="pickone"]');
  }, async (page) => {
    await page.click(button('Cancel'));
    await setMode('design');
  }],
];

test('every text of every dialog fits its box', async () => {
  const { page, server } = d;
  const bad = [];
  for (const [what, open, close] of DIALOGS) {
    await open(page);
    bad.push(...(await unfitTexts(page, 'dialogs')).map((t) => `${what}: ${t}`));
    await close(page);
    await waitForState(server, (s) => !s.ui.dialog && !s.ui.boxes.length).catch(async (e) => {
      throw new Error(`${what} stays: ${JSON.stringify((await state(server)).ui).slice(0, 600)}`);
    });
    await page.waitForSelector('#modal', { state: 'hidden' });
    await page.waitForSelector('#popup', { state: 'hidden' });
  }
  assert.deepEqual(bad, []);
});
