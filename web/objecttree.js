// The object selecter's window (the inspector's object-tree button opens it) drawn as a tree
// of the front form's containers and objects. A container opens and closes on its arrow; a
// click on an object selects it on the form as a click on the form does (Shift adds it or
// takes it out), and a click on the page selects nothing.
'use strict';

const ObjectTree = (() => {
  const TITLE = 'Object Selecter';
  const opened = new Set(); // the full names of the containers shown open
  const closed = new Set(); // the containers closed by the developer (the page starts open)
  let page = null; // the page's shared state (app.js)

  const isOpen = (o) => opened.has(o.full) || (o.cls === 'Page' && !closed.has(o.full));

  /** The form the tree shows: the front form or report of the developer's own. */
  function subjectOf(desk) {
    return desk.windows.find((w) => (w.kind === 'form' || w.kind === 'report') && !w.deliverable);
  }

  function node(win, o, children, ul) {
    const li = document.createElement('li');
    const row = document.createElement('div');
    row.className = 'node' + (win.selection.includes(o.full) ? ' selected' : '');
    row.dataset.full = o.full;
    row.title = o.full;
    const kids = children.get(o.id) || [];
    const toggle = document.createElement('span');
    toggle.className = 'toggle';
    if (kids.length) {
      toggle.textContent = isOpen(o) ? '\u25be' : '\u25b8';
      toggle.dataset.toggle = o.full;
    }
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = o.name;
    const cls = document.createElement('span');
    cls.className = 'class';
    cls.textContent = o.cls;
    row.append(toggle, name, cls);
    li.appendChild(row);
    if (kids.length && isOpen(o)) {
      const sub = document.createElement('ul');
      for (const k of kids) node(win, k, children, sub);
      li.appendChild(sub);
    }
    ul.appendChild(li);
  }

  function build(tree, win) {
    tree.replaceChildren();
    const head = document.createElement('div');
    head.className = 'head';
    head.textContent = win ? `Objects of ${win.title}` : 'No form is open';
    tree.appendChild(head);
    if (!win) return;
    const children = new Map();
    for (const o of win.objects) {
      if (!children.has(o.parent)) children.set(o.parent, []);
      children.get(o.parent).push(o);
    }
    const ul = document.createElement('ul');
    for (const o of win.objects.filter((x) => x.cls === 'Page')) node(win, o, children, ul);
    tree.appendChild(ul);
  }

  function onClick(e) {
    const tree = e.currentTarget;
    const win = page.snap && subjectOf(page.snap.desk);
    const t = e.target.closest('[data-toggle]');
    if (t) {
      const o = win && win.objects.find((x) => x.full === t.dataset.toggle);
      if (!o) return;
      const set = isOpen(o);
      (set ? opened : closed).delete(o.full);
      (set ? closed : opened).add(o.full);
      delete tree.dataset.sig;
      return render();
    }
    const row = e.target.closest('.node');
    if (!row || !win) return;
    const o = win.objects.find((x) => x.full === row.dataset.full);
    if (!o) return;
    let objs = o.cls === 'Page' ? [] : [o.full];
    if (e.shiftKey && o.cls !== 'Page')
      objs = win.selection.includes(o.full) ? win.selection.filter((s) => s !== o.full) : win.selection.concat([o.full]);
    page.gesture({ op: 'select', title: win.title, objs });
  }

  /** Draws the tree into the selecter's window, when it is open and what it shows changed. */
  function render() {
    const desk = page.snap && page.snap.desk;
    const selecter = desk && desk.windows.find((w) => w.kind === 'outside' && w.title === TITLE);
    if (!selecter) return;
    const client = page.desk.querySelector(`.win[data-id="${selecter.id}"] .client`);
    if (!client) return;
    let tree = client.querySelector(':scope > .objtree');
    if (!tree) {
      tree = document.createElement('div');
      tree.className = 'objtree';
      tree.addEventListener('click', onClick);
      client.appendChild(tree);
    }
    const win = subjectOf(desk);
    const sig = JSON.stringify(win ? [win.id, win.title, win.selection, win.objects.map((o) => [o.id, o.parent, o.full, o.cls]),
      [...opened], [...closed]] : null);
    if (tree.dataset.sig === sig) return;
    tree.dataset.sig = sig;
    build(tree, win);
  }

  function wire(shared) {
    page = shared;
  }

  return { wire, render };
})();
