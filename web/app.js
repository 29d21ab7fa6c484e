// The web desktop's page: follows the desktop through its snapshot stream, turns mouse and
// keyboard gestures into the desktop's developer gestures, and shows what waits on the
// developer (boxes, questions, popups, outside forms, the font dialog) as modal dialogs.
'use strict';

(() => {
  const token = new URLSearchParams(location.search).get('token') || '';
  const $ = (sel) => document.querySelector(sel);
  const deskEl = $('#desk');
  let snap = null; // {desk, ui}
  let clipboardSeen = null; // the clipboard write last handed to the browser
  let noticeSeen = null;
  let pointer = { x: 40, y: 40 }; // where the last gesture happened, for popups
  const hovered = new Map(); // window title -> object full name under the mouse

  // ------------------------------------------------------------------ talking to the server

  function post(path, body) {
    return fetch(path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Deskside-Token': token },
      body: JSON.stringify(body),
    });
  }

  // Gestures go out in order: one request at a time, each carrying all that queued meanwhile.
  const outbox = [];
  let sending = false;
  async function flush() {
    if (sending || outbox.length === 0) return;
    sending = true;
    const batch = outbox.splice(0, outbox.length);
    try {
      const res = await post('/gesture', batch);
      if (!res.ok) toast(`The desktop refused the gesture (${res.status})`);
    } catch (err) {
      toast('The desktop cannot be reached');
    }
    sending = false;
    flush();
  }
  function gesture(g) {
    outbox.push(g);
    flush();
  }

  async function answer(id, words, dismiss) {
    const res = await post('/answer', dismiss ? { id, dismiss: true } : { id, words });
    if (!res.ok) {
      const body = await res.json().catch(() => ({}));
      toast(body.error || `The answer was refused (${res.status})`);
      return false;
    }
    return true;
  }

  function connect() {
    const es = new EventSource('/events' + (token ? `?token=${encodeURIComponent(token)}` : ''));
    es.onopen = () => setConnection('live');
    es.onerror = () => setConnection('reconnecting…');
    es.onmessage = (e) => {
      snap = JSON.parse(e.data);
      render();
    };
  }

  function setConnection(text) {
    const c = $('#connection');
    c.textContent = text;
    c.classList.toggle('live', text === 'live');
  }

  // ------------------------------------------------------------------ what is shown

  function windowByTitle(title) {
    return snap && snap.desk.windows.find((w) => w.title === title);
  }

  function frontDocument() {
    return snap && snap.desk.windows.find((w) => w.kind === 'form' || w.kind === 'report');
  }

  function render() {
    if (!snap || !snap.desk) return;
    const d = snap.desk;
    Draw.render(d, deskEl, { gesture, wireInput, titleButtons });
    $('#statusline').textContent = d.status || '\u00a0';
    $('#minimized').hidden = !d.minimized;
    renderMenus();
    renderDialog();
    const ui = snap.ui || {};
    if (ui.clipboard) {
      if (clipboardSeen === null) clipboardSeen = ui.clipboard.seq;
      else if (ui.clipboard.seq !== clipboardSeen) {
        clipboardSeen = ui.clipboard.seq;
        copyToBrowser(ui.clipboard.text);
      }
    }
    if (ui.notice) {
      if (noticeSeen === null) noticeSeen = ui.notice.seq;
      else if (ui.notice.seq !== noticeSeen) {
        noticeSeen = ui.notice.seq;
        toast(ui.notice.text);
      }
    }
  }

  async function copyToBrowser(text) {
    try {
      await navigator.clipboard.writeText(text);
      toast('Copied to the clipboard');
    } catch (err) {
      // Without the browser's permission the text is shown to copy by hand.
      toast(`Copy this: ${text}`, 10000);
    }
  }

  let toastTimer = null;
  function toast(text, ms = 4000) {
    const t = $('#toast');
    t.textContent = text;
    t.hidden = false;
    clearTimeout(toastTimer);
    toastTimer = setTimeout(() => { t.hidden = true; }, ms);
  }

  // ------------------------------------------------------------------ menus

  function menuItem(label, action, opts = {}) {
    const b = document.createElement('button');
    b.className = 'menu-item' + (opts.checked ? ' checked' : '');
    b.textContent = label;
    if (opts.title) b.title = opts.title;
    if (opts.disabled) b.disabled = true;
    if (opts.data) Object.assign(b.dataset, opts.data);
    b.addEventListener('click', () => {
      closeMenus();
      action();
    });
    return b;
  }

  function fillMenu(id, items) {
    const box = document.querySelector(`#${id} .menu-items`);
    box.replaceChildren(...items);
  }

  function renderMenus() {
    const ui = snap.ui || {};
    const forms = (ui.forms || []).map((path) => {
      const name = path.split('/').pop();
      const open = snap.desk.windows.some((w) => w.file === path);
      return menuItem(name, () => gesture({ op: 'openForm', path }), { title: path, data: { path }, checked: open });
    });
    fillMenu('menu-forms', forms.length ? forms : [menuItem('(no form files)', () => {}, { disabled: true })]);

    const tools = (ui.tools || []).map((name) => {
      const win = snap.desk.windows.find((w) => w.deliverable === name);
      return menuItem(win ? `Close ${name}` : `Open ${name}`, () => {
        gesture(win ? { op: 'close', title: win.title } : { op: 'openTool', name });
      }, { checked: !!win, data: { tool: name } });
    });
    fillMenu('menu-tools', tools.length ? tools : [menuItem('(no tools built)', () => {}, { disabled: true })]);

    const doc = frontDocument();
    const view = [];
    if (doc) {
      const modes = doc.kind === 'report' ? ['design', 'print', 'data'] : ['design', 'run'];
      for (const m of modes)
        view.push(menuItem(`${doc.title}: ${m[0].toUpperCase()}${m.slice(1)}`, () => gesture({ op: 'mode', title: doc.title, mode: m }),
          { checked: doc.mode === m, data: { mode: m } }));
      view.push(menuItem(`Save ${doc.title}`, () => gesture({ op: 'save', title: doc.title }), { data: { save: doc.title } }));
      view.push(menuItem(`Close ${doc.title}`, () => gesture({ op: 'close', title: doc.title })));
    } else {
      view.push(menuItem('(no form in front)', () => {}, { disabled: true }));
    }
    const insp = snap.desk.windows.find((w) => /^INSP/.test(w.deliverable));
    if (insp) view.push(menuItem('Highlights (inspector menu 400)', () => gesture({ op: 'menu', title: insp.deliverable, n: 400 })));
    fillMenu('menu-view', view);

    fillMenu('menu-host', [
      snap.desk.minimized
        ? menuItem('Restore', () => gesture({ op: 'minimize', on: false }))
        : menuItem('Minimize', () => gesture({ op: 'minimize', on: true })),
    ]);
  }

  function closeMenus() {
    for (const m of document.querySelectorAll('.menu.open')) m.classList.remove('open');
  }

  for (const m of document.querySelectorAll('.menu')) {
    m.querySelector('.menu-title').addEventListener('click', (e) => {
      const open = m.classList.contains('open');
      closeMenus();
      if (!open) m.classList.add('open');
      e.stopPropagation();
    });
  }
  document.addEventListener('click', (e) => {
    if (!e.target.closest('.menu')) closeMenus();
  });
  $('#restore').addEventListener('click', () => gesture({ op: 'minimize', on: false }));

  function titleButtons(win, box) {
    const sig = JSON.stringify([win.kind, win.mode, win.deliverable]);
    if (box.dataset.sig === sig) return;
    box.dataset.sig = sig;
    box.replaceChildren();
    const add = (label, tip, g) => {
      const b = document.createElement('button');
      b.textContent = label;
      b.title = tip;
      b.addEventListener('click', (e) => {
        e.stopPropagation();
        gesture(g());
      });
      box.appendChild(b);
    };
    if (win.kind === 'form') {
      add(win.mode === 'design' ? 'Run' : 'Design', 'Switch the view', () => ({
        op: 'mode', title: win.title, mode: win.mode === 'design' ? 'run' : 'design' }));
    }
    add('\u00d7', 'Close', () => ({ op: 'close', title: win.title }));
  }

  // ------------------------------------------------------------------ gestures on windows

  const winOf = (e) => e.closest('.win');
  const objOf = (e) => e.closest('.obj');
  const snapWindow = (w) => snap && snap.desk.windows.find((x) => String(x.id) === w.dataset.id);
  const snapObject = (win, o) => win && win.objects.find((x) => String(x.id) === o.dataset.id);

  /** The next object of the window that takes the focus, after `full` (Enter moves on). */
  function nextFocusable(win, full) {
    // A list inside a field takes the focus as its field does.
    const byId = new Map(win.objects.map((o) => [o.id, o]));
    const inField = (o) => o.cls === 'List' && byId.get(o.parent) && byId.get(o.parent).cls === 'Field';
    const f = win.objects.filter((o) => o.visible && (o.cls === 'Field' || (o.cls === 'List' && !inField(o))));
    if (f.length === 0) return null;
    const i = f.findIndex((o) => o.full === full);
    return f[(i + 1) % f.length].full;
  }

  function wireInput(win, o, input) {
    const commit = (moveOn) => {
      if (input.value === input.dataset.sent && !moveOn) return;
      const w = windowByTitle(win.title) || win;
      input.dataset.sent = input.value;
      if (o.kind === 'number') gesture({ op: 'choose', title: w.title, obj: o.full, value: input.value });
      else gesture({ op: 'type', title: w.title, obj: o.full, text: input.value });
      if (moveOn) {
        const next = nextFocusable(w, o.full);
        if (next && next !== o.full) gesture({ op: 'focus', title: w.title, obj: next });
      }
    };
    input.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') {
        e.preventDefault();
        commit(true);
      } else if (e.key === 'Escape') {
        input.value = input.dataset.sent;
      }
    });
    input.addEventListener('blur', () => commit(false));
  }

  function raise(w) {
    const win = snapWindow(w);
    if (win && snap.desk.windows[0] !== win) gesture({ op: 'front', title: win.title });
  }

  // Design: a press selects (Shift adds or takes out), a drag moves the selection, the corner
  // handle resizes. Other windows: presses are the host's clicks.
  let drag = null;

  deskEl.addEventListener('pointerdown', (e) => {
    if (e.button !== 0) return;
    const w = winOf(e.target);
    if (!w) return;
    pointer = { x: e.clientX, y: e.clientY };
    raise(w);
    const win = snapWindow(w);
    if (!win) return;
    if (e.target.closest('.titlebar')) {
      if (e.target.closest('button')) return;
      drag = { kind: 'window', w, win, x0: e.clientX, y0: e.clientY, left: w.offsetLeft, top: w.offsetTop, moved: false };
      w.classList.add('dragging');
      e.preventDefault();
      return;
    }
    if (!Draw.isDesign(win)) return;
    const o = objOf(e.target);
    if (!o) return;
    const obj = snapObject(win, o);
    if (!obj) return;
    e.preventDefault();
    let sel = win.selection.slice();
    if (e.target.classList.contains('handle')) {
      drag = { kind: 'resize', w, win, objs: [obj], x0: e.clientX, y0: e.clientY, moved: false };
      return;
    }
    if (obj.cls === 'Page') {
      if (!e.shiftKey && sel.length) gesture({ op: 'select', title: win.title, objs: [] });
      win.selection = e.shiftKey ? sel : [];
      return;
    }
    if (e.shiftKey) {
      sel = sel.includes(obj.full) ? sel.filter((s) => s !== obj.full) : sel.concat([obj.full]);
      gesture({ op: 'select', title: win.title, objs: sel });
    } else if (!sel.includes(obj.full)) {
      sel = [obj.full];
      gesture({ op: 'select', title: win.title, objs: sel });
    }
    // The page shows the new selection at once; the next snapshot confirms it.
    win.selection = sel;
    Draw.render(snap.desk, deskEl, { gesture, wireInput, titleButtons });
    if (!sel.includes(obj.full)) return;
    // A selected object inside another selected one moves with it, not on its own.
    const chosen = win.objects.filter((x) => sel.includes(x.full));
    const ids = new Set(chosen.map((x) => x.id));
    const inner = (x) => {
      for (let p = x.parent; p; p = (win.objects.find((y) => y.id === p) || {}).parent) if (ids.has(p)) return true;
      return false;
    };
    drag = { kind: 'move', w, win, objs: chosen.filter((x) => !inner(x)), x0: e.clientX, y0: e.clientY, moved: false };
  });

  document.addEventListener('pointermove', (e) => {
    if (!drag) return;
    const dx = e.clientX - drag.x0, dy = e.clientY - drag.y0;
    if (!drag.moved && Math.abs(dx) + Math.abs(dy) < 3) return;
    drag.moved = true;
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
        e2.style.width = `${Math.max(1, Draw.px(o.box[2]) + dx)}px`;
        e2.style.height = `${Math.max(1, Draw.px(o.box[3]) + dy)}px`;
      }
    }
  });

  document.addEventListener('pointerup', (e) => {
    if (!drag) return;
    const d = drag;
    drag = null;
    d.w.classList.remove('dragging');
    if (!d.moved) return;
    const tw = (p) => Math.round(p * Draw.TWIPS);
    const dx = tw(e.clientX - d.x0), dy = tw(e.clientY - d.y0);
    if (d.kind === 'window') {
      const p = d.win.place;
      gesture({ op: 'move', title: d.win.title, x: Math.max(0, p[0] + dx), y: Math.max(0, p[1] + dy), w: p[2], h: p[3] });
      return;
    }
    const objs = d.objs.map((o) => (d.kind === 'move'
      ? { obj: o.full, x: o.rel[0] + dx, y: o.rel[1] + dy }
      : { obj: o.full, x: o.rel[0], y: o.rel[1], w: Math.max(15, o.box[2] + dx), h: Math.max(15, o.box[3] + dy) }));
    gesture({ op: 'place', title: d.win.title, objs });
  });

  /** Where a click lands in a window that is not being designed: the object and list line. */
  function target(e) {
    const w = winOf(e.target);
    const o = objOf(e.target);
    if (!w || !o || e.target.closest('.titlebar')) return null;
    const win = snapWindow(w);
    const obj = snapObject(win, o);
    if (!win || !obj || Draw.isDesign(win)) return null;
    const line = e.target.closest('.line');
    return { win, obj, line: line ? Number(line.dataset.line) : 0 };
  }

  deskEl.addEventListener('click', (e) => {
    const t = target(e);
    if (!t || e.detail >= 2) return; // the second press of a double-click goes with dblclick
    // Choices and drop-downs report through their change events.
    if (e.target.closest('select, input[type=radio], input[type=checkbox]')) return;
    pointer = { x: e.clientX, y: e.clientY };
    gesture({ op: 'click', title: t.win.title, obj: t.obj.full, line: t.line, ctrl: e.ctrlKey, shift: e.shiftKey });
  });

  deskEl.addEventListener('dblclick', (e) => {
    const t = target(e);
    if (!t) return;
    gesture({ op: 'doubleClick', title: t.win.title, obj: t.obj.full, line: t.line });
  });

  deskEl.addEventListener('contextmenu', (e) => {
    const w = winOf(e.target);
    if (!w) return;
    e.preventDefault();
    pointer = { x: e.clientX, y: e.clientY };
    const win = snapWindow(w);
    const o = objOf(e.target);
    const obj = o && snapObject(win, o);
    if (!win || !obj) return;
    raise(w);
    gesture({ op: 'rightClick', title: win.title, obj: obj.full, ctrl: e.ctrlKey, shift: e.shiftKey });
  });

  deskEl.addEventListener('mouseover', (e) => {
    const w = winOf(e.target);
    if (!w) return;
    const win = snapWindow(w);
    if (!win || Draw.isDesign(win)) return;
    const o = objOf(e.target);
    const obj = o && snapObject(win, o);
    const name = obj && obj.cls !== 'Page' ? obj.full : 'none';
    if ((hovered.get(win.title) || 'none') === name) return;
    hovered.set(win.title, name);
    gesture({ op: 'hover', title: win.title, obj: name });
  });

  deskEl.addEventListener('mouseleave', () => {
    for (const [title, name] of hovered) {
      if (name !== 'none' && windowByTitle(title)) gesture({ op: 'hover', title, obj: 'none' });
      hovered.set(title, 'none');
    }
  });

  const listKeys = { ArrowDown: 'MoveDown', ArrowUp: 'MoveUp', PageDown: 'MoveScrollPageDown', PageUp: 'MoveScrollPageUp', Home: 'MoveBegin', End: 'MoveEnd' };
  deskEl.addEventListener('keydown', (e) => {
    const o = objOf(e.target);
    if (!o || o.dataset.cls !== 'List' || !listKeys[e.key]) return;
    const w = winOf(o);
    const win = snapWindow(w);
    if (!win || Draw.isDesign(win)) return;
    e.preventDefault();
    gesture({ op: 'key', title: win.title, obj: o.dataset.full, action: listKeys[e.key] });
  });

  // ------------------------------------------------------------------ dialogs

  let shownDialog = null; // the id of the dialog on screen

  function renderDialog() {
    const ui = snap.ui || {};
    const d = ui.dialog || (ui.boxes && ui.boxes[0]) || null;
    const id = d ? d.id : null;
    if (id === shownDialog) return;
    shownDialog = id;
    const modal = $('#modal');
    const popup = $('#popup');
    modal.hidden = true;
    popup.hidden = true;
    if (!d) return;
    if (d.kind === 'popup') return showPopup(d);
    const box = $('#dialog');
    box.replaceChildren();
    box.dataset.kind = d.kind;
    box.dataset.id = String(d.id);
    const head = document.createElement('h2');
    head.textContent = dialogTitle(d);
    box.appendChild(head);
    (builders[d.kind] || builders.other)(d, box);
    modal.hidden = false;
    const first = box.querySelector('input, textarea, button.default, button');
    if (first) first.focus();
  }

  function dialogTitle(d) {
    if (d.kind === 'error') return d.title || 'Error';
    if (d.kind === 'pickone') return 'Pick One';
    if (d.kind === 'colors') return 'Colors';
    if (d.kind === 'control') return 'Properties Options';
    if (d.kind === 'font') return 'Font';
    return d.title || '';
  }

  function para(box, text, cls = 'text') {
    const p = document.createElement('p');
    p.className = cls;
    p.textContent = text;
    box.appendChild(p);
  }

  function buttons(box, list) {
    const row = document.createElement('div');
    row.className = 'buttons';
    list.forEach(([label, fn], i) => {
      const b = document.createElement('button');
      b.textContent = label;
      if (i === 0) b.className = 'default';
      b.addEventListener('click', fn);
      row.appendChild(b);
    });
    box.appendChild(row);
  }

  function field(box, label, value) {
    const row = document.createElement('label');
    row.className = 'row';
    const span = document.createElement('span');
    span.textContent = label;
    const input = document.createElement('input');
    input.value = value;
    input.dataset.label = label;
    row.append(span, input);
    box.appendChild(row);
    return input;
  }

  const splitBars = (t) => (t === '' ? [] : t.split('|'));

  const builders = {
    info(d, box) {
      para(box, d.text);
      buttons(box, [['OK', () => answer(d.id, [])]]);
    },
    answer(d, box) {
      para(box, d.text || d.what);
      buttons(box, [['Yes', () => answer(d.id, ['Yes'])], ['No', () => answer(d.id, ['No'])]]);
    },
    pickone(d, box) {
      const names = splitBars(d.text);
      const list = document.createElement('div');
      list.className = 'picklist';
      names.forEach((n, i) => {
        const b = document.createElement('button');
        b.textContent = n;
        b.dataset.pick = String(i + 1);
        b.addEventListener('click', () => answer(d.id, [String(i + 1)]));
        list.appendChild(b);
      });
      box.appendChild(list);
      buttons(box, [['Cancel', () => answer(d.id, ['0'])]]);
    },
    colors(d, box) {
      const slots = splitBars(d.text);
      while (slots.length < 16) slots.push('');
      const grid = document.createElement('div');
      grid.className = 'slots';
      const inputs = slots.map((v, i) => {
        const input = field(grid, `Slot ${i + 1}`, v);
        input.dataset.slot = String(i + 1);
        return input;
      });
      box.appendChild(grid);
      const changed = () => inputs.filter((x, i) => x.value !== slots[i]).map((x) => `${x.dataset.slot}=${x.value}`);
      buttons(box, [['Save', () => answer(d.id, ['Save', ...changed()])], ['Cancel', () => answer(d.id, ['Cancel'])]]);
    },
    control(d, box) {
      para(box, 'One setting a line, as KEY=VALUE. Nothing given changes nothing.', 'hint');
      const area = document.createElement('textarea');
      area.rows = 6;
      box.appendChild(area);
      buttons(box, [
        ['OK', () => answer(d.id, area.value.split('\n').map((l) => l.trim()).filter((l) => l !== ''))],
        ['Cancel', () => answer(d.id, [])],
      ]);
    },
    font(d, box) {
      const texts = splitBars(d.text);
      const labels = ['Typeface', 'Size', 'Italic', 'Bold', 'Underline', 'Strikeout'];
      const inputs = labels.map((l, i) => field(box, l, texts[i] || ''));
      buttons(box, [['OK', () => answer(d.id, inputs.map((x) => x.value))], ['Cancel', () => answer(d.id, [], true)]]);
    },
    other(d, box) {
      para(box, d.text || d.what);
      buttons(box, [['Close', () => answer(d.id, [], true)]]);
    },
  };
  builders.stop = builders.info;
  builders.error = builders.info;

  function showPopup(d) {
    const popup = $('#popup');
    popup.replaceChildren();
    popup.dataset.id = String(d.id);
    for (const entry of d.entries) {
      const b = document.createElement('button');
      b.className = 'popup-entry';
      b.textContent = entry;
      b.addEventListener('click', () => answer(d.id, [entry]));
      popup.appendChild(b);
    }
    popup.style.left = `${pointer.x}px`;
    popup.style.top = `${pointer.y}px`;
    popup.hidden = false;
    // Kept inside the page when the pointer is near an edge.
    const r = popup.getBoundingClientRect();
    if (r.right > innerWidth) popup.style.left = `${Math.max(0, innerWidth - r.width - 4)}px`;
    if (r.bottom > innerHeight) popup.style.top = `${Math.max(0, innerHeight - r.height - 4)}px`;
  }

  document.addEventListener('pointerdown', (e) => {
    const popup = $('#popup');
    if (!popup.hidden && !e.target.closest('#popup')) answer(Number(popup.dataset.id), ['none']);
  }, true);

  document.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape') return;
    const popup = $('#popup');
    if (!popup.hidden) return answer(Number(popup.dataset.id), ['none']);
    const box = $('#dialog');
    if (!$('#modal').hidden) answer(Number(box.dataset.id), [], true);
  });

  connect();
})();
