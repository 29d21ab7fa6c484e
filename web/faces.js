// The typefaces the desktop knows, and the faces the page draws them in: each host face has a
// twin in Debian's fonts-liberation with the same widths, so that a text takes the room on the
// page it takes on the host and fits its box as there. The font dialog offers these faces.
'use strict';

const Faces = (() => {
  /** The host's faces by the twin they are drawn in, the common ones first. */
  const TWINS = [
    ['Liberation Sans', ['Arial', 'MS Sans Serif', 'Helvetica', 'Small Fonts', 'System', 'Microsoft Sans Serif', 'Swiss']],
    ['Liberation Sans Narrow', ['Arial Narrow']],
    ['Liberation Serif', ['Times New Roman', 'MS Serif', 'Times', 'Tms Rmn', 'Roman', 'Dutch']],
    ['Liberation Mono', ['Courier New', 'Letter Gothic', 'Courier', 'Fixedsys', 'Terminal', 'Lucida Console', 'Consolas']],
  ];
  const twinOf = new Map(TWINS.flatMap(([twin, faces]) => faces.map((f) => [f.toLowerCase(), twin])));

  /** Every face the desktop knows, by name, in alphabetical order. */
  const known = TWINS.flatMap(([, faces]) => faces).sort((a, b) => a.localeCompare(b));

  const quoted = (n) => `"${n.replace(/["\\]/g, '')}"`;

  /**
   * The CSS font families for a host face: its twin first, then the face itself; a face of no
   * known twin is asked for by its own name, falling back to the twin of its pitch.
   */
  function family(face, fixed = false) {
    const twin = twinOf.get(face.toLowerCase().trim());
    const names = twin ? [twin, face] : [face, fixed ? 'Liberation Mono' : 'Liberation Sans'];
    return `${names.map(quoted).join(', ')}, ${fixed || twin === 'Liberation Mono' ? 'monospace' : 'sans-serif'}`;
  }

  /** A size in the host's points as CSS pixels: a point is 20 twips, a pixel 15. */
  const pointsToPx = (pt) => (pt * 20) / 15;

  return { known, family, pointsToPx };
})();
