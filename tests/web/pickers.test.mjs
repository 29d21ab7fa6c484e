// The pickers the page draws for the outside forms and the font dialog: a colour from the
// mixer's palette and one typed as hex reach the object through Save, Cancel changes nothing;
// the font dialog's choices reach it through OK and its Cancel keeps the font as it was; the
// options form refuses a polling interval the inspector would not take; the pick-one list
// finds a name as it is typed; the object tree selects on the form.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { openDesktopShown, waitForState, windowOf, objectOf, state, gesture, docPicture } from './harness.mjs';

let d;
before(async () => { d = await openDesktopShown(['INSP1024']); });
after(async () => { assert.equal(await d.close(), 0); assert.deepEqual(d.errors, []); });

const tool = (name) => `.win[data-deliverable="${name}"]`;
const sheetLine = (name, insp = 'INSP1024') =>
  `${tool(insp)} .obj[data-name="propertiesList#LIST"] .line >> text=/^ ${name.replace('.', '\\.')} +R/`;
const orderNo = (s) => objectOf(windowOf(s, 'Orders'), 'OrderNo');

async function toFront(title) {
  await gesture(d.server, { op: 'front', title });
  await d.page.waitForSelector(`.win.front[data-title="${title}"], .win.front[data-deliverable="${title}"]`);
}

/** OrderNo alone selected on Orders, in design, and shown by the inspector. */
async function selectOrderNo(insp = 'INSP1024') {
  await gesture(d.server, { op: 'select', title: 'Orders', objs: ['#Page2.header.OrderNo'] });
  await d.page.waitForSelector(`${tool(insp)} .obj[data-name="currentObject#TEXT"] >> text=/OrderNo +Field/`);
}

/** Picks a line of the sheet and right-clicks it, which opens its picker. */
async function rightClickLine(name, insp = 'INSP1024') {
  await toFront(insp);
  await d.page.click(sheetLine(name, insp));
  await d.page.click(sheetLine(name, insp), { button: 'right' });
}

async function closed() {
  await waitForState(d.server, (s) => !s.ui.dialog);
  await d.page.waitForSelector('#modal', { state: 'hidden' });
}

/** The options form, opened from the inspector's header line. */
async function openOptions() {
  await toFront('INSP1024');
  await d.page.click(`${tool('INSP1024')} .obj[data-name="currentObject#TEXT"]`, { button: 'right' });
  await d.page.waitForSelector('#dialog[data-kind="control"]');
  await docPicture(d.page, 'picker-options', '#dialog');
}

test('the options form refuses a polling interval the inspector would not take', async () => {
  const { page } = d;
  await openOptions();
  const polling = '#dialog .setting[data-key="PollingFrequency"] input';
  const ok = '#dialog .buttons button:has-text("OK")';
  for (const refused of ['0', '40000', '1.5', '-3']) {
    await page.fill(polling, refused);
    assert.ok(await page.isDisabled(ok), `${refused} is refused`);
    assert.match(await page.textContent('#dialog .refusal'), /whole number of milliseconds from 1 to 32767/);
  }
  await page.fill(polling, '400');
  assert.ok(!(await page.isDisabled(ok)));
  // Colour lines open the mixer from now on.
  await page.check('#dialog .setting[data-key="Colors"] input[value="RGB"]');
  await page.click(ok);
  await closed();
  await openOptions();
  assert.equal(await page.inputValue(polling), '400');
  assert.ok(await page.isChecked('#dialog .setting[data-key="Colors"] input[value="RGB"]'));
  await page.click('#dialog .buttons button:has-text("Cancel")');
  await closed();
});

test('a colour from the palette and one typed as hex reach the object through Save', async () => {
  const { page, server } = d;
  await selectOrderNo();
  await rightClickLine('Color');
  await page.waitForSelector('#dialog[data-kind="colors"]');
  await docPicture(d.page, 'picker-colour-mixer', '#dialog');
  assert.deepEqual(await page.$$eval('#dialog .colour .caption', (es) => es.map((e) => e.textContent)), ['Object', 'Frame', 'Pattern']);
  await page.click('#dialog .colour[data-slot="1"] .swatch');
  await page.click('#dialog .palette [data-colour="Red"]');
  await page.fill('#dialog .colour[data-slot="2"] .hex', '#00ff00');
  // The preview follows the rows as they change.
  assert.equal(await page.$eval('#dialog .mixer-preview', (e) => e.style.borderColor), 'rgb(0, 255, 0)');
  assert.equal(await page.inputValue('#dialog .colour[data-slot="1"] .hex'), '#ff0000');
  await page.click('#dialog .buttons button:has-text("Save")');
  const s = await waitForState(server, (t) => orderNo(t).fill === '#ff0000' && orderNo(t).stroke === '#00ff00');
  assert.equal(orderNo(s).fill, '#ff0000');
  await closed();
});

test('the colour mixer refuses what is no colour, and its Cancel changes nothing', async () => {
  const { page, server } = d;
  const was = orderNo(await state(server));
  await rightClickLine('Color');
  await page.waitForSelector('#dialog[data-kind="colors"]');
  await page.fill('#dialog .colour[data-slot="1"] .hex', 'not a colour');
  assert.ok(await page.isDisabled('#dialog .buttons button:has-text("Save")'));
  await page.fill('#dialog .colour[data-slot="1"] .hex', '#123456');
  await page.click('#dialog .buttons button:has-text("Cancel")');
  await closed();
  // A later gesture is carried out after the mixer's answer, so its effect is there by then.
  await gesture(server, { op: 'select', title: 'Orders', objs: [] });
  await waitForState(server, (s) => windowOf(s, 'Orders').selection.length === 0);
  const now = orderNo(await state(server));
  assert.deepEqual([now.fill, now.stroke], [was.fill, was.stroke]);
});

