// The page as a form designer: the palette and drawing by dragging, the rubber band, the
// Design menu (new form or report, save, save as, undo and redo, the object clipboard,
// aligning), the keys of design view (Delete, Ctrl+C/X/V/D, Ctrl+Z, Ctrl+Shift+Z, the arrows
// to nudge), the right-click list of the properties set on an object with "Reset", the
// question before a modified form closes (by its close box, or as the server stops), and
// Ctrl+F to find a property on the inspector.
// Every change is one gesture of the desktop's designer (app/web/DesignGestures.h).
'use strict';

const Designer = (() => {
  let page = null; // the page's shared state (app.js)
  let armed = null; // the class picked on the palette, drawn by the next drag
  let band = null; // the drag in progress: {w, win, client, x0, y0, el}
  const NUDGE = 15; // twips: one pixel
  const NUDGE_LARGE = 120;
  const DRAWN_SIZE = [1440, 360]; // what a click without a drag draws

  const $ = (sel) => document.querySelector(sel);
  const el = (tag, cls, text) => {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  };
  const design = (win) => (win && win.design) || {};

  /** The front-most form or report, the one the Design menu and the keys work on. */
  function frontDocument() {
    return page.snap && page.snap.desk.windows.find((w) => !w.deliverable && (w.kind === 'form' || w.kind === 'report'));
  }

  function gesture(op, win, more = {}) {
    page.gesture({ op, title: Draw.nameOf(win), ...more });
  }

  // ---------------------------------------------------------------- the palette

  function renderPalette() {
    let pal = $('#palette');
    if (!pal) {
      pal = el('div');
      pal.id = 'palette';
      pal.setAttribute('role', 'toolbar');
      document.body.appendChild(pal);
    }
    const doc = frontDocument();
    // The host minimized hides its forms, and the palette with them.
    const classes = (doc && Draw.isDesign(doc) && !page.snap.desk.minimized && design(doc).palette) || [];
    if (!classes.includes(armed)) armed = null;
    const sig = JSON.stringify([classes, armed]);
    pal.hidden = classes.length === 0;
    if (pal.dataset.sig === sig) return;
    pal.dataset.sig = sig;
    pal.replaceChildren(el('span', 'palette-title', 'Draw'));
    for (const cls of classes) {
      const b = el('button', 'palette-item' + (cls === armed ? ' armed' : ''), cls);
      b.dataset.cls = cls;
      b.title = `Drag on the form to draw a ${cls}`;
      b.addEventListener('click', () => {
        armed = armed === cls ? null : cls;
        renderPalette();
      });
      pal.appendChild(b);
    }
  }

  // ---------------------------------------------------------------- drawing and the band

  /** The point of a pointer event in twips of the window's page. */
  function twipsIn(client, e) {
    // A form's client area scrolls: its content starts scrollLeft and scrollTop before its corner.
    const r = client.getBoundingClientRect();
    return [Math.round((e.clientX - r.left + client.scrollLeft) * Draw.TWIPS),
            Math.round((e.clientY - r.top + client.scrollTop) * Draw.TWIPS)];
  }

  /** Whether a press on a client area is on its scroll bars rather than its content. */
  function onScrollBar(t, e) {
    return t.classList.contains('client') && (e.offsetX >= t.clientWidth || e.offsetY >= t.clientHeight);
  }

  function onPointerDown(e) {
    if (e.button !== 0) return;
    const w = e.target.closest('.win');
    const win = w && page.windowOf(w);
    if (!win || !Draw.isDesign(win) || e.target.closest('.titlebar') || e.target.classList.contains('handle')) return;
    // The window's grip sizes it (pointer.js), and its scroll bars scroll it.
    if (e.target.classList.contains('grip') || onScrollBar(e.target, e)) return;
    const o = e.target.closest('.obj');
    const obj = o && page.objectOf(win, o);
    // A press on an object moves it (pointer.js), unless an object is being drawn.
    if (!armed && obj && obj.cls !== 'Page') return;
    e.preventDefault();
    e.stopPropagation();
    if (page.snap.desk.windows[0] !== win) gesture('front', win);
    const client = w.querySelector('.client');
    const [x0, y0] = twipsIn(client, e);
    const b = el('div', armed ? 'band drawing' : 'band');
    client.appendChild(b);
    band = { w, win, client, x0, y0, x1: x0, y1: y0, el: b, shift: e.shiftKey };
    showBand();
  }

  function showBand() {
    const x = Math.min(band.x0, band.x1), y = Math.min(band.y0, band.y1);
    Object.assign(band.el.style, {
      left: `${Draw.px(x)}px`, top: `${Draw.px(y)}px`,
      width: `${Draw.px(Math.abs(band.x1 - band.x0))}px`, height: `${Draw.px(Math.abs(band.y1 - band.y0))}px`,
    });
  }

  function onPointerMove(e) {
    if (!band) return;
    [band.x1, band.y1] = twipsIn(band.client, e);
    showBand();
  }

  function onPointerUp(e) {
    if (!band) return;
    const b = band;
    band = null;
    b.el.remove();
    [b.x1, b.y1] = twipsIn(b.client, e);
    const x = Math.min(b.x0, b.x1), y = Math.min(b.y0, b.y1);
    let wd = Math.abs(b.x1 - b.x0), ht = Math.abs(b.y1 - b.y0);
    const dragged = wd + ht >= 3 * Draw.TWIPS;
    if (armed) {
      if (!dragged) [wd, ht] = armed === 'Line' ? [DRAWN_SIZE[0], 0] : DRAWN_SIZE;
      gesture('draw', b.win, { cls: armed, x, y, w: wd, h: ht });
      armed = null;
      renderPalette();
      return;
    }
    // The band selects what lies wholly inside it; a press without a drag clears the selection.
    const inside = dragged
      ? b.win.objects.filter((o) => o.cls !== 'Page' && o.visible && o.box[0] >= x && o.box[1] >= y &&
          o.box[0] + o.box[2] <= x + wd && o.box[1] + o.box[3] <= y + ht).map((o) => o.full)
      : [];
    const sel = b.shift ? [...new Set(b.win.selection.concat(inside))] : inside;
    b.win.selection = sel;
    page.redraw();
    gesture('select', b.win, { objs: sel });
  }

  // ---------------------------------------------------------------- the keys

  const typing = (e) => e.target.closest && e.target.closest('input, textarea, select, [contenteditable]');

  /**
   * Whether something waits on the developer over the page: a box, a question, a picker or a
   * popup of the desktop's (the desktop waits too, and would carry out a key's gesture once
   * it is answered), or a question of the page's own. No key reaches the form meanwhile.
   */
  const asking = () => !$('#modal').hidden || !$('#popup').hidden || !!document.querySelector('.designer-modal');

  /** Whether the forms are out of sight, the host minimized: no key works on them then. */
  const minimized = () => !!page.snap.desk.minimized;

  function onKeyDown(e) {
    if (e.key === 'Escape' && resetMenuShown) return closeResetMenu();
    if (typing(e) || !page.snap || asking() || minimized()) return;
    const key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
    const ctrl = e.ctrlKey || e.metaKey;
    if (ctrl && key === 'f' && findOnInspector()) return e.preventDefault();
    const doc = frontDocument();
    if (!doc || design(doc).history === undefined) return;
    if (ctrl && (key === 'z' || key === 'y')) {
      e.preventDefault();
      return gesture(key === 'y' || e.shiftKey ? 'redo' : 'undo', doc);
    }
    // A key pressed in a tool window (an arrow in the inspector's sheet, Delete in a list) is
    // that window's, not the selected objects'.
    if (!Draw.isDesign(doc) || (e.target.closest && e.target.closest('.win.tool'))) return;
    const some = doc.selection.length > 0;
    const arrows = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    if (arrows[key] && some) {
      e.preventDefault();
      const step = e.shiftKey ? design(doc).grid || NUDGE_LARGE : NUDGE;
      return gesture('nudge', doc, { dx: arrows[key][0] * step, dy: arrows[key][1] * step });
    }
    const ops = { c: 'copy', x: 'cut', v: 'paste', d: 'duplicate' };
    if (ctrl && ops[key] && (some || key === 'v')) {
      e.preventDefault();
      return gesture(ops[key], doc);
    }
    if ((key === 'Delete' || key === 'Backspace') && some) {
      e.preventDefault();
      gesture('delete', doc);
    }
  }

  // ---------------------------------------------------------------- asking, in the page

  /** A small modal of the page's own: a text, an optional entry, and buttons; resolves with the button's label (and the entry). */
  function ask(text, buttons, entry) {
    return new Promise((resolve) => {
      const modal = el('div', 'designer-modal');
      const box = el('div', 'designer-ask');
      box.setAttribute('role', 'dialog');
      box.append(el('p', '', text));
      let input = null;
      if (entry !== undefined) {
        input = el('input', 'designer-entry');
        input.value = entry;
        box.append(input);
      }
      const row = el('div', 'buttons');
      const done = (label) => {
        modal.remove();
        resolve({ answer: label, text: input ? input.value : '' });
      };
      for (const label of buttons) {
        const b = el('button', '', label);
        b.addEventListener('click', () => done(label));
        row.append(b);
      }
      // The keys are the question's while it waits: Enter in the entry gives the first
      // answer, Escape the last (Cancel), and none goes on to the form behind.
      modal.addEventListener('keydown', (e) => {
        e.stopPropagation();
        if (e.key === 'Escape') done(buttons[buttons.length - 1]);
        else if (e.key === 'Enter' && e.target === input) done(buttons[0]);
      });
      box.append(row);
      modal.append(box);
      document.body.append(modal);
      (input || row.firstChild).focus();
    });
  }

  async function saveAs(win) {
    const name = win.file ? win.file.split('/').pop() : `${win.title.replace(/[^A-Za-z0-9_-]+/g, '_')}.json`;
    const r = await ask(`Save ${win.title} as:`, ['Save', 'Cancel'], name);
    if (r.answer !== 'Save' || !r.text) return false;
    gesture('saveAs', win, { path: r.text });
    return true;
  }

  async function save(win) {
    if (!win.file) return saveAs(win);
    gesture('save', win);
    return true;
  }

  /**
   * Closes a window; a modified form or report asks first. After Save it closes only once it
   * is saved: a save refused (the file written by another program, and not overwritten) keeps
   * it open with its changes.
   */
  async function closeWindow(shown) {
    // The title bar's buttons were made with an earlier snapshot's window.
    const win = page.snap.desk.windows.find((w) => w.id === shown.id) || shown;
    let saved = false;
    if (design(win).modified) {
      const r = await ask(`${win.title} has changes that are not saved.`, ['Save', "Don't save", 'Cancel']);
      if (r.answer === 'Cancel') return;
      if (r.answer === 'Save' && !(await save(win))) return;
      saved = r.answer === 'Save';
    }
    gesture('close', win, saved ? { ifSaved: true } : {});
  }

  // ---------------------------------------------------------------- the server stopping

  let stoppingSeen = null;

  /**
   * The server is stopping with forms not saved: each still modified is asked about as its
   * close box asks, and the server is told once all are answered, so that it stops without
   * waiting out its time. Cancel leaves a form open and unsaved.
   */
  async function serverStopping(stopping) {
    for (const title of stopping.forms) {
      const win = page.snap.desk.windows.find((w) => w.title === title && !w.deliverable);
      if (win && design(win).modified) await closeWindow(win);
    }
    page.gesture({ op: 'stopAnswered', seq: stopping.seq });
  }

  // ---------------------------------------------------------------- right-click: Reset

  function onContextMenu(e) {
    const w = e.target.closest('.win');
    const win = w && page.windowOf(w);
    if (!win || !Draw.isDesign(win)) return;
    const o = e.target.closest('.obj');
    const obj = o && page.objectOf(win, o);
    if (!obj || obj.cls === 'Page') return;
    e.preventDefault();
    e.stopPropagation();
    if (!win.selection.includes(obj.full)) gesture('select', win, { objs: [obj.full] });
    resetMenu(win.id, obj.full, e.clientX, e.clientY, 0);
  }

  /** The list of the properties set on the object, once the snapshot holds its selection. */
  function resetMenu(id, full, x, y, tries) {
    const win = page.snap.desk.windows.find((w) => w.id === id);
    const set = win && design(win).setProps && design(win).setProps[full];
    if (!set) {
      if (tries < 40) setTimeout(() => resetMenu(id, full, x, y, tries + 1), 50);
      return;
    }
    // One list at a time: its Cut, Copy and Delete work on the selection, which is now this
    // object's, so a list left open for another would take them here.
    closeResetMenu();
    const menu = el('div', 'designer-menu');
    menu.setAttribute('role', 'menu');
    Object.assign(menu.style, { left: `${x}px`, top: `${y}px` });
    const item = (label, action) => {
      const b = el('button', 'menu-item', label);
      b.addEventListener('click', () => {
        closeResetMenu();
        action();
      });
      menu.append(b);
    };
    const shown = set.filter((p) => p !== 'Position' && p !== 'Size');
    if (shown.length === 0) menu.append(el('div', 'menu-note', 'Nothing set: every property shows its default'));
    for (const p of shown) item(`Reset ${p}`, () => gesture('reset', win, { obj: full, prop: p }));
    for (const op of ['cut', 'copy', 'duplicate', 'delete']) item(op[0].toUpperCase() + op.slice(1), () => gesture(op, win));
    document.body.append(menu);
    // Kept inside the page when the pointer is near an edge, as a popup is.
    const r = menu.getBoundingClientRect();
    if (r.right > innerWidth) menu.style.left = `${Math.max(0, innerWidth - r.width - 4)}px`;
    if (r.bottom > innerHeight) menu.style.top = `${Math.max(0, innerHeight - r.height - 4)}px`;
    resetMenuShown = menu;
  }

  let resetMenuShown = null; // the right-click list on screen

  function closeResetMenu() {
    if (resetMenuShown) resetMenuShown.remove();
    resetMenuShown = null;
  }

  /** A press anywhere but on the list (a right-click too) puts it away, and so does Escape. */
  function onPressForResetMenu(e) {
    if (resetMenuShown && !resetMenuShown.contains(e.target)) closeResetMenu();
  }

  // ---------------------------------------------------------------- find a property

  /** Ctrl+F with the inspector in front: a search box on its window. False when it is not in front. */
  function findOnInspector() {
    const insp = page.snap.desk.windows[0];
    if (!insp || !/^INSP/.test(insp.deliverable || '')) return false;
    const w = page.desk.querySelector(`.win[data-id="${insp.id}"]`);
    let box = w && w.querySelector('.find-property');
    if (!w) return false;
    if (!box) {
      box = el('input', 'find-property');
      box.placeholder = 'Find a property';
      box.setAttribute('aria-label', 'Find a property');
      box.addEventListener('keydown', (e) => {
        if (e.key === 'Enter') {
          e.preventDefault();
          findNext(box.value);
        } else if (e.key === 'Escape') {
          box.remove();
        }
      });
      w.querySelector('.titlebar').append(box);
    }
    box.focus();
    box.select();
    return true;
  }

  /** Moves the inspector's highlight to the next line whose property name holds the text, as a click on it would. */
  function findNext(text) {
    const insp = page.snap.desk.windows.find((w) => /^INSP/.test(w.deliverable || ''));
    const list = insp && insp.objects.find((o) => o.name === 'propertiesList#LIST');
    if (!list || !text) return;
    const want = text.toLowerCase();
    const names = list.lines.map((l) => (l.trim().split(/\s+/)[0] || '').toLowerCase());
    for (let k = 1; k <= names.length; ++k) {
      const i = (list.highlight + k - 1) % names.length; // from the line after the highlight
      if (names[i].includes(want)) {
        page.gesture({ op: 'click', title: insp.deliverable, obj: list.full, line: i + 1 });
        return;
      }
    }
    page.toast(`No property holds "${text}"`);
  }

  // ---------------------------------------------------------------- the Design menu

  function renderMenu() {
    const doc = frontDocument();
    const items = [
      Menus.item('New form', () => page.gesture({ op: 'newForm', kind: 'form' })),
      Menus.item('New report', () => page.gesture({ op: 'newForm', kind: 'report' })),
    ];
    if (doc) {
      const [undo, redo] = design(doc).history || [0, 0];
      const none = !Draw.isDesign(doc);
      const some = doc.selection.length === 0 || none;
      items.push(
        Menus.item(`Save ${doc.title}`, () => save(doc), { data: { design: 'save' } }),
        Menus.item(`Save ${doc.title} as…`, () => saveAs(doc), { data: { design: 'saveAs' } }),
        Menus.item(`Undo (${undo})  Ctrl+Z`, () => gesture('undo', doc), { disabled: undo === 0, data: { design: 'undo' } }),
        Menus.item(`Redo (${redo})  Ctrl+Shift+Z`, () => gesture('redo', doc), { disabled: redo === 0, data: { design: 'redo' } }),
        Menus.item('Cut  Ctrl+X', () => gesture('cut', doc), { disabled: some }),
        Menus.item('Copy  Ctrl+C', () => gesture('copy', doc), { disabled: some }),
        Menus.item('Paste  Ctrl+V', () => gesture('paste', doc), { disabled: none }),
        Menus.item('Duplicate  Ctrl+D', () => gesture('duplicate', doc), { disabled: some }),
        Menus.item('Delete  Del', () => gesture('delete', doc), { disabled: some, data: { design: 'delete' } }));
      for (const how of ['left', 'right', 'top', 'bottom', 'hcenter', 'vcenter', 'width', 'height'])
        items.push(Menus.item(`Align ${how}`, () => gesture('align', doc, { how }), { disabled: doc.selection.length < 2 || none }));
    }
    Menus.fill('menu-design', items);
  }

  function render() {
    if (!page.snap) return;
    renderPalette();
    renderMenu();
    const stopping = page.snap.ui && page.snap.ui.stopping;
    if (stopping && stopping.seq !== stoppingSeen) {
      stoppingSeen = stopping.seq;
      serverStopping(stopping);
    }
  }

  function wire(shared) {
    page = shared;
    page.closeWindow = closeWindow;
    page.saveWindow = save;
    page.desk.addEventListener('pointerdown', onPointerDown, true);
    page.desk.addEventListener('contextmenu', onContextMenu, true);
    document.addEventListener('pointermove', onPointerMove);
    document.addEventListener('pointerup', onPointerUp);
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('pointerdown', onPressForResetMenu, true);
  }

  return { wire, render };
})();
