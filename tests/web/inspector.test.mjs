// The Property Inspector in the page: selecting a field changes its header and sheet, a value
// typed into it is written to the field, and a colour picked from the right-click popup too;
// a press on the form afterwards takes the keys from the field typed in, and a box waiting
// or the inspector's sheet keeps them from the form; Ctrl+F finds a property.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openDesktop, waitForState, windowOf, objectOf, state } from './harness.mjs';

let d;
const insp = '.win[data-deliverable="INSP1024"]';
const sheetLine = (name) => `${insp} .obj[data-name="propertiesList#LIST"] .line >> text=/^ ${name.replace('.', '\\.')} +R/`;

before(async () => {
  d = await openDesktop(['INSP1024']);
});
after(async () => { assert.equal(await d.close(), 0); assert.deepEqual(d.errors, []); });

test('selecting a field shows it in the header and the sheet', async () => {
  const { page } = d;
  // The first start's box says the constants table is being written.
  await page.waitForSelector('#dialog[data-kind="info"]');
  await page.click('#dialog button');
  await page.click('.win[data-title="Orders"] .titlebar .title');
  await page.click('.win[data-title="Orders"] .obj[data-name="OrderNo"]');
  await page.waitForSelector(`${insp} .obj[data-name="currentObject#TEXT"] >> text=/OrderNo +Field/`);
  await page.waitForSelector(sheetLine('FieldName'));
  assert.match(await page.textContent(sheetLine('FieldName')), /Order No/);
});


test('a value typed into the value field is written to the field', async () => {
  const { page, server } = d;
  await page.click(sheetLine('Color'));
  const value = `${insp} .obj[data-name="displayProperty#FIELD"] input`;
  await page.waitForFunction((sel) => document.querySelector(sel)?.value === 'White', value, { timeout: 5000 });
  await page.fill(value, 'Red');
  await page.press(value, 'Enter');
  await waitForState(server, (s) => objectOf(windowOf(s, 'Orders'), 'OrderNo').fill === '#ff0000');
  await page.waitForSelector(`${sheetLine('Color')} >> text=/Red/`);
});

test('a colour picked from the right-click popup is written to the field', async () => {
  const { page, server } = d;
  await page.click(sheetLine('Color'));
  await page.click(sheetLine('Color'), { button: 'right' });
  await page.waitForSelector('#popup:not([hidden]) .popup-entry', { timeout: 5000 });
  const entries = await page.$$eval('#popup .popup-entry', (es) => es.map((e) => e.textContent));
  assert.ok(entries.includes('Blue'), entries.join(', '));
  await page.click('#popup .popup-entry >> text="Blue"');
  await page.waitForSelector('#popup', { state: 'hidden' });
  await waitForState(server, (s) => objectOf(windowOf(s, 'Orders'), 'OrderNo').fill === '#0000ff');
});

test('typing right after picking a line reaches the value field', async () => {
  const { page, server } = d;
  await page.click(sheetLine('Color'));
  const value = `${insp} .obj[data-name="displayProperty#FIELD"] input`;
  await page.waitForFunction((sel) => document.querySelector(sel)?.value === 'Blue', value, { timeout: 5000 });
  // One click into the field, then the keys as a person types them.
  await page.click(value);
  await page.keyboard.press('Control+A');
  await page.keyboard.type('Red');
  await page.keyboard.press('Enter');
  await waitForState(server, (s) => objectOf(windowOf(s, 'Orders'), 'OrderNo').fill === '#ff0000');
});

/** Picks the sheet's Color line, types a colour into the value field and leaves it by this key. */
async function typeColour(page, colour, key) {
  await page.click(sheetLine('Color'));
  await page.click(`${insp} .obj[data-name="displayProperty#FIELD"] input`);
  await page.keyboard.press('Control+A');
  await page.keyboard.type(colour);
  await page.keyboard.press(key);
}

test('after typing into the inspector, a click on the form takes the keys that follow', async () => {
  const { page, server } = d;
  await typeColour(page, 'Green', 'Enter');
  await waitForState(server, (s) => objectOf(windowOf(s, 'Orders'), 'OrderNo').fill === '#00ff00');
  // A press on the form's title bar, then on an object: Delete and Ctrl+Z are the designer's.
  await page.click('.win[data-title="Orders"] .titlebar .title');
  await page.click('.win[data-title="Orders"] .obj[data-name="Customer"]');
  await waitForState(server, (s) => windowOf(s, 'Orders').selection.join() === '#Page2.header.Customer');
  await page.keyboard.press('Backspace');
  await waitForState(server, (s) => !objectOf(windowOf(s, 'Orders'), 'Customer'));
  await page.keyboard.press('Control+z');
  await waitForState(server, (s) => objectOf(windowOf(s, 'Orders'), 'Customer'));
  assert.equal(objectOf(windowOf(await state(server), 'Orders'), 'OrderNo').fill, '#00ff00');
});

