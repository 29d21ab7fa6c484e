// The colour mixer: every colour of the inspected object at once, each named by what it
// colours, with a swatch, an entry for #rrggbb (or a colour's name) and red, green and blue;
// the host's named colours as a palette that colours the row chosen; a preview of the object
// drawn in them as they change. Save hands back the slots that changed, Cancel none.
//
// The inspector hands the mixer sixteen slots of text (colours as the host's numbers,
// 0x00BBGGRR, in decimal); which slots hold which colour depends on the object's class, in
// slot 15. Slots 13 and 14 hold the form's title and the object's full name.
'use strict';

(() => {
  const { el, buttons } = Dialogs.ui;

  // The colour slots of each class the mixer edits, and what each colours.
  const OBJECT = [1, 'Object'];
  const FRAME = [2, 'Frame'];
  const FONT = [3, 'Font'];
  const PATTERN = [5, 'Pattern'];
  const SLOTS = {
    Page: [OBJECT, PATTERN],
    Line: [[1, 'Line']],
    Ellipse: [OBJECT, PATTERN, [8, 'Line']],
    Field: [OBJECT, FRAME, PATTERN],
    Text: [[4, 'Object'], FRAME, PATTERN, FONT],
    TableFrame: [OBJECT, PATTERN, [8, 'Grid']],
    Crosstab: [OBJECT, [8, 'Grid']],
    Header: [OBJECT],
    Bitmap: [FRAME],
    OLE: [FRAME],
    Record: [OBJECT, PATTERN],
    MultiRecord: [OBJECT, FRAME, PATTERN],
    Box: [OBJECT, FRAME, PATTERN],
  };

  const hex2 = (n) => n.toString(16).padStart(2, '0');
  const rgbOf = (v) => [v & 255, (v >> 8) & 255, (v >> 16) & 255];
  const hostOf = ([r, g, b]) => r + g * 256 + b * 65536;
  const isRgb = (v) => Number.isInteger(v) && v >= 0 && v <= 0xffffff;
  const cssOf = (v) => (isRgb(v) ? `#${rgbOf(v).map(hex2).join('')}` : 'transparent');

  /** The colour an entry names: #rrggbb, #rgb (the # may be left out) or a palette name. */
  function parseColour(text, palette) {
    const t = text.trim();
    const named = palette.find((c) => c.name.toLowerCase() === t.toLowerCase());
    if (named) return named.value;
    let m = /^#?([0-9a-f]{6})$/i.exec(t);
    if (!m && (m = /^#?([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(t))) m = [null, m.slice(1).map((c) => c + c).join('')];
    if (!m) return null;
    const n = parseInt(m[1], 16);
    return hostOf([(n >> 16) & 255, (n >> 8) & 255, n & 255]);
  }

  /** What the entry shows for a colour: #rrggbb, or the name of one that is no RGB (Transparent). */
  function entryText(v, palette) {
    if (isRgb(v)) return cssOf(v);
    const named = palette.find((c) => c.value === v);
    return named ? named.name : String(v);
  }

  function swatch(cls, v) {
    const s = el('span', `swatch ${cls}`);
    paintSwatch(s, v);
    return s;
  }
  function paintSwatch(s, v) {
    s.classList.toggle('clear', !isRgb(v));
    s.style.backgroundColor = isRgb(v) ? cssOf(v) : '';
  }

  /** One row of the mixer: a colour slot with its swatch and entries. */
  function colourRow(slot, label, value, palette, changed) {
    const row = el('div', 'colour');
    row.dataset.slot = String(slot);
    row.tabIndex = -1;
    const sw = swatch('current', value);
    const hex = document.createElement('input');
    hex.className = 'hex';
    hex.setAttribute('aria-label', `${label} colour`);
    const rgb = ['Red', 'Green', 'Blue'].map((name) => {
      const i = document.createElement('input');
      i.type = 'number';
      i.min = '0';
      i.max = '255';
      i.className = 'rgb';
      i.setAttribute('aria-label', `${label} ${name.toLowerCase()}`);
      i.title = name;
      return i;
    });
    const state = { slot, value, valid: true };
    const show = (v, from) => {
      state.value = v;
      state.valid = true;
      hex.classList.remove('invalid');
      paintSwatch(sw, v);
      if (from !== hex) hex.value = entryText(v, palette);
      rgb.forEach((i, k) => { if (from !== i) i.value = isRgb(v) ? String(rgbOf(v)[k]) : ''; });
      changed();
    };
    hex.addEventListener('input', () => {
      const v = parseColour(hex.value, palette);
      if (v === null) {
        state.valid = false;
        hex.classList.add('invalid');
        changed();
      } else show(v, hex);
    });
    rgb.forEach((i) => i.addEventListener('input', () => {
      const parts = rgb.map((x) => Number(x.value === '' ? 0 : x.value));
      if (parts.every((p) => Number.isInteger(p) && p >= 0 && p <= 255)) show(hostOf(parts), i);
    }));
    row.append(el('span', 'caption', label), sw, hex, ...rgb);
    show(value, null);
    return { row, state, set: (v) => show(v, null) };
  }

  /** The object drawn in its colours, as the mixer's rows hold them now. */
  function paintPreview(preview, cls, colours) {
    const fill = colours[1] ?? colours[4];
    const line = colours[8] ?? colours[2];
    preview.style.backgroundColor = fill !== undefined ? cssOf(fill) : '#fff';
    preview.style.backgroundImage = colours[5] !== undefined
      ? `repeating-linear-gradient(45deg, ${cssOf(colours[5])} 0 1px, transparent 1px 7px)` : '';
    preview.style.borderColor = line !== undefined ? cssOf(line) : 'transparent';
    preview.style.borderRadius = cls === 'Ellipse' ? '50%' : '';
    preview.style.color = colours[3] !== undefined ? cssOf(colours[3]) : '#000';
    if (cls === 'Line') {
      preview.style.backgroundColor = '#fff';
      preview.style.backgroundImage = `linear-gradient(${cssOf(colours[1])}, ${cssOf(colours[1])})`;
      preview.style.backgroundSize = '100% 3px';
      preview.style.backgroundRepeat = 'no-repeat';
      preview.style.backgroundPosition = 'center';
    }
  }

  function build(d, box, answer) {
    const slots = [...(d.fields || [])];
    while (slots.length < 16) slots.push('');
    const palette = (d.data && d.data.palette) || [];
    const cls = slots[14];
    const which = SLOTS[cls] || [];
    box.appendChild(el('p', 'subject', `${slots[13] || 'The object'} (${cls || 'no class'}) on ${slots[12] || 'the form'}`));
    if (!which.length) box.appendChild(el('p', 'hint', `The mixer sets no colour of a ${cls || 'this object'}.`));

    const body = el('div', 'mixer');
    const rowsBox = el('div', 'colours');
    const preview = el('div', 'mixer-preview', 'Sample');
    let active = null;
    let save = null;
    const rows = which.map(([slot, label]) => {
      const start = Number(slots[slot - 1]);
      const r = colourRow(slot, label, Number.isFinite(start) && slots[slot - 1] !== '' ? start : 0, palette, () => update());
      r.row.addEventListener('pointerdown', () => choose(r));
      r.row.addEventListener('focusin', () => choose(r));
      rowsBox.appendChild(r.row);
      return r;
    });
    function choose(r) {
      active = r;
      rows.forEach((x) => x.row.classList.toggle('active', x === r));
    }
    const paletteBox = el('div', 'palette');
    for (const c of palette) {
      const b = el('button', 'named');
      b.type = 'button';
      b.dataset.colour = c.name;
      b.title = c.name;
      b.setAttribute('aria-label', c.name);
      b.appendChild(swatch('', c.value));
      b.addEventListener('click', () => { if (active) active.set(c.value); });
      paletteBox.appendChild(b);
    }
    body.append(rowsBox, preview);
    box.append(body, el('p', 'hint', 'Named colours, for the row chosen above:'), paletteBox);
    [save] = buttons(box, [
      ['Save', () => answer(['Save', ...rows.filter((r) => String(r.state.value) !== slots[r.state.slot - 1])
        .map((r) => `${r.state.slot}=${r.state.value}`)])],
      ['Cancel', () => answer(['Cancel'])],
    ]);
    function update() {
      if (!save) return;
      save.disabled = rows.some((r) => !r.state.valid);
      const colours = {};
      rows.forEach((r) => { colours[r.state.slot] = r.state.value; });
      paintPreview(preview, cls, colours);
    }
    if (rows.length) choose(rows[0]);
    update();
  }

  Dialogs.register('colors', { title: () => 'Colors', build });
})();
