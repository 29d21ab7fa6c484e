// The page of a form of 10,000 objects (bench/big_form.py) keeps up: a click shows its
// selection and reaches the inspector at once, and the idle server uses next to no processor
// time. The bounds are three times what the requirements allow (a click's selection within
// 200 ms, the inspector within its 500 ms polling interval plus 200 ms, the idle server under
// 5% of a core is taken as it is): they catch a page that falls behind the desktop, not the
// speed of a shared machine, which bench_web_serve measures.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { openDesktop, acknowledgeBoxes, waitForState, windowOf } from './harness.mjs';

const HERE = dirname(fileURLToPath(import.meta.url));
const SELECTION_MS = 3 * 200;
const INSPECTOR_MS = 3 * (500 + 200);

let d;
let dir;
before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'deskside-big-'));
  const file = join(dir, 'big.form.json');
  execFileSync('python3', [join(HERE, '../../bench/big_form.py'), '10000', file]);
  d = await openDesktop(['INSP1024'], [file]);
  await acknowledgeBoxes(d);
  await d.page.waitForSelector('.win[data-title="Big"] .obj[data-cls="Field"]');
});
after(async () => {
  assert.equal(await d.close(), 0);
  rmSync(dir, { recursive: true, force: true });
  assert.deepEqual(d.errors, []);
});

/** The processor time the server's process has used so far, in seconds. */
function cpuSeconds(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100; // utime and stime, in ticks of 1/100 s
}

test('a click on a big form shows its selection and reaches the inspector at once', async (t) => {
  const { page, server } = d;
  const form = '.win[data-title="Big"]';
  await page.click(`${form} .titlebar .title`);
  const s = await waitForState(server, (t) => t.desk.windows[0].title === 'Big');
  // The page keeps elements for what is in and around the view, not for every object.
  const drawn = await page.$$eval(`${form} .obj`, (es) => es.length);
  assert.ok(drawn < windowOf(s, 'Big').objects.length, `all ${drawn} objects drawn`);
  // Fields in view that no other object covers, far apart in the form.
  const open = await page.$$eval(`${form} .obj[data-cls="Field"]`, (es) => es.filter((e) => {
    const r = e.getBoundingClientRect();
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return hit && hit.closest('.obj') === e;
  }).map((e) => ({ full: e.dataset.full, name: e.dataset.name })));
  assert.ok(open.length >= 2, `${open.length} fields to click`);
  for (const o of [open[0], open[open.length - 1]]) {
    const target = `${form} .obj[data-full="${o.full}"]`;
    // Timed in the page, from the press to the outline and to the inspector's header.
    const shownIn = page.evaluate(({ target, name }) => new Promise((resolve) => {
      let pressed = 0;
      let outlined = 0;
      document.addEventListener('pointerdown', () => { pressed = performance.now(); }, { capture: true, once: true });
      const check = () => {
        const e = document.querySelector(target);
        if (!outlined && pressed && e && e.classList.contains('selected')) outlined = performance.now();
        const head = document.querySelector('.win[data-deliverable="INSP1024"] .obj[data-name="currentObject#TEXT"]');
        if (outlined && head && new RegExp(`${name.replace('#', '\\#')} +Field`).test(head.textContent)) {
          observer.disconnect();
          resolve([outlined - pressed, performance.now() - pressed]);
        }
      };
      const observer = new MutationObserver(check);
      setTimeout(() => { observer.disconnect(); resolve([Infinity, Infinity]); }, 10000);
      observer.observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
    }), { target, name: o.name });
    await page.click(target);
    const [shown, inspected] = (await shownIn).map(Math.round);
    t.diagnostic(`selection shown in ${shown} ms, inspector in ${inspected} ms`);
    assert.ok(shown < SELECTION_MS, `the selection took ${shown} ms`);
    assert.ok(inspected < INSPECTOR_MS, `the inspector took ${inspected} ms`);
  }
});

test('a big form scrolled shows the objects that come into view', async () => {
  const { page } = d;
  const client = '.win[data-title="Big"] .client';
  const before = await page.$$eval(`${client} .obj`, (es) => es.map((e) => e.dataset.id));
  await page.$eval(client, (c) => { c.scrollTop = c.scrollHeight / 2; });
  // What lies in the middle of the form is drawn there once the page has scrolled.
  await page.waitForFunction((sel) => {
    const c = document.querySelector(sel);
    const r = c.getBoundingClientRect();
    const hit = document.elementFromPoint(r.left + 40, r.top + 40);
    return hit && hit.closest('.obj') && hit.closest('.obj').dataset.cls !== 'Page';
  }, client, { timeout: 10000 });
  const after = await page.$$eval(`${client} .obj`, (es) => es.map((e) => e.dataset.id));
  assert.notDeepEqual(after, before);
});

test('the idle server uses next to no processor time', async (t) => {
  const { server } = d;
  await new Promise((r) => setTimeout(r, 1000));
  const start = cpuSeconds(server.proc.pid);
  const seconds = 4;
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const share = (cpuSeconds(server.proc.pid) - start) / seconds;
  t.diagnostic(`the idle server used ${(share * 100).toFixed(2)}% of a core`);
  assert.ok(share < 0.05, `the idle server used ${(share * 100).toFixed(1)}% of a core`);
});
