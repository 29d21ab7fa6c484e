// What waits on the developer, shown in the page: boxes, questions, the outside forms and the
// font dialog as a modal dialog, popups as a menu at the pointer. Each is answered through the
// server; Escape dismisses, and a press outside a popup chooses nothing.
'use strict';

const Dialogs = (() => {
  let page = null; // the page's shared state (app.js)
  let shownDialog = null; // the id of the dialog on screen
  const $ = (sel) => document.querySelector(sel);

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

  const answer = (...args) => page.answer(...args);

  // One builder a kind of dialog: it fills the box and wires the buttons to their answers.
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
      const names = d.fields;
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
      const slots = [...d.fields];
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
      const texts = d.fields;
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
      if (!popup.hidden && !e.target.closest('#popup')) answer(Number(popup.dataset.id), ['none']);
    }, true);
    document.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape') return;
      const popup = $('#popup');
      if (!popup.hidden) return answer(Number(popup.dataset.id), ['none']);
      const box = $('#dialog');
      if (!$('#modal').hidden) answer(Number(box.dataset.id), [], true);
    });
  }

  return { wire, render };
})();
