// The web desktop's page: follows the desktop through its snapshot stream and brings the page
// in line with each snapshot. Its parts, each a file loaded before this one: net.js talks to
// the server, draw.js draws the windows, menus.js the menu bar and title buttons, pointer.js
// turns the mouse into the desktop's developer gestures, keys.js the keyboard, dialogs.js
// shows what waits on the developer (boxes, questions, popups) with the pickers of the outside
// forms and the font dialog in files of their own, objecttree.js draws the object selecter,
// arrange.js places the windows that open and offers Cascade and Tile, designer.js makes the
// page a form designer (palette, clipboard, undo, the Design menu).
'use strict';

(() => {
  const $ = (sel) => document.querySelector(sel);
  let clipboardSeen = null; // the clipboard write last handed to the browser
  let noticeSeen = null;

  /** What the parts share: the newest snapshot, where the pointer last was, the ways out. */
  const page = {
    snap: null, // {desk, ui}
    pointer: { x: 40, y: 40 }, // where the last gesture happened, for popups
    desk: $('#desk'),
    gesture: Net.gesture,
    answer: Net.answer,
    toast,
    /** The snapshot's window a gesture names (Draw.nameOf). */
    windowByName: (name) => page.snap && page.snap.desk.windows.find((w) => Draw.nameOf(w) === name),
    /** The snapshot's window drawn as the element w (a .win). */
    windowOf: (w) => page.snap && page.snap.desk.windows.find((x) => String(x.id) === w.dataset.id),
    /** The snapshot's object of win drawn as the element o (an .obj). */
    objectOf: (win, o) => win && Shown.object(win, Number(o.dataset.id)),
    /** Draws the windows again, after the page changed its snapshot ahead of the server. */
    redraw: () => Draw.render(page.snap.desk, page.desk, drawing),
  };
  const drawing = { gesture: Net.gesture, wireInput: Keys.wireInput, titleButtons: Menus.titleButtons };

  function render() {
    if (!page.snap || !page.snap.desk) return;
    const d = page.snap.desk;
    page.redraw();
    ObjectTree.render();
    Arrange.render();
    Designer.render();
    $('#statusline').textContent = d.status || '\u00a0';
    $('#minimized').hidden = !d.minimized;
    Menus.render();
    Dialogs.render();
    const ui = page.snap.ui || {};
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

  function setConnection(text) {
    const c = $('#connection');
    c.textContent = text;
    c.classList.toggle('live', text === 'live');
  }

  Menus.wire(page);
  Pointer.wire(page);
  Keys.wire(page);
  Dialogs.wire(page);
  ObjectTree.wire(page);
  Arrange.wire(page);
  Designer.wire(page);
  Net.connect({
    message: (m) => {
      page.snap = Shown.apply(page.snap, m);
    },
    frame: render,
    status: setConnection,
    trouble: toast,
  });
})();
