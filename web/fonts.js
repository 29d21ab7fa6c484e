// The font dialog: the typefaces the desktop knows as a list, the point size as a list and an
// entry, bold, italic, underline and strikeout, and a line drawn in the font as it is chosen.
//
// It is handed six texts (face, size, then italic, bold, underline and strikeout as "1" or
// "0") and hands back the choice the same way, but for bold, which comes back as the weight
// 700 (or 0), as the caller expects. Cancel hands back the font it was opened with.
'use strict';

(() => {
  const { el, buttons } = Dialogs.ui;
  const SIZES = [6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72];
  const STYLES = [['italic', 'Italic', 2], ['bold', 'Bold', 3], ['underline', 'Underline', 4], ['strikeout', 'Strikeout', 5]];
  const MAX_POINTS = 32767; // the size is the host's 16-bit integer

  const on = (t) => t !== undefined && t.trim() !== '' && Number(t) !== 0;

  /** A list box of texts, one chosen; pick(text) is told when the developer picks another. */
  function listBox(cls, items, chosen, pick) {
    const sel = document.createElement('select');
    sel.className = cls;
    sel.size = 8;
    for (const t of items) sel.appendChild(new Option(t, t));
    sel.value = chosen;
    sel.addEventListener('change', () => pick(sel.value));
    return sel;
  }

  function build(d, box, answer) {
    const texts = d.fields || [];
    const face = texts[0] || 'Arial';
    const faces = Faces.known.includes(face) ? Faces.known : [face, ...Faces.known];
    const faceList = listBox('faces', faces, face, () => update());
    faceList.setAttribute('aria-label', 'Typeface');
    const size = document.createElement('input');
    size.className = 'size';
    size.type = 'number';
    size.min = '1';
    size.max = String(MAX_POINTS);
    size.value = texts[1] || '10';
    size.setAttribute('aria-label', 'Size');
    const sizeList = listBox('sizes', SIZES.map(String), size.value, (v) => { size.value = v; update(); });
    size.addEventListener('input', () => { sizeList.value = size.value; update(); });

    const styles = STYLES.map(([key, label, i]) => {
      const row = el('label', 'choice');
      const box2 = document.createElement('input');
      box2.type = 'checkbox';
      box2.name = key;
      box2.checked = on(texts[i]);
      box2.addEventListener('change', () => update());
      row.append(box2, el('span', '', label));
      return [key, box2, row];
    });
    const checked = (key) => styles.find(([k]) => k === key)[1].checked;

    const columns = el('div', 'fontpick');
    const col = (caption, ...nodes) => {
      const c = el('div', 'column');
      c.append(el('span', 'caption', caption), ...nodes);
      return c;
    };
    const styleBox = el('div', 'styles');
    styleBox.append(...styles.map(([, , row]) => row));
    columns.append(col('Typeface', faceList), col('Size', size, sizeList), col('Style', styleBox));
    const preview = el('div', 'font-preview');
    const sample = el('span', '', 'AaBbYyZz 0123');
    preview.appendChild(sample);
    const refusal = el('p', 'refusal');
    refusal.setAttribute('role', 'alert');
    box.append(columns, el('span', 'caption', 'Preview'), preview, refusal);

    const points = () => (/^\d+$/.test(size.value.trim()) ? Number(size.value) : NaN);
    const [ok] = buttons(box, [
      ['OK', () => answer([faceList.value, String(points()), checked('italic') ? '1' : '0', checked('bold') ? '700' : '0',
        checked('underline') ? '1' : '0', checked('strikeout') ? '1' : '0'])],
      ['Cancel', () => answer(null)],
    ]);
    function update() {
      const pt = points();
      const good = pt >= 1 && pt <= MAX_POINTS;
      refusal.textContent = good ? '' : `The size is a whole number of points from 1 to ${MAX_POINTS}.`;
      size.classList.toggle('invalid', !good);
      ok.disabled = !good;
      sample.style.fontFamily = Faces.family(faceList.value);
      if (good) sample.style.fontSize = `${Faces.pointsToPx(pt)}px`;
      sample.style.fontWeight = checked('bold') ? 'bold' : 'normal';
      sample.style.fontStyle = checked('italic') ? 'italic' : 'normal';
      sample.style.textDecoration = [checked('underline') && 'underline', checked('strikeout') && 'line-through']
        .filter(Boolean).join(' ') || 'none';
    }
    update();
  }

  Dialogs.register('font', { title: () => 'Font', build });
})();
