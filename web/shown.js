// The desktop as the page last heard it: the stream's first message is the whole snapshot,
// every later one a change of it (app/web/Changes.h), applied here in order. Each window's own
// state and its objects are kept as the server sent them, its objects by id too, so that a
// change of one object of a big form costs the page one object.
'use strict';

const Shown = (() => {
  /**
   * The windows as the page draws them, made anew from what the server sent at every message:
   * what the page changed ahead of the server (a selection, a place) lasts until the next
   * message, as it would with a whole snapshot.
   */
  function windowsOf(kept, order) {
    return order.map((id) => {
      const k = kept.get(id);
      const win = { ...k.head, objects: k.objects };
      Object.defineProperty(win, 'byId', { value: k.byId, enumerable: false });
      return win;
    });
  }

  function withKept(desk, kept, order) {
    const d = { windows: windowsOf(kept, order), status: desk.status, minimized: desk.minimized };
    Object.defineProperty(d, 'kept', { value: { windows: kept, order }, enumerable: false });
    return d;
  }

  /** The whole snapshot ({desk, ui}). */
  function whole(snap) {
    if (!snap.desk) return snap;
    const kept = new Map();
    for (const w of snap.desk.windows) {
      const { objects, ...head } = w;
      kept.set(w.id, { head, objects, byId: new Map(objects.map((o) => [o.id, o])) });
    }
    return { desk: withKept(snap.desk, kept, snap.desk.windows.map((w) => w.id)), ui: snap.ui };
  }

  /** One window's change applied to what is kept of it. */
  function change(k, ch) {
    if (ch.head) k.head = ch.head;
    const objs = ch.objects;
    if (!objs) return;
    for (const id of objs.drop || []) k.byId.delete(id);
    for (const o of objs.set) k.byId.set(o.id, o);
    const order = objs.order || k.objects.map((o) => o.id);
    k.objects = order.map((id) => k.byId.get(id));
  }

  /** The desktop's part after its change. */
  function desk(was, ch) {
    const kept = was && was.kept ? was.kept.windows : new Map();
    for (const c of ch.windows) {
      if (!kept.has(c.id)) kept.set(c.id, { head: {}, objects: [], byId: new Map() });
      change(kept.get(c.id), c);
    }
    const open = new Set(ch.order);
    for (const id of [...kept.keys()]) if (!open.has(id)) kept.delete(id);
    return withKept(ch, kept, ch.order);
  }

  /** The snapshot after a message of the stream: a whole one, or a change of `snap`. */
  function apply(snap, msg) {
    if (!msg.patch) return whole(msg);
    const was = snap ? snap.desk : null;
    const next = { desk: was, ui: snap ? snap.ui : null };
    if (msg.patch.desk) next.desk = desk(was, msg.patch.desk);
    else if (was && was.kept) next.desk = withKept(was, was.kept.windows, was.kept.order);
    if ('ui' in msg.patch) next.ui = msg.patch.ui;
    return next;
  }

  /** The window's object of that id. */
  const object = (win, id) => (win.byId ? win.byId.get(id) : win.objects.find((o) => o.id === id));

  return { apply, object };
})();
