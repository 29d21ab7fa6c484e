// Whether the page's texts fit their boxes: each label, button caption, title-bar button and
// field text of the tool windows, and each text of the dialog on screen, is measured as it is
// drawn. A text fits when what it inks lies inside its box (inside the frame the box draws);
// list lines are left out, as a line may be wider than its list.

/** Runs in the page: a line for each text that is wider or taller than its box. */
function measure(only) {
  const canvas = document.createElement('canvas').getContext('2d');
  const bad = [];
  const fontOf = (e) => {
    const cs = getComputedStyle(e);
    return `${cs.fontStyle} ${cs.fontWeight} ${cs.fontSize} ${cs.fontFamily}`;
  };
  // The box inside the element's border, where its content is drawn.
  const inner = (e) => {
    const r = e.getBoundingClientRect();
    const left = r.left + e.clientLeft;
    const top = r.top + e.clientTop;
    return { left, top, right: left + e.clientWidth, bottom: top + e.clientHeight };
  };
  const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  const round = (x) => Math.round(x * 10) / 10;
  const SIDES = ['left', 'right', 'top', 'bottom'];
  // over: how far the text reaches past each side of its box, in pixels.
  const report = (what, text, over) => {
    const past = SIDES.map((s, i) => [s, over[i]]).filter(([, x]) => x > 0.5);
    if (past.length) bad.push(`${what}: "${text}" runs past its box (${past.map(([s, x]) => `${s} ${round(x)}px`).join(', ')})`);
  };

  /** A text node's lines as drawn in el, against the box of boxEl. */
  const checkText = (what, el, boxEl) => {
    const text = el.textContent;
    if (!shown(el) || text.trim() === '') return;
    const range = document.createRange();
    range.selectNodeContents(el);
    const lines = [...range.getClientRects()].filter((r) => r.width > 0);
    if (!lines.length) return;
    canvas.font = fontOf(el);
    const m = canvas.measureText(text);
    const b = inner(boxEl);
    const left = Math.min(...lines.map((r) => r.left));
    const right = Math.max(...lines.map((r) => r.right));
    // The ink of the letters, not the font's whole cell: a cell's leading may lie on the frame.
    const top = Math.min(...lines.map((r) => r.top)) + (m.fontBoundingBoxAscent - m.actualBoundingBoxAscent);
    const bottom = Math.max(...lines.map((r) => r.bottom)) - (m.fontBoundingBoxDescent - m.actualBoundingBoxDescent);
    report(what, text, [b.left - left, right - b.right, b.top - top, bottom - b.bottom]);
    // Nothing else of the window is drawn over the letters.
    const y = (top + bottom) / 2;
    for (const x of [left + 2, (left + right) / 2, right - 2]) {
      const hit = document.elementFromPoint(x, Math.min(y, lines[0].bottom - 1));
      if (hit && !boxEl.contains(hit) && !hit.contains(boxEl) && !el.contains(hit)) {
        bad.push(`${what}: "${text}" is covered by ${hit.closest('.obj')?.dataset.name || hit.tagName}`);
        break;
      }
    }
  };

  /** The value of an input, measured in its font against the room inside its padding. */
  const checkInput = (what, input) => {
    if (!shown(input)) return;
    const cs = getComputedStyle(input);
    canvas.font = fontOf(input);
    const m = canvas.measureText(input.value || 'Hg');
    const room = input.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight);
    const high = input.clientHeight - parseFloat(cs.paddingTop) - parseFloat(cs.paddingBottom);
    const ink = m.actualBoundingBoxAscent + m.actualBoundingBoxDescent;
    report(what, input.value, [0, input.value ? m.width - room : 0, 0, ink - high]);
  };

  for (const w of document.querySelectorAll('.win')) {
    if (!shown(w) || only === 'dialogs' || (only && w.dataset.deliverable !== only && w.dataset.title !== only)) continue;
    const name = w.dataset.deliverable || w.dataset.title;
    for (const b of w.querySelectorAll('.titlebar .buttons button')) checkText(`${name} title-bar button`, b, b);
    if (!w.dataset.deliverable) continue;
    for (const o of w.querySelectorAll('.obj')) {
      if (!shown(o)) continue;
      const what = `${name} ${o.dataset.name}`;
      const t = o.querySelector(':scope > .text');
      if (t) checkText(what, t, o);
      const label = o.querySelector(':scope > button.label');
      if (label) checkText(what, label, label);
      for (const opt of o.querySelectorAll(':scope > .option > span')) checkText(`${what} choice`, opt, o);
      const input = o.querySelector(':scope > input.value');
      if (input) checkInput(what, input);
      const select = o.querySelector(':scope > select.value');
      if (select) checkInput(what, select);
    }
  }
  const dialog = document.querySelector('#modal:not([hidden]) #dialog');
  if (dialog && (!only || only === 'dialogs')) {
    const kind = `dialog ${dialog.dataset.kind}`;
    checkText(`${kind} title`, dialog.querySelector('h2'), dialog.querySelector('h2'));
    for (const b of dialog.querySelectorAll('button:not(.line)')) checkText(`${kind} button`, b, b);
    for (const l of dialog.querySelectorAll('label > span, .caption')) checkText(`${kind} label`, l, l);
    for (const i of dialog.querySelectorAll('input[type=text], input[type=number], input:not([type]), select')) checkInput(`${kind} field`, i);
  }
  if (!only || only === 'dialogs')
    for (const b of document.querySelectorAll('#popup:not([hidden]) .popup-entry')) checkText('popup entry', b, b);
  return bad;
}

/**
 * The texts on the page that do not fit their boxes, one line each: those of the window
 * `only` names (by deliverable or title), of the dialog and popup (`only` "dialogs"), or of
 * everything on the page.
 */
export async function unfitTexts(page, only = null) {
  return page.evaluate(measure, only);
}

/** Runs in the page: a line for each control of the window that a press at its middle misses. */
function coveredAt(only) {
  const bad = [];
  for (const w of document.querySelectorAll('.win')) {
    if (w.getClientRects().length === 0 || (w.dataset.deliverable !== only && w.dataset.title !== only)) continue;
    for (const o of w.querySelectorAll('.obj[data-cls="Field"], .obj[data-cls="List"], .obj[data-cls="Button"]')) {
      // A list field is used through the list it holds, which is checked itself.
      if (o.getClientRects().length === 0 || o.dataset.kind === 'list') continue;
      const r = o.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      if (hit && !o.contains(hit)) bad.push(`${only} ${o.dataset.name}: a press at its middle lands on ${hit.closest('.obj')?.dataset.name || hit.tagName}`);
    }
  }
  return bad;
}

/** The fields, lists and buttons of the window `only` names that another object lies over. */
export async function coveredControls(page, only) {
  return page.evaluate(coveredAt, only);
}

