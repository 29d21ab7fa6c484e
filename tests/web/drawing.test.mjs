// What the page draws, checked in its pixels: lines level and upright in the default colour,
// the double, sunken and table frames, a hatching, and a report in design and in print view.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer, stopServer, startBrowser, gesture } from './harness.mjs';

const shape = (cls, name, props) => ({ class: cls, name, properties: props });
/** A form file in design of one page holding these objects, its window 600 by 400 pixels at x. */
const formFile = (kind, title, x, objects, props = {}) => ({
  format: 1,
  kind,
  title,
  mode: 'design',
  position: { x, y: 300, w: 9000, h: 6000 },
  object: {
    class: kind === 'report' ? 'Report' : 'Form',
    name: '#Form1',
    properties: props,
    children: [{ class: 'Page', name: '#Page2', children: objects }],
  },
});
const FORM = formFile('form', 'Shapes', 300, [
  // No Color of their own: the class's default.
  shape('Line', 'level', { Position: '(300,300)', Size: '(4500,0)' }),
  shape('Line', 'upright', { Position: '(300,600)', Size: '(0,1500)' }),
  shape('Box', 'double', { Position: '(1200,600)', Size: '(1500,750)', 'Frame.Style': 'DoubleFrame' }),
  shape('Box', 'sunken', { Position: '(3000,600)', Size: '(1500,750)', 'Frame.Style': 'Inside3DFrame', Color: 'LightGray' }),
  shape('Box', 'hatched', { Position: '(1200,1800)', Size: '(1500,750)', 'Frame.Style': 'NoFrame', 'Pattern.Style': 'CrosshatchPattern' }),
  shape('TableFrame', 'table', { Position: '(3000,1800)', Size: '(3000,1500)' }),
]);
// A report with its grid on, printed on a sheet smaller than its window.
const REPORT = formFile('report', 'Sheet', 9600, [
  shape('Field', 'customer', { Position: '(300,300)', FieldName: 'Customer', TableName: ':WORK:ORDERS.DB' }),
], { ShowGrid: 'True', PageSize: '(6000,4500)' });

let dir;
let server;
let browser;
let page;
before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'deskside-shapes-'));
  writeFileSync(join(dir, 'shapes.form.json'), JSON.stringify(FORM, null, 2));
  writeFileSync(join(dir, 'sheet.report.json'), JSON.stringify(REPORT, null, 2));
  server = await startServer([join(dir, 'shapes.form.json'), join(dir, 'sheet.report.json')]);
  browser = await startBrowser();
  page = browser.context.pages()[0] || (await browser.context.newPage());
  await page.goto(server.url);
  await page.waitForSelector('.win[data-title="Shapes"] .obj[data-name="table"]');
});
after(async () => {
  await browser.close();
  assert.equal(await stopServer(server), 0);
  rmSync(dir, { recursive: true, force: true });
});

/** The page's pixels in a rectangle, as a function (x, y) -> brightness 0..255. */
async function pixels(clip) {
  const png = await page.screenshot({ clip });
  const data = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return Array.from(g.getImageData(0, 0, img.width, img.height).data);
  }, png.toString('base64'));
  return (x, y) => {
    const i = (y * clip.width + x) * 4;
    return (data[i] + data[i + 1] + data[i + 2]) / 3;
  };
}

/** The rectangle the object is drawn in, grown by m pixels each side. */
async function boxOf(name, m = 0) {
  const b = await page.locator(`.win[data-title="Shapes"] .obj[data-name="${name}"]`).boundingBox();
  return { x: Math.round(b.x) - m, y: Math.round(b.y) - m, width: Math.round(b.width) + 2 * m, height: Math.round(b.height) + 2 * m };
}

const dark = (v) => v < 100;
const range = (n) => [...Array(n).keys()];
/** The runs of dark pixels along a row or a column: how many there are. */
const darkRuns = (values) => values.reduce((n, v, i) => n + (dark(v) && !(i > 0 && dark(values[i - 1])) ? 1 : 0), 0);

