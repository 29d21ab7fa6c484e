// What waits on the developer, shown in the page: boxes and questions as a modal dialog, popups
// as a menu at the pointer, and the outside forms and the font dialog as pickers, each drawn by
// a file of its own (pickone.js, colours.js, options.js, fonts.js) that registers here. Each is
// answered through the server; Escape dismisses, and a press outside a popup chooses nothing.
'use strict';

const Dialogs = (() => {
  let page = null; // the page's shared state (app.js)
  let shownDialog = null; // the id of the dialog on screen
  const $ = (sel) => document.querySelector(sel);

  // What each kind of dialog is called and how it is filled, by kind.
  const kinds = {};

  /**
   * Registers the dialog of a kind: title(d) gives its title bar, build(d, box, answer) fills
   * the box and wires its buttons; answer(words) answers it, answer(null) dismisses it.
   */
  function register(kind, { title, build }) {
    kinds[kind] = { title: title || ((d) => d.title || ''), build };
  }

  /** Shows the dialog the snapshot holds (the outside form, else the first box), or none. */
  function render() {
    const ui = page.snap.ui || {};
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
    const kind = kinds[d.kind] || kinds.other;
    box.appendChild(ui_.el('h2', '', kind.title(d)));
    kind.build(d, box, (words) => (words === null ? page.answer(d.id, [], true) : page.answer(d.id, words)));
    modal.hidden = false;
    const first = box.querySelector('[autofocus], input, textarea, select, button.default, button');
    if (first) first.focus();
  }

  /** The small pieces the dialogs are built of. */
  const ui_ = {
    el(tag, cls, text) {
      const e = document.createElement(tag);
      if (cls) e.className = cls;
      if (text !== undefined) e.textContent = text;
      return e;
    },
    para(box, text, cls = 'text') {
      box.appendChild(ui_.el('p', cls, text));
    },
    /** A row of buttons, [label, onClick] each; the first is the default. Returns them. */
    buttons(box, list) {
      const row = ui_.el('div', 'buttons');
      const made = list.map(([label, fn], i) => {
        const b = ui_.el('button', i === 0 ? 'default' : '', label);
        b.type = 'button';
        b.addEventListener('click', fn);
        row.appendChild(b);
        return b;
      });
      box.appendChild(row);
      return made;
    },
    /** A labelled text entry. */
    field(box, label, value) {
      const row = ui_.el('label', 'row');
      const input = document.createElement('input');
      input.value = value;
      input.dataset.label = label;
      row.append(ui_.el('span', '', label), input);
      box.appendChild(row);
      return input;
    },
  };

  register('info', {
    title: (d) => d.title || 'Information',
    build(d, box, answer) {
      ui_.para(box, d.text);
      ui_.buttons(box, [['OK', () => answer([])]]);
    },
  });
  register('stop', kinds.info);
  register('error', { title: (d) => d.title || 'Error', build: kinds.info.build });
  register('answer', {
    build(d, box, answer) {
      ui_.para(box, d.text || d.what);
      ui_.buttons(box, [['Yes', () => answer(['Yes'])], ['No', () => answer(['No'])]]);
    },
  });
  register('other', {
    build(d, box, answer) {
      ui_.para(box, d.text || d.what);
      ui_.buttons(box, [['Close', () => answer(null)]]);
    },
  });

  function showPopup(d) {
    const popup = $('#popup');
    popup.replaceChildren();
    popup.dataset.id = String(d.id);
    for (const entry of d.entries) {
      const b = ui_.el('button', 'popup-entry', entry);
      b.addEventListener('click', () => page.answer(d.id, [entry]));
      popup.appendChild(b);
    }
    popup.style.left = `${page.pointer.x}px`;
    popup.style.top = `${page.pointer.y}px`;
    popup.hidden = false;
    // Kept inside the page when the pointer is near an edge.
    const r = popup.getBoundingClientRect();
    if (r.right > innerWidth) popup.style.left = `${Math.max(0, innerWidth - r.width - 4)}px`;
    if (r.bottom > innerHeight) popup.style.top = `${Math.max(0, innerHeight - r.height - 4)}px`;
  }

  function wire(shared) {
    page = shared;
    document.addEventListener('pointerdown', (e) => {
      const popup = $('#popup');
      if (!popup.hidden && !e.target.closest('#popup')) page.answer(Number(popup.dataset.id), ['none']);
    }, true);
    document.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape') return;
      const popup = $('#popup');
      if (!popup.hidden) return page.answer(Number(popup.dataset.id), ['none']);
      const box = $('#dialog');
      if (!$('#modal').hidden) page.answer(Number(box.dataset.id), [], true);
    });
  }

  return { wire, render, register, ui: ui_ };
})();