test('the font dialog\'s choices reach the object, and its Cancel keeps the font', async () => {
  const { page, server } = d;
  // An inspector that opens with another in front stays hidden until a form is in front.
  await toFront('Orders');
  await gesture(server, { op: 'openTool', name: 'INSP800' });
  await waitForState(server, (s) => windowOf(s, 'INSP800') && windowOf(s, 'INSP800').visible);
  await selectOrderNo('INSP800');
  await rightClickLine('Font.Typeface', 'INSP800');
  await page.waitForSelector('#dialog[data-kind="font"]');
  await docPicture(d.page, 'picker-font', '#dialog');
  const faces = await page.$$eval('#dialog .faces option', (os) => os.map((o) => o.value));
  for (const f of ['Arial', 'Courier New', 'MS Sans Serif', 'Times New Roman']) assert.ok(faces.includes(f), f);
  await page.selectOption('#dialog .faces', 'Times New Roman');
  await page.selectOption('#dialog .sizes', '14');
  await page.check('#dialog input[name="bold"]');
  await page.check('#dialog input[name="italic"]');
  assert.equal(await page.inputValue('#dialog .size'), '14');
  assert.match(await page.$eval('#dialog .font-preview span', (e) => e.style.fontFamily), /Liberation Serif/);
  await page.click('#dialog .buttons button:has-text("OK")');
  let s = await waitForState(server, (t) => orderNo(t).font.family === 'Times New Roman');
  assert.deepEqual([orderNo(s).font.px, orderNo(s).font.bold, orderNo(s).font.italic], [14 * 4 / 3, true, true]);
  await closed();

  await rightClickLine('Font.Typeface', 'INSP800');
  await page.waitForSelector('#dialog[data-kind="font"]');
  assert.ok(await page.isChecked('#dialog input[name="bold"]'), 'the dialog starts from the bold font');
  await page.selectOption('#dialog .faces', 'Courier New');
  await page.uncheck('#dialog input[name="bold"]');
  await page.click('#dialog .buttons button:has-text("Cancel")');
  await closed();
  await gesture(server, { op: 'select', title: 'Orders', objs: [] });
  s = await waitForState(server, (t) => windowOf(t, 'Orders').selection.length === 0);
  assert.deepEqual([orderNo(s).font.family, orderNo(s).font.px, orderNo(s).font.bold, orderNo(s).font.italic],
    ['Times New Roman', 14 * 4 / 3, true, true]);
  await gesture(server, { op: 'close', title: 'INSP800' });
  await waitForState(server, (t) => !windowOf(t, 'INSP800'));
});

test('the pick-one list finds a name as it is typed and picks it', async () => {
  const { page, server } = d;
  await gesture(server, { op: 'mode', title: 'Orders', mode: 'run' });
  await waitForState(server, (s) => windowOf(s, 'Orders').mode === 'run');
  await toFront('INSP1024');
  await page.waitForSelector(`${tool('INSP1024')} .obj[data-name="currentObject#TEXT"] >> text=/ +Form/`);
  await page.click(`${tool('INSP1024')} .obj[data-name="currentObject#TEXT"]`);
  await page.waitForSelector('#dialog[data-kind="pickone"]');
  await docPicture(d.page, 'picker-pick-one', '#dialog');
  // The names are full names; what is typed finds the first whose own name begins with it.
  await page.keyboard.type('ship');
  assert.equal(await page.textContent('#dialog .pick.chosen'), '#Page2.header.shipLabel');
  await page.keyboard.type('v');
  assert.equal(await page.textContent('#dialog .pick.chosen'), '#Page2.header.ShipVia');
  await page.keyboard.press('Enter');
  await waitForState(server, (s) => windowOf(s, 'Orders').selection.includes('#Page2.header.ShipVia'));
  await closed();
  await gesture(server, { op: 'mode', title: 'Orders', mode: 'design' });
  await waitForState(server, (s) => windowOf(s, 'Orders').mode === 'design');
});

test('the object tree shows the form\'s containers and selects on the form', async () => {
  const { page, server } = d;
  await toFront('INSP1024');
  await page.click(`${tool('INSP1024')} .obj[data-cls="Button"]:has([data-picture="tree"])`);
  await page.waitForSelector('.win[data-title="Object Selecter"] .objtree .node[data-full="#Page2.header"]');
  // The page starts open, its containers closed.
  assert.equal(await page.locator('.objtree .node[data-full="#Page2.header.Customer"]').count(), 0);
  await page.click('.objtree .node[data-full="#Page2.header"] .toggle');
  await page.click('.objtree .node[data-full="#Page2.header.Customer"]');
  await waitForState(server, (s) => windowOf(s, 'Orders').selection.join() === '#Page2.header.Customer');
  await page.click('.objtree .node[data-full="#Page2.title"]', { modifiers: ['Shift'] });
  await waitForState(server, (s) => windowOf(s, 'Orders').selection.join() === '#Page2.header.Customer,#Page2.title');
  await page.waitForSelector('.objtree .node.selected[data-full="#Page2.title"]');
  await docPicture(page, 'picker-object-tree', '.win[data-title="Object Selecter"]');
  await page.click('.objtree .node[data-full="#Page2.header"] .toggle');
  await page.waitForSelector('.objtree .node[data-full="#Page2.header.Customer"]', { state: 'detached' });
});
