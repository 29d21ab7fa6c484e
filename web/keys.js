// The keyboard on the desktop's windows: a value typed into a field goes to the desktop when
// the field is left or Enter or Tab is pressed (they move on to the next field, Shift+Tab to
// the one before; Escape takes the typing back), and the arrow and paging keys move a list's
// highlight.
'use strict';

const Keys = (() => {
  let page = null; // the page's shared state (app.js)

  /** The next object of the window that takes the focus after `full` (Enter and Tab move on), or before it (Shift+Tab). */
  function nextFocusable(win, full, step = 1) {
    // A list inside a field takes the focus as its field does.
    const byId = new Map(win.objects.map((o) => [o.id, o]));
    const inField = (o) => o.cls === 'List' && byId.get(o.parent) && byId.get(o.parent).cls === 'Field';
    const f = win.objects.filter((o) => o.visible && (o.cls === 'Field' || (o.cls === 'List' && !inField(o))));
    if (f.length === 0) return null;
    const i = f.findIndex((o) => o.full === full);
    return f[(i + step + f.length) % f.length].full;
  }

  /** Makes the input drawn for the field o of win send what is typed into it. */
  function wireInput(win, o, input) {
    // moveOn: 1 to go on to the next field, -1 to the one before, 0 to stay.
    const commit = (moveOn) => {
      if (input.value === input.dataset.sent && !moveOn) return;
      const w = page.windowByName(Draw.nameOf(win)) || win;
      input.dataset.sent = input.value;
      // The field hears of the value (changeValue, then newValue) when the focus leaves it.
      page.gesture({ op: 'type', title: Draw.nameOf(w), obj: o.full, text: input.value });
      if (moveOn) {
        const next = nextFocusable(w, o.full, moveOn);
        if (next && next !== o.full) page.gesture({ op: 'focus', title: Draw.nameOf(w), obj: next });
      }
    };
    input.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') {
        e.preventDefault();
        commit(1);
      } else if (e.key === 'Tab') {
        // Tab leaves the field as Enter does, to the window's next field (Shift: the one
        // before): the browser's own Tab moved its focus where the desktop's did not follow,
        // and the field never heard of the value typed.
        e.preventDefault();
        commit(e.shiftKey ? -1 : 1);
      } else if (e.key === 'Escape') {
        input.value = input.dataset.sent;
      }
    });
    input.addEventListener('blur', () => commit(0));
  }

  const listKeys = { ArrowDown: 'MoveDown', ArrowUp: 'MoveUp', PageDown: 'MoveScrollPageDown', PageUp: 'MoveScrollPageUp', Home: 'MoveBegin', End: 'MoveEnd' };

  function onKeyDown(e) {
    const o = e.target.closest('.obj');
    if (!o || o.dataset.cls !== 'List' || !listKeys[e.key]) return;
    const win = page.windowOf(o.closest('.win'));
    if (!win || Draw.isDesign(win)) return;
    e.preventDefault();
    page.gesture({ op: 'key', title: Draw.nameOf(win), obj: o.dataset.full, action: listKeys[e.key] });
  }

  function wire(shared) {
    page = shared;
    page.desk.addEventListener('keydown', onKeyDown);
  }

  return { wire, wireInput };
})();
