// What the page draws, checked in its pixels: lines level and upright in the default colour,
// the double, sunken and table frames, and a hatching.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer, stopServer, startBrowser } from './harness.mjs';

const shape = (cls, name, props) => ({ class: cls, name, properties: props });
const FORM = {
  format: 1,
  kind: 'form',
  title: 'Shapes',
  mode: 'design',
  position: { x: 300, y: 300, w: 9000, h: 6000 },
  object: {
    class: 'Form',
    name: '#Form1',
    children: [{
      class: 'Page',
      name: '#Page2',
      children: [
        // No Color of their own: the class's default.
        shape('Line', 'level', { Position: '(300,300)', Size: '(4500,0)' }),
        shape('Line', 'upright', { Position: '(300,600)', Size: '(0,1500)' }),
        shape('Box', 'double', { Position: '(1200,600)', Size: '(1500,750)', 'Frame.Style': 'DoubleFrame' }),
        shape('Box', 'sunken', { Position: '(3000,600)', Size: '(1500,750)', 'Frame.Style': 'Inside3DFrame', Color: 'LightGray' }),
        shape('Box', 'hatched', { Position: '(1200,1800)', Size: '(1500,750)', 'Frame.Style': 'NoFrame', 'Pattern.Style': 'CrosshatchPattern' }),
        shape('TableFrame', 'table', { Position: '(3000,1800)', Size: '(3000,1500)' }),
      ],
    }],
  },
};

let dir;
let server;
let browser;
let page;
before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'deskside-shapes-'));
  writeFileSync(join(dir, 'shapes.form.json'), JSON.stringify(FORM, null, 2));
  server = await startServer([join(dir, 'shapes.form.json')]);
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