test('a level and an upright line of the default colour are drawn dark', async () => {
  const level = await boxOf('level', 4);
  const at = await pixels(level);
  const rows = range(level.height).map((y) => range(level.width).filter((x) => dark(at(x, y))).length);
  assert.ok(Math.max(...rows) >= 0.9 * (level.width - 8), `the darkest row has ${Math.max(...rows)} of ${level.width} dark`);

  const upright = await boxOf('upright', 4);
  const at2 = await pixels(upright);
  const cols = range(upright.width).map((x) => range(upright.height).filter((y) => dark(at2(x, y))).length);
  assert.ok(Math.max(...cols) >= 0.9 * (upright.height - 8), `the darkest column has ${Math.max(...cols)} of ${upright.height} dark`);
});

test('frames and a hatching look as their styles say', async () => {
  const cases = [
    ['double', 'two lines on each side', (at, b) => {
      const mid = Math.floor(b.height / 2);
      return darkRuns(range(10).map((x) => at(x, mid))) === 2 && darkRuns(range(10).map((y) => at(Math.floor(b.width / 2), y))) === 2;
    }],
    ['sunken', 'dark above and left, light below and right', (at, b) => {
      const mx = Math.floor(b.width / 2), my = Math.floor(b.height / 2);
      return at(mx, 0) < 160 && at(0, my) < 160 && at(mx, b.height - 1) > 220 && at(b.width - 1, my) > 220;
    }],
    ['hatched', 'lines across the fill, not a plain fill', (at, b) => {
      const inner = range(b.height - 8).flatMap((y) => range(b.width - 8).map((x) => at(x + 4, y + 4)));
      const share = inner.filter(dark).length / inner.length;
      return share > 0.1 && share < 0.6;
    }],
    ['table', 'an outline', (at, b) => {
      const mx = Math.floor(b.width / 2), my = Math.floor(b.height / 2);
      return dark(at(0, my)) && dark(at(mx, 0)) && dark(at(b.width - 1, my)) && dark(at(mx, b.height - 1));
    }],
  ];
  for (const [name, what, looks] of cases) {
    const b = await boxOf(name);
    assert.ok(looks(await pixels(b), b), `${name}: ${what}`);
  }
});

test('a report in print view is a sheet with nothing of its design on it', async () => {
  const win = '.win[data-title="Sheet"]';
  const field = `${win} .obj[data-name="customer"]`;
  await gesture(server, { op: 'select', title: 'Sheet', objs: ['customer'] });
  await page.waitForFunction((sel) => document.querySelectorAll(`${sel} > .handle`).length === 8, field);
  const client = await page.locator(`${win} .client`).boundingBox();
  const at = (x, y, width, height) => ({ x: Math.round(client.x) + x, y: Math.round(client.y) + y, width, height });
  // Grey pixels in a stretch of empty page: the grid's dots, or none.
  const greyIn = async () => {
    const r = at(150, 150, 100, 100);
    const px = await pixels(r);
    return range(r.height).flatMap((y) => range(r.width).map((x) => px(x, y))).filter((v) => v < 220).length;
  };
  const outside = async () => (await pixels(at(480, 50, 1, 1)))(0, 0);
  assert.equal(await page.locator(field).innerText(), 'Customer');
  assert.ok(await greyIn() > 50, 'the grid is drawn in design');
  assert.ok(await outside() > 240, 'the design page covers the window');

  await gesture(server, { op: 'mode', title: 'Sheet', mode: 'print' });
  await page.waitForSelector(`${win}[data-mode="print"]`);
  await page.waitForFunction((sel) => document.querySelector(sel).innerText === '', field);
  assert.equal(await page.locator(`${field} > .handle`).count(), 0, 'no handles');
  assert.equal(await page.locator(`${field}.selected`).count(), 0, 'no selection outline');
  assert.equal(await greyIn(), 0, 'no grid');
  const beyond = await outside();
  assert.ok(beyond > 100 && beyond < 200, `grey beyond the sheet (${beyond})`);
});
