// The menu bar (Forms, Tools, View, Host) and the buttons of each window's title bar, built
// from the snapshot; each entry sends one gesture.
'use strict';

const Menus = (() => {
  let page = null; // the page's shared state (app.js)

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

  function frontDocument() {
    return page.snap.desk.windows.find((w) => w.kind === 'form' || w.kind === 'report');
  }

  function formsMenu(ui) {
    const forms = (ui.forms || []).map((path) => {
      const name = path.split('/').pop();
      const open = page.snap.desk.windows.some((w) => w.file === path);
      return menuItem(name, () => page.gesture({ op: 'openForm', path }), { title: path, data: { path }, checked: open });
    });
    fillMenu('menu-forms', forms.length ? forms : [menuItem('(no form files)', () => {}, { disabled: true })]);
  }

  function toolsMenu(ui) {
    const tools = (ui.tools || []).map((name) => {
      const win = page.snap.desk.windows.find((w) => w.deliverable === name);
      // The tool's own name first, with the deliverable it is built as.
      const known = (ui.toolNames || {})[name];
      const label = known ? `${known} (${name})` : name;
      return menuItem(win ? `Close ${label}` : `Open ${label}`, () => {
        page.gesture(win ? { op: 'close', title: name } : { op: 'openTool', name });
      }, { checked: !!win, data: { tool: name } });
    });
    fillMenu('menu-tools', tools);
  }

  function viewMenu() {
    const gesture = page.gesture;
    const doc = frontDocument();
    const view = [];
    if (doc) {
      const modes = doc.kind === 'report' ? ['design', 'print', 'data'] : ['design', 'run'];
      for (const m of modes)
        view.push(menuItem(`${doc.title}: ${m[0].toUpperCase()}${m.slice(1)}`, () => gesture({ op: 'mode', title: doc.title, mode: m }),
          { checked: doc.mode === m, data: { mode: m } }));
      view.push(menuItem(`Save ${doc.title}`, () => saveWindow(doc), { data: { save: doc.title } }));
      view.push(menuItem(`Close ${doc.title}`, () => closeWindow(doc)));
    } else {
      view.push(menuItem('(no form in front)', () => {}, { disabled: true }));
    }
    const insp = page.snap.desk.windows.find((w) => /^INSP/.test(w.deliverable));
    if (insp) view.push(menuItem('Highlights (inspector menu 400)', () => gesture({ op: 'menu', title: insp.deliverable, n: 400 })));
    fillMenu('menu-view', view);
  }

  function hostMenu() {
    fillMenu('menu-host', [
      page.snap.desk.minimized
        ? menuItem('Restore', () => page.gesture({ op: 'minimize', on: false }))
        : menuItem('Minimize', () => page.gesture({ op: 'minimize', on: true })),
    ]);
  }

  /** Saves a form to its file; one without a file asks for its name first (designer.js). */
  function saveWindow(win) {
    if (page.saveWindow) return page.saveWindow(win);
    page.gesture({ op: 'save', title: Draw.nameOf(win) });
  }

  /** Closes a window the way the developer asked to; a modified form asks first (designer.js). */
  function closeWindow(win) {
    if (page.closeWindow) return page.closeWindow(win);
    page.gesture({ op: 'close', title: Draw.nameOf(win) });
  }

  /** Builds the menus again from the page's snapshot. */
  function render() {
    const ui = page.snap.ui || {};
    formsMenu(ui);
    toolsMenu(ui);
    viewMenu();
    hostMenu();
  }

  /** Opens a menu under its title, moved left as far as it takes to lie inside the page. */
  function openMenu(m) {
    const items = m.querySelector('.menu-items');
    items.style.left = '';
    m.classList.add('open');
    const over = items.getBoundingClientRect().right - document.documentElement.clientWidth;
    if (over > 0) items.style.left = `${-Math.min(over, m.getBoundingClientRect().left)}px`;
  }

  function closeMenus() {
    for (const m of document.querySelectorAll('.menu.open')) m.classList.remove('open');
  }

  /** The title bar's buttons of a window: the view switch of a form, and the close box. */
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
        page.gesture(g());
      });
      box.appendChild(b);
    };
    if (win.kind === 'form') {
      add(win.mode === 'design' ? 'Run' : 'Design', 'Switch the view', () => ({
        op: 'mode', title: Draw.nameOf(win), mode: win.mode === 'design' ? 'run' : 'design' }));
    }
    const b = document.createElement('button');
    b.textContent = '\u00d7';
    b.title = 'Close';
    b.addEventListener('click', (e) => {
      e.stopPropagation();
      closeWindow(win);
    });
    box.appendChild(b);
  }

  /** Opens and closes the menus on their titles (Escape closes them), and the Restore button of the minimized host. */
  function wire(shared) {
    page = shared;
    for (const m of document.querySelectorAll('.menu')) {
      m.querySelector('.menu-title').addEventListener('click', (e) => {
        const open = m.classList.contains('open');
        closeMenus();
        if (!open) openMenu(m);
        e.stopPropagation();
      });
    }
    document.addEventListener('click', (e) => {
      if (!e.target.closest('.menu')) closeMenus();
    });
    document.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') closeMenus();
    });
    document.querySelector('#restore').addEventListener('click', () => page.gesture({ op: 'minimize', on: false }));
  }

  return { wire, render, titleButtons, item: menuItem, fill: fillMenu };
})();
