// Starts `deskside serve` on a free port and a headless Chromium (the system's, through
// playwright-core) on a fresh profile, for the browser tests.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync, readdirSync, copyFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname, basename } from 'node:path';
import { fileURLToPath } from 'node:url';
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch (err) {
  throw new Error('playwright-core is not installed: run `npm ci` in tests/web (scripts/setup does)');
}

// import.meta.dirname needs Node 20.11; Debian's Node is older.
const HERE = dirname(fileURLToPath(import.meta.url));

export const DESKSIDE = process.env.DESKSIDE_BIN || join(HERE, '../../build/deskside');
export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

/**
 * Runs `deskside serve --port 0 ARGS...` and resolves once it prints its address. The server
 * keeps its :PROP: tables in the user's data directory: a private one, made here and removed
 * when the server stops, unless the test gives its own (dataHome, for XDG_DATA_HOME). A test
 * that starts a server again where the last one was gives its port.
 */
export function startServer(args = [], { dataHome = null, port = 0 } = {}) {
  const privateHome = dataHome ? null : mkdtempSync(join(tmpdir(), 'deskside-data-'));
  const env = { ...process.env, XDG_DATA_HOME: dataHome || privateHome };
  return new Promise((resolve, reject) => {
    const proc = spawn(DESKSIDE, ['serve', '--port', String(port), ...args], { stdio: ['ignore', 'pipe', 'pipe'], env });
    if (privateHome) proc.on('exit', () => rmSync(privateHome, { recursive: true, force: true }));
    let out = '';
    let err = '';
    const timer = setTimeout(() => {
      proc.kill('SIGTERM');
      reject(new Error(`deskside serve printed no address in time:\n${out}\n${err}`));
    }, 20000);
    proc.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/open (http:\/\/127\.0\.0\.1:(\d+)\/\?token=([0-9a-f]+))/);
      if (m) {
        clearTimeout(timer);
        resolve({ proc, url: m[1], port: Number(m[2]), token: m[3], base: `http://127.0.0.1:${m[2]}`, stderr: () => err });
      }
    });
    proc.stderr.on('data', (d) => { err += d; });
    proc.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`deskside serve ended (${code}):\n${out}\n${err}`));
    });
  });
}

export function stopServer(server) {
  return new Promise((resolve) => {
    if (server.proc.exitCode !== null) return resolve(server.proc.exitCode);
    server.proc.on('exit', (code) => resolve(code));
    server.proc.kill('SIGTERM');
  });
}

/** A headless Chromium on an empty profile, with the flags this workplace asks for. */
export async function startBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'deskside-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args,
    viewport: { width: 1600, height: 1000 },
    // Playwright adds --no-sandbox itself when it runs as root.
    chromiumSandbox: process.getuid && process.getuid() !== 0,
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

export function haveBrowser() {
  return existsSync(DESKSIDE) && existsSync(CHROMIUM);
}

/** The server's current snapshot, read as the page would (with the token). */
export async function state(server) {
  const res = await fetch(`${server.base}/state`, { headers: { 'X-Deskside-Token': server.token } });
  if (!res.ok) throw new Error(`/state answered ${res.status}`);
  return res.json();
}

/** Sends gestures to the desktop as the page does. */
export async function gesture(server, g) {
  const res = await fetch(`${server.base}/gesture`, {
    method: 'POST', headers: { 'X-Deskside-Token': server.token, 'Content-Type': 'application/json' }, body: JSON.stringify(g),
  });
  if (res.status !== 202) throw new Error(`/gesture answered ${res.status}`);
}

