// Draws the desktop's windows and their objects from a snapshot, keeping each window's and
// object's element from one snapshot to the next so that the focus, a half-typed value and a
// drag in progress survive the updates. The boxes, colours and fonts come worked out from the
// server (the same rules draw `deskside render`'s SVG); this file only places them.
'use strict';

const Draw = (() => {
  const TWIPS = 15; // twips per pixel
  const px = (t) => t / TWIPS;

  /**
   * The name a gesture takes a window by: a tool's deliverable (the inspector's three layouts
   * share one title), any other window's title.
   */
  const nameOf = (win) => win.deliverable || win.title;

  /** Whether objects of this window are edited as a design (selected, dragged). */
  function isDesign(win) {
    return !win.deliverable && (win.kind === 'form' || win.kind === 'report') && win.mode === 'design';
  }

  function el(tag, cls, text) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function fontOf(o, e) {
    if (!o.font) return;
    e.style.fontFamily = Faces.family(o.font.family, o.font.fixed);
    e.style.fontSize = `${o.font.px}px`;
    e.style.color = o.font.color === 'none' ? '' : o.font.color;
    e.style.fontWeight = o.font.bold ? 'bold' : '';
    e.style.fontStyle = o.font.italic ? 'italic' : '';
    e.style.textDecoration = o.font.underline ? 'underline' : '';
  }

  /** A hatching as CSS backgrounds over the fill, in the pattern's colour. */
  function hatching(p) {
    const lines = (dir, gap) => `repeating-linear-gradient(${dir}, ${p.color} 0 1px, transparent 1px ${gap}px)`;
    if (p.style === 'horizontal') return lines('to bottom', 8);
    if (p.style === 'vertical') return lines('to right', 8);
    if (p.style === 'crosshatch') return `${lines('to bottom', 8)}, ${lines('to right', 8)}`;
    if (p.style === 'diagonal') return `${lines('45deg', 6)}, ${lines('-45deg', 6)}`;
    if (p.style === 'dotted') return `radial-gradient(${p.color} 0 0.75px, transparent 1px)`;
    return '';
  }

  // The frames of two tones a side, as the SVG draws them: outer top-left, outer bottom-right,
  // inner top-left, inner bottom-right.
  const TONES = {
    inset: ['#808080', '#ffffff', '#404040', '#dfdfdf'],
    outset: ['#ffffff', '#404040', '#dfdfdf', '#808080'],
    groove: ['#808080', '#ffffff', '#ffffff', '#808080'],
  };

  /** Draws the frame; returns how wide its top line is, in pixels (0 for none). */
  function frameLines(o, e) {
    e.style.border = '';
    e.style.boxShadow = '';
    if (o.stroke === 'none') return 0;
    const t = TONES[o.frame];
    if (t) {
      e.style.border = '1px solid';
      e.style.borderColor = `${t[0]} ${t[1]} ${t[1]} ${t[0]}`;
      e.style.boxShadow = `inset 1px 1px 0 ${t[2]}, inset -1px -1px 0 ${t[3]}`;
      return 1;
    }
    const width = Math.max(1, Math.round(o.strokePx));
    if (o.frame === 'double') {
      e.style.border = `${Math.max(3, width * 3)}px double ${o.stroke}`;
      return Math.max(3, width * 3);
    }
    const style = o.dash === '1 2' ? 'dotted' : o.dash ? 'dashed' : 'solid';
    e.style.border = `${width}px ${style} ${o.stroke}`;
    if (o.frame === 'shadow') e.style.boxShadow = '3px 3px 0 #808080';
    return width;
  }

  // A text's line starts at the top of its box, under a frame line of one pixel, as the host
  // draws it: the top of a line is the font's leading, with no ink in it, so a label in a box
  // one line of its font tall keeps all its letters clear of the frame.
  function frameOf(o, e) {
    e.style.setProperty('--frame-top', `${Math.min(1, frameLines(o, e))}px`);
  }

  function paintOf(o, e) {
    e.style.background = o.fill === 'none' ? 'transparent' : o.fill;
    if (o.pattern) {
      e.style.backgroundImage = hatching(o.pattern);
      if (o.pattern.style === 'dotted') e.style.backgroundSize = '4px 4px';
    }
    frameOf(o, e);
    e.style.textAlign = o.align || 'left';
  }

  /** The list object inside a list or drop-down field. */
  function listChild(win, field) {
    return win.objects.find((c) => c.parent === field.id && c.cls === 'List');
  }

  /**
   * What decides an object's inner content; the content is rebuilt only when it changes. The
   * desktop's focus is not part of it: a click into a field moves the focus there, and a field
   * rebuilt under the click would lose the keys typed next.
   */
  function signature(win, o, design) {
    const list = o.cls === 'Field' && o.kind === 'dropDown' ? listChild(win, o) : null;
    return JSON.stringify([o.cls, o.kind, o.text, o.lines, o.highlight, o.options, design,
      list ? list.lines : null, o.font]);
  }

  const focusable = (e) => [...e.querySelectorAll('input, select, button')];

  /** The browser's focus inside an object's content (which control, where the caret is), or null. */
  function focusIn(e) {
    const a = document.activeElement;
    if (!a || a === e || !e.contains(a)) return null;
    const text = a.tagName === 'INPUT' && a.type !== 'radio' && a.type !== 'checkbox';
    return { index: focusable(e).indexOf(a), caret: text ? [a.selectionStart, a.selectionEnd] : null };
  }

  /** Gives the focus back to the same control of rebuilt content, so typing goes on where it was. */
  function refocus(e, kept) {
    const c = kept && focusable(e)[kept.index];
    if (!c) return;
    c.focus({ preventScroll: true });
    if (kept.caret && c.setSelectionRange) c.setSelectionRange(...kept.caret);
  }

  function buildContent(win, o, design, e, ctx) {
    e.replaceChildren();
    const editable = !design && o.cls === 'Field';
    if (o.cls === 'List') {
      const box = el('div', 'lines');
      o.lines.forEach((line, i) => {
        const l = el('div', 'line' + (o.highlight === i + 1 ? ' hl' : ''), line === '' ? '\u00a0' : line);
        l.dataset.line = String(i + 1);
        box.appendChild(l);
      });
      e.appendChild(box);
      e.tabIndex = design ? -1 : 0;
      return;
    }
    if (o.cls === 'Field' && o.kind === 'list') return;
    if (o.cls === 'Field' && o.kind === 'dropDown') {
      const list = listChild(win, o);
      if (design) {
        e.appendChild(el('span', 'value', `${o.text} \u25be`));
        return;
      }
      const sel = el('select', 'value');
      const lines = list ? list.lines : [];
      if (!lines.includes(o.text)) sel.appendChild(new Option(o.text, o.text));
      for (const l of lines) sel.appendChild(new Option(l, l));
      sel.value = o.text;
      sel.addEventListener('change', () => ctx.gesture({ op: 'choose', title: nameOf(win), obj: o.full, value: sel.value }));
      e.appendChild(sel);
      return;
    }
    if (o.cls === 'Field' && (o.kind === 'radio' || o.kind === 'checkBox')) {
      const labels = o.options || [];
      labels.forEach((label) => {
        const row = el('label', 'option');
        const input = document.createElement('input');
        input.type = o.kind === 'radio' ? 'radio' : 'checkbox';
        input.name = `${win.id}-${o.id}`;
        input.checked = o.kind === 'radio' ? o.text === label : o.text === 'True';
        input.disabled = design;
        input.addEventListener('change', () => {
          const value = o.kind === 'radio' ? label : (input.checked ? 'True' : 'False');
          ctx.gesture({ op: 'choose', title: nameOf(win), obj: o.full, value });
        });
        row.append(input, el('span', '', label));
        e.appendChild(row);
      });
      return;
    }
    if (editable) {
      const input = document.createElement('input');
      input.className = 'value';
      input.value = o.text;
      input.dataset.sent = o.text;
      input.spellcheck = false;
      ctx.wireInput(win, o, input);
      e.appendChild(input);
      return;
    }
    const picture = Pictures.of(win, o);
    if (o.cls === 'Button') {
      const b = el('button', 'label', picture ? undefined : o.text);
      b.tabIndex = -1;
      if (picture) {
        b.classList.add('picture');
        b.appendChild(Pictures.element(picture[0]));
        b.title = picture[1];
      } else if (!o.text) b.title = o.name;
      e.appendChild(b);
      return;
    }
    if (o.cls === 'Bitmap') {
      if (picture) {
        const p = Pictures.element(picture[0]);
        e.title = picture[1];
        e.appendChild(p);
      } else e.appendChild(el('span', 'picture', o.text || o.name.replace(/Graphic$/, '')));
      return;
    }
    if (o.cls === 'Line') {
      const svg = document.createElementNS(SVG, 'svg');
      svg.setAttribute('class', 'lineshape');
      svg.appendChild(document.createElementNS(SVG, 'line'));
      e.appendChild(svg);
      return;
    }
    if (o.text !== '' && (o.cls === 'Text' || o.cls === 'Field')) e.appendChild(el('span', 'text', o.text));
  }

  const SVG = 'http://www.w3.org/2000/svg';
  const LINE_MARGIN = 4; // pixels around a line's box, so that a level or upright line is drawn and can be taken

  /** A line from its box's top left to its bottom right, drawn in an SVG a little larger than the box. */
  function placeLine(o, e) {
    const line = e.querySelector(':scope > .lineshape > line');
    if (!line) return;
    // A line of odd width lies on the middle of a pixel, so that a level or upright one is sharp.
    const width = o.strokePx || 1;
    const m = LINE_MARGIN + (Math.round(width) % 2 ? 0.5 : 0);
    line.setAttribute('x1', String(m));
    line.setAttribute('y1', String(m));
    line.setAttribute('x2', String(m + px(o.box[2])));
    line.setAttribute('y2', String(m + px(o.box[3])));
    line.setAttribute('stroke', o.stroke === 'none' ? '#000' : o.stroke);
    line.setAttribute('stroke-width', String(width));
    if (o.dash) line.setAttribute('stroke-dasharray', o.dash);
    else line.removeAttribute('stroke-dasharray');
  }

  function placeObject(win, o, e, design) {
    e.style.left = `${px(o.box[0])}px`;
    e.style.top = `${px(o.box[1])}px`;
    e.style.width = `${px(o.box[2])}px`;
    e.style.height = `${px(o.box[3])}px`;
    if (o.cls === 'Line') {
      e.style.background = 'transparent';
      e.style.border = '';
      placeLine(o, e);
    } else {
      paintOf(o, e);
    }
    if (o.cls === 'Ellipse') e.style.borderRadius = '50%';
    if (o.cls === 'TableFrame') placeColumnLines(o, e);
    if (o.grid) {
      // The design grid: a dot at each step from the page's top left.
      e.style.backgroundImage = 'radial-gradient(circle at 0.5px 0.5px, #808080 0.75px, transparent 1px)';
      e.style.backgroundSize = `${px(o.grid)}px ${px(o.grid)}px`;
    }
    fontOf(o, e);
    e.classList.toggle('hidden-object', !o.visible);
    e.style.display = (!o.visible && !design) || o.dropDown ? 'none' : '';
    const selected = win.selection.includes(o.full);
    e.classList.toggle('selected', design && selected);
    e.classList.toggle('focused', !design && win.focus === o.full);
    placeHandles(e, design && selected && o.cls !== 'Page');
  }

  /** A table frame's grid lines between its columns, where the server worked them out. */
  function placeColumnLines(o, e) {
    const at = o.columns || [];
    const have = [...e.querySelectorAll(':scope > .colline')];
    for (const l of have.slice(at.length)) l.remove();
    // Placed inside the frame's border, so that a line stands where the column ends.
    const border = at.length ? e.clientLeft : 0;
    at.forEach((x, i) => {
      let l = have[i];
      if (!l) e.appendChild(l = el('div', 'colline'));
      l.style.left = `${px(x) - border}px`;
      l.style.borderLeftColor = o.stroke;
    });
  }

  /** The eight resize handles of a selected object, named for the side or corner they move. */
  const HANDLES = ['nw', 'n', 'ne', 'e', 'se', 's', 'sw', 'w'];

  function placeHandles(e, on) {
    const have = e.querySelectorAll(':scope > .handle');
    if (!on) {
      for (const h of have) h.remove();
      return;
    }
    if (have.length) return;
    for (const dir of HANDLES) {
      const h = el('div', 'handle');
      h.dataset.dir = dir;
      e.appendChild(h);
    }
  }

  /**
   * Scrolls a list so that its highlighted line is in view. The list alone scrolls: the page
   * stays where the developer has it (scrollIntoView would move every scrolled box around the
   * list too, the desk among them, whenever a tool's list follows the desktop).
   */
  function showHighlight(list) {
    const hl = list.querySelector('.line.hl');
    if (!hl) return;
    const top = hl.offsetTop, bottom = top + hl.offsetHeight;
    if (top < list.scrollTop) list.scrollTop = top;
    else if (bottom > list.scrollTop + list.clientHeight) list.scrollTop = bottom - list.clientHeight;
  }

  function updateObject(win, o, design, e, ctx) {
    const sig = signature(win, o, design);
    const input = e.querySelector(':scope > input.value');
    const typing = input && document.activeElement === input && input.value !== input.dataset.sent;
    if (e.dataset.sig !== sig && !typing) {
      const handles = [...e.querySelectorAll(':scope > .handle')];
      const kept = focusIn(e);
      buildContent(win, o, design, e, ctx);
      refocus(e, kept);
      e.append(...handles);
      e.dataset.sig = sig;
      if (o.cls === 'List' && o.highlight > 0) showHighlight(e);
    }
    placeObject(win, o, e, design);
  }

  /** The element of a window, made with its title bar and client area the first time. */
  function windowElement(root, key) {
    let w = root.querySelector(`:scope > .win[data-id="${key}"]`);
    if (w) return w;
    w = el('section', 'win');
    w.dataset.id = key;
    const bar = el('div', 'titlebar');
    bar.append(el('span', 'title'), el('span', 'buttons'));
    // The grip in the corner sizes the window (pointer.js); only form and report windows show
    // it, as a tool's window keeps the size its layout has.
    const client = el('div', 'client');
    followScroll(client);
    w.append(bar, client, el('div', 'grip'));
    root.appendChild(w);
    return w;
  }

  /**
   * Whether a window is shown as one of the page's dialogs instead (dialogs.js): an outside
   * form that waits on the developer has an empty window of its own. The object selecter,
   * which waits on nobody, is drawn as a window (objecttree.js).
   */
  const asDialog = (win) => win.kind === 'outside' && win.title !== 'Object Selecter';

  /** The window's frame: its place, its order, its title bar, its client area's size. */
  function placeWindow(desk, win, i, w, ctx) {
    w.dataset.title = win.title;
    w.dataset.kind = win.kind;
    w.dataset.deliverable = win.deliverable || '';
    w.dataset.mode = win.mode || '';
    w.classList.toggle('tool', !!win.deliverable);
    w.classList.toggle('design', isDesign(win));
    w.classList.toggle('front', i === 0);
    w.style.display = win.visible && !desk.minimized && !asDialog(win) ? '' : 'none';
    w.style.zIndex = String(desk.windows.length - i);
    if (!w.classList.contains('dragging')) {
      w.style.left = `${px(win.place[0])}px`;
      w.style.top = `${px(win.place[1])}px`;
    }
    const title = w.querySelector('.titlebar .title');
    const label = win.title + (win.mode && !win.deliverable ? ` [${win.mode}]` : '');
    if (title.textContent !== label) title.textContent = label;
    ctx.titleButtons(win, w.querySelector('.titlebar .buttons'));
    const client = w.querySelector('.client');
    if (w.classList.contains('sizing')) return;
    // A form or report is as big as its window, and scrolls; a tool's window as its layout.
    const [cw, ch] = win.deliverable ? win.client : [win.place[2], win.place[3]];
    client.style.width = `${px(cw)}px`;
    client.style.height = `${px(ch)}px`;
  }

  /**
   * An object's layer: those inside a container above it. A tool window's label that sits on
   * the top edge of a box is its caption, drawn over the box's frame as a group box's is; the
   * fields, lists and buttons beside it stand on its layer, in the order they were made, so a
   * caption as wide as its box does not cover the drop-down drawn after it on its line.
   */
  const FRAMES = new Set(['Box', 'Group']);
  function layer(win, o) {
    return 2 * (o.depth + 1) + (win.deliverable && !FRAMES.has(o.cls) ? 1 : 0);
  }

  // A window of more objects than this keeps elements only for those in and around its
  // scrolled view: a form of tens of thousands of objects is drawn as a screenful of them.
  const MANY_OBJECTS = 1000;

  /**
   * Which objects of a big window get elements: those whose box meets the client area's view
   * grown by half a view each way (a short scroll finds them drawn), the page, the selection
   * and the focus. null for a window drawn whole.
   */
  function inView(win, client, design) {
    if (win.objects.length <= MANY_OBJECTS) return null;
    const w = client.clientWidth || px(win.place[2]), h = client.clientHeight || px(win.place[3]);
    const x0 = (client.scrollLeft - w / 2) * TWIPS, x1 = (client.scrollLeft + 1.5 * w) * TWIPS;
    const y0 = (client.scrollTop - h / 2) * TWIPS, y1 = (client.scrollTop + 1.5 * h) * TWIPS;
    const selected = new Set(design ? win.selection : []);
    return (o) => o.cls === 'Page' || selected.has(o.full) || win.focus === o.full ||
      (o.box[0] <= x1 && o.box[0] + o.box[2] >= x0 && o.box[1] <= y1 && o.box[1] + o.box[3] >= y0);
  }

  /** What an element of a big window was drawn from, to tell whether it must be drawn again. */
  function drawnState(win, o, design, e) {
    const list = o.cls === 'Field' && o.kind === 'dropDown' ? listChild(win, o) : null;
    return { o, design, list, sig: signature(win, o, design), selected: win.selection.includes(o.full),
      focused: win.focus === o.full, at: [e.style.left, e.style.top, e.style.width, e.style.height] };
  }

  /**
   * Whether an element of a big window shows the object as it is: drawn from this very object
   * of the snapshot (a change brings a new one), as selected and focused as now, with its
   * content built and its place not moved since (a drag moves it ahead of the desktop).
   */
  function drawnAlready(win, o, design, e) {
    const d = e.drawnAs;
    if (!d || d.o !== o || d.design !== design || d.sig !== e.dataset.sig) return false;
    if (d.selected !== win.selection.includes(o.full) || d.focused !== (win.focus === o.full)) return false;
    if (o.cls === 'Field' && o.kind === 'dropDown' && d.list !== listChild(win, o)) return false;
    const at = d.at;
    return at[0] === e.style.left && at[1] === e.style.top && at[2] === e.style.width && at[3] === e.style.height;
  }

  /** The elements of a client area's objects by id (made on first use, kept on the element). */
  function elementsOf(client) {
    if (!client.objs) client.objs = new Map([...client.querySelectorAll(':scope > .obj')].map((e) => [e.dataset.id, e]));
    return client.objs;
  }

  /** The window's objects, each element kept from the last snapshot or made. */
  function drawObjects(win, client, ctx) {
    const design = isDesign(win);
    const shown = inView(win, client, design);
    client.dataset.culled = shown ? '1' : '';
    client.drawn = { win, ctx };
    const elements = elementsOf(client);
    const keep = new Set();
    let prev = null; // in a big window, a new element goes after the one drawn before it
    for (const o of win.objects) {
      if (shown && !shown(o)) continue;
      const okey = String(o.id);
      keep.add(okey);
      let e = elements.get(okey);
      if (!e) {
        e = el('div', 'obj');
        e.dataset.id = okey;
        if (shown) client.insertBefore(e, prev ? prev.nextSibling : client.firstChild);
        else client.appendChild(e);
        elements.set(okey, e);
      }
      prev = e;
      if (shown && drawnAlready(win, o, design, e)) continue;
      e.dataset.name = o.name;
      e.dataset.full = o.full;
      e.dataset.cls = o.cls;
      if (o.kind) e.dataset.kind = o.kind;
      e.style.zIndex = String(layer(win, o));
      updateObject(win, o, design, e, ctx);
      if (shown) e.drawnAs = drawnState(win, o, design, e);
    }
    const a = document.activeElement;
    for (const [key, e] of elements) {
      if (keep.has(key)) continue;
      // A control the developer is typing in stays while it scrolls out of view.
      if (shown && a && e.contains(a) && win.byId && win.byId.has(Number(key))) continue;
      e.remove();
      elements.delete(key);
    }
  }

  /** A big window's client area draws what scrolled into view, once a frame. */
  function followScroll(client) {
    let frame = 0;
    client.addEventListener('scroll', () => {
      if (client.dataset.culled !== '1' || frame) return;
      frame = requestAnimationFrame(() => {
        frame = 0;
        const d = client.drawn;
        if (d) drawObjects(d.win, client, d.ctx);
      });
    }, { passive: true });
  }

  /**
   * Where the desktop moves the focus to another field of the window the developer is typing
   * in (Enter moves on), the browser's focus follows, unless keys typed there are not sent yet.
   */
  function followFocus(win, client) {
    if (client.dataset.focus === win.focus) return;
    client.dataset.focus = win.focus;
    const a = document.activeElement;
    if (!a || !client.contains(a) || (a.dataset.sent !== undefined && a.value !== a.dataset.sent)) return;
    const target = [...elementsOf(client).values()].find((e) => e.dataset.full === win.focus);
    const c = target && target.querySelector('input, select');
    if (c && c !== a) c.focus({ preventScroll: true });
  }

  /** Brings the drawn desktop in line with the snapshot. */
  function render(desk, root, ctx) {
    const seen = new Set();
    desk.windows.forEach((win, i) => {
      const key = String(win.id);
      seen.add(key);
      const w = windowElement(root, key);
      placeWindow(desk, win, i, w, ctx);
      const client = w.querySelector('.client');
      drawObjects(win, client, ctx);
      followFocus(win, client);
    });
    for (const w of [...root.querySelectorAll(':scope > .win')]) if (!seen.has(w.dataset.id)) w.remove();
  }

  return { render, isDesign, nameOf, asDialog, px, TWIPS };
})();