test('while a box waits, the keys do not reach the form behind it', async () => {
  const { page, server } = d;
  await page.click('.win[data-title="Orders"] .obj[data-name="title"]');
  await waitForState(server, (s) => windowOf(s, 'Orders').selection.join() === '#Page2.title');
  const steps = windowOf(await state(server), 'Orders').design.history[0];
  await page.click(`${insp} .obj[data-cls="Button"] >> nth=0`);
  await page.waitForSelector('#dialog[data-kind="info"]');
  await page.keyboard.press('Delete');
  await page.keyboard.press('ArrowRight');
  await page.click('#dialog .buttons button');
  await waitForState(server, (s) => !s.ui.boxes.length);
  // The desktop runs what was queued behind the box once it is answered: wait for a gesture sent after.
  await page.click('.win[data-title="Orders"] .titlebar .title');
  const s = await waitForState(server, (t) => t.desk.windows[0].title === 'Orders');
  assert.ok(objectOf(windowOf(s, 'Orders'), 'title'), 'Delete pressed on the box took the title away');
  assert.equal(windowOf(s, 'Orders').design.history[0], steps);
});

test("the keys in the inspector's sheet are the sheet's, not the selected object's", async () => {
  const { page, server } = d;
  await page.click('.win[data-title="Orders"] .obj[data-name="Customer"]');
  await page.waitForSelector(`${insp} .obj[data-name="currentObject#TEXT"] >> text=/Customer +Field/`);
  const was = objectOf(windowOf(await state(server), 'Orders'), 'Customer').box;
  await page.click(sheetLine('Class'));
  const line = (s) => objectOf(windowOf(s, 'INSP1024'), 'propertiesList#LIST').highlight;
  const at = line(await waitForState(server, (s) => / Class /.test(objectOf(windowOf(s, 'INSP1024'), 'propertiesList#LIST').lines[line(s) - 1])));
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Delete');
  await waitForState(server, (s) => line(s) === at + 1);
  // A gesture sent after the keys: once it has run, so have they.
  await page.click('.win[data-title="Orders"] .titlebar .title');
  const s = await waitForState(server, (t) => t.desk.windows[0].title === 'Orders');
  const customer = objectOf(windowOf(s, 'Orders'), 'Customer');
  assert.ok(customer, 'Delete in the sheet deleted the field');
  assert.deepEqual(customer.box, was, 'an arrow in the sheet moved the field');
});

test('a value left with Tab is written as one left with Enter', async () => {
  const { page, server } = d;
  await page.click('.win[data-title="Orders"] .obj[data-name="OrderNo"]');
  await page.waitForSelector(`${insp} .obj[data-name="currentObject#TEXT"] >> text=/OrderNo +Field/`);
  await typeColour(page, 'Yellow', 'Tab');
  await waitForState(server, (s) => objectOf(windowOf(s, 'Orders'), 'OrderNo').fill === '#ffff00');
});

test('Ctrl+F finds a property on the sheet, and its box takes a click to type on', async () => {
  const { page, server } = d;
  const highlighted = (s) => {
    const l = objectOf(windowOf(s, 'INSP1024'), 'propertiesList#LIST');
    return l.lines[l.highlight - 1] || '';
  };
  await page.click(`${insp} .titlebar .title`);
  await page.keyboard.press('Control+f');
  await page.keyboard.type('typ');
  await page.click('.win[data-title="Orders"] .titlebar .title');
  // Back into the box, as the developer goes on with the name.
  await page.click(`${insp} .find-property`);
  await page.keyboard.type('eface');
  assert.equal(await page.inputValue(`${insp} .find-property`), 'typeface');
  await page.keyboard.press('Enter');
  await waitForState(server, (s) => /^ Font\.Typeface /.test(highlighted(s)));
  await page.keyboard.press('Escape');
  await page.waitForSelector(`${insp} .find-property`, { state: 'detached' });
});