/** Polls the snapshot until pred holds; fails with the last snapshot after ms. */
export async function waitForState(server, pred, ms = 10000) {
  const end = Date.now() + ms;
  let s;
  for (;;) {
    s = await state(server);
    if (pred(s)) return s;
    // The status line and the dialogs first: they say most often why, and the windows after
    // them would push them past the cut.
    if (Date.now() > end)
      throw new Error(`the desktop never got there; status ${JSON.stringify(s?.desk?.status)}, ui ${JSON.stringify(s?.ui).slice(0, 600)}; ` +
        `snapshot ${JSON.stringify(s).slice(0, 1500)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

export const windowOf = (s, title) => s.desk.windows.find((w) => w.title === title || w.deliverable === title);
export const objectOf = (win, name) => win && win.objects.find((o) => o.name === name || o.full === name);

export const SAMPLES = join(HERE, '../../samples');

/** A private copy of the sample form files, so that a test may save over them. */
export function copySamples() {
  const dir = mkdtempSync(join(tmpdir(), 'deskside-forms-'));
  for (const f of readdirSync(SAMPLES)) if (f.endsWith('.json')) copyFileSync(join(SAMPLES, f), join(dir, f));
  return dir;
}

/** A private copy of these form files. */
export function copyForms(paths) {
  const dir = mkdtempSync(join(tmpdir(), 'deskside-forms-'));
  for (const p of paths) copyFileSync(p, join(dir, basename(p)));
  return dir;
}

/**
 * A server on a copy of the samples (or of the form files given) with these tools open, a
 * browser, and its page opened on the server's address; serveArgs go to `deskside serve`.
 */
export async function openDesktop(tools = [], formFiles = null, serveArgs = []) {
  const forms = formFiles ? copyForms(formFiles) : copySamples();
  const files = readdirSync(forms).filter((f) => /\.(json|lfm)$/.test(f)).sort().map((f) => join(forms, f));
  const server = await startServer([...serveArgs, ...files]);
  const browser = await startBrowser();
  const page = browser.context.pages()[0] || (await browser.context.newPage());
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url);
  await page.waitForSelector('#connection.live');
  const d = {
    server, browser, page, errors, forms,
    async close() {
      await browser.close();
      const code = await stopServer(server);
      rmSync(forms, { recursive: true, force: true });
      return code;
    },
  };
  // Every tool is built into the program: one that a test names and the Tools menu lacks is a
  // fault, and the test fails on it.
  const offered = (await state(server)).ui.tools;
  const missing = tools.filter((t) => !offered.includes(t));
  if (missing.length) {
    await d.close();
    throw new Error(`deskside offers no tool ${missing.join(', ')}`);
  }
  for (const name of tools) {
    await gesture(server, { op: 'openTool', name });
    await waitForState(server, (s) => s.desk.windows.some((w) => w.deliverable === name));
  }
  return d;
}

/** Acknowledges the boxes the page shows, one after another, until none is left. */
export async function acknowledgeBoxes(d) {
  for (;;) {
    const s = await state(d.server);
    if (!s.ui.boxes.length) return;
    await d.page.waitForSelector(`#dialog[data-id="${s.ui.boxes[0].id}"]`);
    await d.page.click('#dialog .buttons button');
    await waitForState(d.server, (t) => !t.ui.boxes.some((b) => b.id === s.ui.boxes[0].id));
  }
}

/**
 * openDesktop, then the boxes the tools show as they start (the inspector's first start says
 * it writes its constants table) acknowledged in the page, and every tool shown.
 */
export async function openDesktopShown(tools) {
  const d = await openDesktop(tools);
  await acknowledgeBoxes(d);
  await waitForState(d.server, (s) => tools.every((t) => windowOf(s, t) && windowOf(s, t).visible));
  return d;
}

/**
 * A picture for the docs: with DESKSIDE_DOC_PICTURES set to a directory (scripts/doc-pictures
 * sets it to docs/pictures), the element is photographed there as NAME.png at the moment the
 * test has brought it up, so the docs show what the tests see. Otherwise it does nothing.
 */
export async function docPicture(page, name, selector) {
  const dir = process.env.DESKSIDE_DOC_PICTURES;
  if (!dir) return;
  await page.waitForTimeout(300);  // let the newest snapshot be drawn
  await page.locator(selector).first().screenshot({ path: join(dir, `${name}.png`) });
}
