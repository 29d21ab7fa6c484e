// The mouse on the desktop's windows. In design a press selects (Shift adds or takes out), a
// drag moves the selection and a handle resizes the object by the side or corner it stands on
// (a move and a resize in one place gesture); a title bar drags its window and the grip in a
// form's corner sizes it (a move gesture with the new size, which the tools read). In
// other windows presses, double-clicks, right-clicks and hovers are the host's own.
'use strict';

const Pointer = (() => {
  let page = null; // the page's shared state (app.js)
  let drag = null; // the drag in progress: {kind: window, size, move or resize, w, win, objs, x0, y0, moved, dir}
  const MIN_SIZE = 15; // twips: an object is never dragged smaller than one pixel
  const MIN_WINDOW = 900; // twips: a window is never sized smaller than 60 pixels a side

  const winOf = (e) => e.closest('.win');
  const objOf = (e) => e.closest('.obj');

  function raise(w) {
    const win = page.windowOf(w);
    if (win && page.snap.desk.windows[0] !== win) page.gesture({ op: 'front', title: Draw.nameOf(win) });
  }

  function startDrag(kind, e, w, win, objs) {
    return { kind, w, win, objs, x0: e.clientX, y0: e.clientY, moved: false };
  }

  /** A press on a title bar starts moving its window; the bar's buttons and entry (the
   * inspector's search box) are their own. */
  function pressTitle(e, w, win) {
    if (e.target.closest('button, input')) return;
    drag = { ...startDrag('window', e, w, win, []), left: w.offsetLeft, top: w.offsetTop };
    w.classList.add('dragging');
    e.preventDefault();
  }

  /** A press on a window's grip starts sizing it by its bottom right corner. */
  function pressGrip(e, w, win) {
    drag = startDrag('size', e, w, win, []);
    w.classList.add('sizing');
    e.preventDefault();
  }

  /** A window's new size, in twips, when its grip has been dragged by dx, dy pixels. */
  function sized(win, dx, dy) {
    const tw = (p) => Math.round(p * Draw.TWIPS);
    return [Math.max(MIN_WINDOW, win.place[2] + tw(dx)), Math.max(MIN_WINDOW, win.place[3] + tw(dy))];
  }

  /** A press on the page itself clears the selection, unless Shift is down. */
  function pressPage(e, win) {
    if (e.shiftKey) return;
    if (win.selection.length) page.gesture({ op: 'select', title: Draw.nameOf(win), objs: [] });
    win.selection = [];
  }

  /** The selection after a press on obj, told to the desktop when the press changes it. */
  function pressedSelection(e, win, obj) {
    const sel = win.selection.slice();
    let next;
    if (e.shiftKey) next = sel.includes(obj.full) ? sel.filter((s) => s !== obj.full) : sel.concat([obj.full]);
    else if (!sel.includes(obj.full)) next = [obj.full];
    else return sel;
    page.gesture({ op: 'select', title: Draw.nameOf(win), objs: next });
    return next;
  }

  /** The selected objects that move themselves: one inside another selected one moves with it. */
  function outermost(win, sel) {
    const chosen = win.objects.filter((x) => sel.includes(x.full));
    const ids = new Set(chosen.map((x) => x.id));
    const inner = (x) => {
      for (let p = x.parent; p; p = (win.objects.find((y) => y.id === p) || {}).parent) if (ids.has(p)) return true;
      return false;
    };
    return chosen.filter((x) => !inner(x));
  }

  /** A press on an object of a window in design. */
  function pressDesign(e, w, win) {
    const o = objOf(e.target);
    const obj = o && page.objectOf(win, o);
    if (!obj) return;
    e.preventDefault();
    if (e.target.classList.contains('handle')) {
      drag = { ...startDrag('resize', e, w, win, [obj]), dir: e.target.dataset.dir };
      return;
    }
    if (obj.cls === 'Page') return pressPage(e, win);
    const sel = pressedSelection(e, win, obj);
    // The page shows the new selection at once; the next snapshot confirms it.
    win.selection = sel;
    page.redraw();
    if (sel.includes(obj.full)) drag = startDrag('move', e, w, win, outermost(win, sel));
  }

  /**
   * A press the page takes for itself (a title bar, a grip, an object in design, the rubber
   * band) keeps the browser from moving the focus. The field typed in last is left all the
   * same, as any press elsewhere leaves it: its value goes to the desktop, and the keys that
   * follow reach the designer instead of going on into the field.
   */
  function leaveFocus(e) {
    const a = document.activeElement;
    if (!a || a === document.body || a.contains(e.target) || !e.target.closest('.win')) return;
    a.blur();
  }

  function onPointerDown(e) {
    if (e.button !== 0) return;
    const w = winOf(e.target);
    if (!w) return;
    page.pointer = { x: e.clientX, y: e.clientY };
    raise(w);
    const win = page.windowOf(w);
    if (!win) return;
    if (e.target.classList.contains('grip')) return pressGrip(e, w, win);
    if (e.target.closest('.titlebar')) return pressTitle(e, w, win);
    if (Draw.isDesign(win)) pressDesign(e, w, win);
  }

  /**
   * Where o goes when its handle dir (n, ne, e, ... nw) is dragged by dx, dy twips: [x, y, w, h],
   * x and y in its container. The side opposite the handle stays where it is.
   */
  function resized(o, dir, dx, dy) {
    let [x, y] = o.rel;
    let [, , w, h] = o.box;
    // A line is level or upright with a side of nothing: its handles all lie on it, and the
    // corner's on top at its end must not give it a height it was never dragged to.
    const least = o.cls === 'Line' ? 0 : MIN_SIZE;
    if (dir.includes('e')) w = Math.max(least, w + dx);
    if (dir.includes('s')) h = Math.max(least, h + dy);
    if (dir.includes('w')) {
      const nw = Math.max(least, w - dx);
      x += w - nw;
      w = nw;
    }
    if (dir.includes('n')) {
      const nh = Math.max(least, h - dy);
      y += h - nh;
      h = nh;
    }
    return [x, y, w, h];
  }

  function onPointerMove(e) {
    if (!drag) return;
    const dx = e.clientX - drag.x0, dy = e.clientY - drag.y0;
    if (!drag.moved && Math.abs(dx) + Math.abs(dy) < 3) return;
    drag.moved = true;
    if (drag.kind === 'size') {
      const [w, h] = sized(drag.win, dx, dy);
      const client = drag.w.querySelector('.client');
      client.style.width = `${Draw.px(w)}px`;
      client.style.height = `${Draw.px(h)}px`;
      return;
    }
    if (drag.kind === 'window') {
      drag.w.style.left = `${drag.left + dx}px`;
      drag.w.style.top = `${drag.top + dy}px`;
      return;
    }
    for (const o of drag.objs) {
      const e2 = drag.w.querySelector(`.obj[data-id="${o.id}"]`);
      if (!e2) continue;
      if (drag.kind === 'move') {
        e2.style.left = `${Draw.px(o.box[0]) + dx}px`;
        e2.style.top = `${Draw.px(o.box[1]) + dy}px`;
      } else {
        const [x, y, w, h] = resized(o, drag.dir, dx * Draw.TWIPS, dy * Draw.TWIPS);
        e2.style.left = `${Draw.px(o.box[0] + x - o.rel[0])}px`;
        e2.style.top = `${Draw.px(o.box[1] + y - o.rel[1])}px`;
        e2.style.width = `${Draw.px(w)}px`;
        e2.style.height = `${Draw.px(h)}px`;
      }
    }
  }

  function onPointerUp(e) {
    if (!drag) return;
    const d = drag;
    drag = null;
    d.w.classList.remove('dragging', 'sizing');
    if (!d.moved) return;
    const tw = (p) => Math.round(p * Draw.TWIPS);
    const dx = tw(e.clientX - d.x0), dy = tw(e.clientY - d.y0);
    const p = d.win.place;
    if (d.kind === 'size') {
      const [w, h] = sized(d.win, e.clientX - d.x0, e.clientY - d.y0);
      page.gesture({ op: 'move', title: Draw.nameOf(d.win), x: p[0], y: p[1], w, h });
      // Drawn at its new size until the desktop's answer comes.
      d.win.place = [p[0], p[1], w, h];
      return;
    }
    if (d.kind === 'window') {
      page.gesture({ op: 'move', title: Draw.nameOf(d.win), x: Math.max(0, p[0] + dx), y: Math.max(0, p[1] + dy), w: p[2], h: p[3] });
      return;
    }
    // With the form's SnapToGrid on, what is dragged lands on its grid.
    const grid = (d.win.design && d.win.design.grid) || 0;
    const snap = (v) => (grid > 0 ? Math.round(v / grid) * grid : v);
    const objs = d.objs.map((o) => {
      if (d.kind === 'move') return { obj: o.full, x: snap(o.rel[0] + dx), y: snap(o.rel[1] + dy) };
      const [x, y, w, h] = resized(o, d.dir, dx, dy).map(snap);
      return { obj: o.full, x, y, w, h };
    });
    page.gesture({ op: 'place', title: Draw.nameOf(d.win), objs });
  }

  /** Where a click lands in a window that is not being designed: the object and list line. */
  function target(e) {
    const w = winOf(e.target);
    const o = objOf(e.target);
    if (!w || !o || e.target.closest('.titlebar')) return null;
    const win = page.windowOf(w);
    const obj = page.objectOf(win, o);
    if (!win || !obj || Draw.isDesign(win)) return null;
    const line = e.target.closest('.line');
    return { win, obj, line: line ? Number(line.dataset.line) : 0 };
  }

  function onClick(e) {
    const t = target(e);
    if (!t || e.detail >= 2) return; // the second press of a double-click goes with dblclick
    // Choices and drop-downs report through their change events.
    if (e.target.closest('select, input[type=radio], input[type=checkbox]')) return;
    page.pointer = { x: e.clientX, y: e.clientY };
    page.gesture({ op: 'click', title: Draw.nameOf(t.win), obj: t.obj.full, line: t.line, ctrl: e.ctrlKey, shift: e.shiftKey });
  }

  function onDoubleClick(e) {
    const t = target(e);
    if (!t) return;
    page.gesture({ op: 'doubleClick', title: Draw.nameOf(t.win), obj: t.obj.full, line: t.line });
  }

  function onContextMenu(e) {
    const w = winOf(e.target);
    if (!w) return;
    e.preventDefault();
    page.pointer = { x: e.clientX, y: e.clientY };
    const win = page.windowOf(w);
    const o = objOf(e.target);
    const obj = o && page.objectOf(win, o);
    if (!win || !obj) return;
    raise(w);
    page.gesture({ op: 'rightClick', title: Draw.nameOf(win), obj: obj.full, ctrl: e.ctrlKey, shift: e.shiftKey });
  }

  // The object under the mouse in each window, as last told to the desktop.
  const hovered = new Map(); // window name (Draw.nameOf) -> object full name, or 'none'

  function onMouseOver(e) {
    const w = winOf(e.target);
    if (!w) return;
    const win = page.windowOf(w);
    if (!win || Draw.isDesign(win)) return;
    const o = objOf(e.target);
    const obj = o && page.objectOf(win, o);
    const name = obj && obj.cls !== 'Page' ? obj.full : 'none';
    if ((hovered.get(Draw.nameOf(win)) || 'none') === name) return;
    hovered.set(Draw.nameOf(win), name);
    page.gesture({ op: 'hover', title: Draw.nameOf(win), obj: name });
  }

  function onMouseLeave() {
    for (const [title, name] of hovered) {
      if (name !== 'none' && page.windowByName(title)) page.gesture({ op: 'hover', title, obj: 'none' });
      hovered.set(title, 'none');
    }
  }

  /** A list line wider than its list shows itself whole as its tooltip. */
  function lineTip(e) {
    const line = e.target.closest('.line');
    const list = line && line.closest('.obj');
    if (!list) return;
    if (line.scrollWidth > list.clientWidth) line.title = line.textContent;
    else line.removeAttribute('title');
  }

  function wire(shared) {
    page = shared;
    page.desk.addEventListener('mouseover', lineTip);
    // Before the designer's own presses (designer.js), which it wires after this.
    page.desk.addEventListener('pointerdown', leaveFocus, true);
    page.desk.addEventListener('pointerdown', onPointerDown);
    document.addEventListener('pointermove', onPointerMove);
    document.addEventListener('pointerup', onPointerUp);
    page.desk.addEventListener('click', onClick);
    page.desk.addEventListener('dblclick', onDoubleClick);
    page.desk.addEventListener('contextmenu', onContextMenu);
    page.desk.addEventListener('mouseover', onMouseOver);
    page.desk.addEventListener('mouseleave', onMouseLeave);
  }

  return { wire };
})();
