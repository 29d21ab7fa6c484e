// The pick-one form: the names handed to it as a list with type-ahead. Typing finds the first
// name whose own name (the last part of a full name) begins with what was typed, else the
// first that begins with it or holds it; the arrow keys move, Enter or a double-click picks,
// Cancel picks nothing. The answer is the name's number.
'use strict';

(() => {
  const { el, buttons } = Dialogs.ui;

  function build(d, box, answer) {
    const names = d.fields || [];
    const find = document.createElement('input');
    find.className = 'find';
    find.placeholder = 'Type to find a name';
    find.setAttribute('aria-label', 'Find');
    find.autofocus = true;
    const list = el('div', 'picklist');
    list.setAttribute('role', 'listbox');
    let chosen = names.length ? 0 : -1;
    const lines = names.map((n, i) => {
      const line = el('div', 'pick', n);
      line.dataset.pick = String(i + 1);
      line.title = n;
      line.setAttribute('role', 'option');
      line.addEventListener('click', () => show(i));
      line.addEventListener('dblclick', () => answer([String(i + 1)]));
      list.appendChild(line);
      return line;
    });
    function show(i) {
      chosen = i;
      lines.forEach((l, k) => l.classList.toggle('chosen', k === i));
      if (lines[i]) lines[i].scrollIntoView({ block: 'nearest' });
      ok.disabled = i < 0;
    }
    // Full names (#Page2.header.ShipVia) are found by their own last part first.
    const own = names.map((n) => n.slice(n.lastIndexOf('.') + 1).toLowerCase());
    find.addEventListener('input', () => {
      const t = find.value.toLowerCase();
      if (t === '') return;
      let i = own.findIndex((n) => n.startsWith(t));
      if (i < 0) i = names.findIndex((n) => n.toLowerCase().startsWith(t));
      if (i < 0) i = names.findIndex((n) => n.toLowerCase().includes(t));
      if (i >= 0) show(i);
    });
    find.addEventListener('keydown', (e) => {
      const step = { ArrowDown: 1, ArrowUp: -1, PageDown: 10, PageUp: -10 }[e.key];
      if (step && names.length) {
        e.preventDefault();
        show(Math.max(0, Math.min(names.length - 1, chosen + step)));
      } else if (e.key === 'Enter' && chosen >= 0) {
        e.preventDefault();
        answer([String(chosen + 1)]);
      }
    });
    box.append(find, list);
    const [ok] = buttons(box, [['OK', () => answer([String(chosen + 1)])], ['Cancel', () => answer(['0'])]]);
    show(chosen);
  }

  Dialogs.register('pickone', { title: () => 'Pick One', build });
})();
