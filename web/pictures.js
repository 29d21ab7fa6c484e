// The tools' pictures, drawn as SVG: the inspector's row of picture buttons (printer, copy,
// magnifying glass, question mark, card-file drawer, object tree) and its view and kind
// pictures (the design and run lights, form, report, library). Each comes with the text shown
// as its tooltip: a button's hover text where the tool has one, else what it is for.
'use strict';

const Pictures = (() => {
  const INK = 'fill="none" stroke="#222" stroke-width="1.5" stroke-linejoin="round" stroke-linecap="round"';
  // Each picture on a 24 by 24 grid.
  const DRAWN = {
    printer: `<rect x="6" y="3" width="12" height="6" fill="#fff" ${INK}/><rect x="3" y="9" width="18" height="8" rx="1.5" fill="#c8c8d0" ${INK}/>
      <rect x="6" y="14" width="12" height="7" fill="#fff" ${INK}/><path d="M8 17h8M8 19h6" ${INK}/><circle cx="18" cy="11.5" r="0.9" fill="#2a8a2a"/>`,
    copy: `<rect x="4" y="3" width="11" height="14" fill="#fff" ${INK}/><rect x="9" y="7" width="11" height="14" fill="#fff" ${INK}/>
      <path d="M11.5 11h6M11.5 14h6M11.5 17h4" ${INK}/>`,
    magnifier: `<circle cx="10" cy="10" r="6" fill="#dcebff" ${INK}/><path d="M14.5 14.5L21 21" fill="none" stroke="#222" stroke-width="3" stroke-linecap="round"/>`,
    question: `<circle cx="12" cy="12" r="9" fill="#fff6c8" ${INK}/><path d="M9.2 9.3a2.9 2.9 0 1 1 4.3 2.5c-1 .6-1.5 1.2-1.5 2.4" ${INK}/>
      <circle cx="12" cy="17.3" r="1.1" fill="#222"/>`,
    drawer: `<path d="M3 8l3-5h12l3 5" fill="#e6d3a8" ${INK}/><rect x="3" y="8" width="18" height="13" fill="#d2b37a" ${INK}/>
      <rect x="9" y="12" width="6" height="3" rx="1" fill="#fff" ${INK}/><path d="M7 5.5h10" ${INK}/>`,
    tree: `<rect x="9" y="2.5" width="6" height="4.5" fill="#dcebff" ${INK}/><rect x="2.5" y="16" width="6" height="4.5" fill="#fff" ${INK}/>
      <rect x="15.5" y="16" width="6" height="4.5" fill="#fff" ${INK}/><path d="M12 7v4.5M5.5 16v-4.5h13V16" ${INK}/>`,
    design: `<path d="M4 20l2-6L16 4l4 4L10 18z" fill="#f4c542" ${INK}/><path d="M14 6l4 4M4 20l6-2" ${INK}/>`,
    run: `<circle cx="12" cy="12" r="9" fill="#3fae4a" ${INK}/><path d="M10 8l6 4-6 4z" fill="#fff" stroke="#fff" stroke-width="1" stroke-linejoin="round"/>`,
    form: `<rect x="3" y="4" width="18" height="16" rx="1" fill="#fff" ${INK}/><path d="M3 8h18" ${INK}/>
      <rect x="6" y="11" width="4" height="2.5" fill="#dcebff" ${INK}/><rect x="11.5" y="11" width="7" height="2.5" fill="#fff" ${INK}/>
      <rect x="6" y="15.5" width="4" height="2.5" fill="#dcebff" ${INK}/><rect x="11.5" y="15.5" width="7" height="2.5" fill="#fff" ${INK}/>`,
    report: `<path d="M5 2.5h10l4 4v15H5z" fill="#fff" ${INK}/><path d="M15 2.5v4h4M8 10h8M8 13h8M8 16h8M8 19h5" ${INK}/>`,
    library: `<rect x="3" y="5" width="4.5" height="15" fill="#b94a48" ${INK}/><rect x="8" y="3" width="4.5" height="17" fill="#4a7ab9" ${INK}/>
      <path d="M13.5 6.5l4-1.2 3.7 13.6-4 1.2z" fill="#5aa55a" ${INK}/>`,
  };

  // The inspector's picture buttons, left to right, with their tooltips.
  const INSPECTOR_BUTTONS = [
    ['printer', 'Locate field value'], ['copy', 'Copy to Clipboard'], ['magnifier', 'Constants'],
    ['question', 'Definition'], ['drawer', 'Options'], ['tree', 'Object tree'],
  ];
  // The inspector's pictures by object name.
  const BITMAPS = {
    designGraphic: ['design', 'Design view'], RunGraphic: ['run', 'Run view'], formGraphic: ['form', 'Form'],
    reportGraphic: ['report', 'Report'], libraryGraphic: ['library', 'Library'],
  };

  /** The picture of an object of a tool window, as [name, tooltip], or null. */
  function of(win, o) {
    if (!win.deliverable || !/^INSP/.test(win.deliverable)) return null;
    if (o.cls === 'Bitmap') return BITMAPS[o.name] || null;
    if (o.cls !== 'Button' || o.text) return null;
    const row = win.objects.filter((x) => x.cls === 'Button' && !x.text).sort((a, b) => a.box[0] - b.box[0]);
    return INSPECTOR_BUTTONS[row.indexOf(o)] || null;
  }

  /** A picture's SVG element, fitted to the box it is drawn in. */
  function element(name) {
    const t = document.createElement('template');
    // The pictures are this file's own constants; no outside text reaches this markup.
    t.innerHTML = `<svg class="pic" viewBox="0 0 24 24" role="img" aria-hidden="true" data-picture="${name}">${DRAWN[name]}</svg>`;
    return t.content.firstChild;
  }

  return { of, element, names: Object.keys(DRAWN) };
})();
