// Windows placed like a desktop's: a window that opens (a tool, the object selecter) is put
// where it leaves the front form uncovered when the page has room, beside the form or below
// it, else cascaded from it; the Window menu cascades or tiles every window and brings back
// into view one that was moved off the page. Every place goes to the desktop as a move, in
// twips, so what the tools read of a window's place stays the host's.
'use strict';

const Arrange = (() => {
  let page = null; // the page's shared state (app.js)
  let seen = null; // the ids of the windows already placed or found open
  const GAP = 8; // pixels between windows placed side by side
  const STEP = 24; // pixels from one cascaded window to the next
  const tw = (p) => Math.round(p * Draw.TWIPS);

  /** A window's rectangle on the page, in pixels: [x, y, w, h], the title bar and frame taken in. */
  function rectOf(win) {
    return [Draw.px(win.place[0]), Draw.px(win.place[1]), Draw.px(win.client[0]) + 4, Draw.px(win.client[1]) + 26];
  }
  const overlaps = (a, b) => a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
  const room = () => [page.desk.clientWidth, page.desk.clientHeight];
  const fits = (r, [w, h]) => r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= w && r[1] + r[3] <= h;
  const shown = (win) => win.visible !== false && win.kind !== 'toplevel' && !Draw.asDialog(win);
  const isForm = (win) => !win.deliverable && (win.kind === 'form' || win.kind === 'report');

  /** Tells the desktop a window's new top left, in pixels; its size stays. */
  function moveTo(win, x, y) {
    const nx = tw(Math.max(0, x)), ny = tw(Math.max(0, y));
    if (nx === win.place[0] && ny === win.place[1]) return;
    page.gesture({ op: 'move', title: Draw.nameOf(win), x: nx, y: ny, w: win.place[2], h: win.place[3] });
    // The next window placed before the desktop answers keeps clear of this one's new place.
    win.place = [nx, ny, win.place[2], win.place[3]];
  }

  /**
   * Where a window that has just opened goes: beside the front form, to its right, below it
   * or to its left, where it covers no other window; else where it covers the form alone
   * not; else cascaded from the form. Null when it may stay where it is.
   */
  function placeFor(win, windows) {
    const form = windows.find((w) => isForm(w) && shown(w));
    const r = rectOf(win);
    const space = room();
    if (!form) return fits(r, space) ? null : [0, 0];
    const f = rectOf(form);
    const others = windows.filter((w) => w !== win && shown(w)).map(rectOf);
    if (!overlaps(r, f) && fits(r, space)) return null;
    const spots = [[f[0] + f[2] + GAP, f[1]], [f[0], f[1] + f[3] + GAP], [f[0] - r[2] - GAP, f[1]]];
    // Beside the windows already standing to the right of the form, in a row.
    for (const o of others) if (o[0] >= f[0] + f[2]) spots.push([o[0] + o[2] + GAP, o[1]], [o[0], o[1] + o[3] + GAP]);
    const at = (s) => [s[0], s[1], r[2], r[3]];
    const free = spots.find((s) => fits(at(s), space) && others.every((o) => !overlaps(at(s), o)));
    const besideForm = free || spots.find((s) => fits(at(s), space) && !overlaps(at(s), f));
    if (besideForm) return besideForm;
    const cascaded = windows.filter((w) => w !== win && shown(w) && !isForm(w)).length + 1;
    return [f[0] + STEP * cascaded, f[1] + STEP * cascaded];
  }

  /** Places the windows that opened since the last snapshot. */
  function render() {
    const windows = page.snap.desk.windows;
    if (seen === null) {
      // What was open before the page came is left where it is.
      seen = new Set(windows.map((w) => w.id));
      return fillMenu(windows);
    }
    for (const win of windows) {
      if (seen.has(win.id)) continue;
      seen.add(win.id);
      if (isForm(win) || win.kind === 'toplevel' || Draw.asDialog(win)) continue;
      const p = placeFor(win, windows);
      if (p) moveTo(win, p[0], p[1]);
    }
    fillMenu(windows);
  }

  /** Every window from the back to the front, each a step down and right of the one behind. */
  function cascade() {
    const windows = page.snap.desk.windows.filter(shown).reverse();
    windows.forEach((w, i) => moveTo(w, STEP * i, STEP * i));
  }

  /** Every window side by side in rows across the page, the front one first. */
  function tile() {
    const [width] = room();
    let x = 0, y = 0, rowHeight = 0;
    for (const w of page.snap.desk.windows.filter(shown)) {
      const r = rectOf(w);
      if (x > 0 && x + r[2] > width) {
        x = 0;
        y += rowHeight + GAP;
        rowHeight = 0;
      }
      moveTo(w, x, y);
      x += r[2] + GAP;
      rowHeight = Math.max(rowHeight, r[3]);
    }
  }

  /** Brings a window to the front and, if any of it is off the page, back into view. */
  function bringIntoView(win) {
    page.gesture({ op: 'front', title: Draw.nameOf(win) });
    const r = rectOf(win);
    const [w, h] = room();
    const x = Math.max(0, Math.min(r[0], w - r[2])), y = Math.max(0, Math.min(r[1], h - r[3]));
    moveTo(win, x, y);
  }

  function fillMenu(windows) {
    const items = [Menus.item('Cascade', cascade, { data: { arrange: 'cascade' } }),
      Menus.item('Tile', tile, { data: { arrange: 'tile' } })];
    for (const win of windows.filter(shown)) {
      const off = !fits(rectOf(win), room());
      items.push(Menus.item(`${win.title}${win.deliverable ? ` (${win.deliverable})` : ''}${off ? ' \u2014 off the page' : ''}`,
        () => bringIntoView(win), { data: { window: Draw.nameOf(win) }, checked: win === windows[0] }));
    }
    Menus.fill('menu-window', items);
  }

  function wire(shared) {
    page = shared;
  }

  return { wire, render, cascade, tile };
})();
