// The options form (Properties Options): each of the inspector's settings labelled, with the
// values it takes as choices, the class followed as a list of the host's classes, and the
// polling interval as a number entry that refuses what the inspector would not take (a whole
// number of milliseconds from 1 to 32767). OK hands back the settings that changed.
'use strict';

(() => {
  const { el, buttons } = Dialogs.ui;

  // The settings by key, in the order the inspector reads them; choices are [value, meaning].
  const SETTINGS = [
    { key: 'PollingFrequency', label: 'Polling interval (ms)', number: [1, 32767] },
    { key: 'DisplayConstants', label: 'Values shown as', choices: [['Name', 'constant names'], ['Value', 'numbers']] },
    { key: 'ObjectPolled', label: 'In a running form, follow', choices: [['Selected', 'the selected objects'], ['Arrived', 'the object that has arrived']] },
    { key: 'ArrivedList', label: 'Class of the object that has arrived', classes: true },
    { key: 'Colors', label: 'Colour lines open', choices: [['RGB', 'the colour mixer'], ['Names', 'the named colours']] },
    { key: 'PositionStatus', label: 'Size and position refreshed', choices: [['Active', 'yes'], ['Inactive', 'no']] },
    { key: 'LearningMode', label: 'Refreshed lines in capitals', choices: [['Active', 'yes'], ['Inactive', 'no']] },
  ];

  /** The settings as the options form was opened with them: "(settings K=V K=V ...)". */
  function settingsOf(what) {
    const m = /\(settings (.*)\)$/.exec(what || '');
    const out = {};
    if (!m) return out;
    for (const kv of m[1].split(/ (?=[A-Za-z]+=)/)) {
      const eq = kv.indexOf('=');
      if (eq > 0) out[kv.slice(0, eq)] = kv.slice(eq + 1);
    }
    return out;
  }

  /** Why a polling interval is refused, or null when it is taken. */
  function pollingRefusal(text, [lo, hi]) {
    const t = text.trim();
    if (/^\d+$/.test(t) && Number(t) >= lo && Number(t) <= hi) return null;
    return `The polling interval is a whole number of milliseconds from ${lo} to ${hi}.`;
  }

  /** The control of one setting; value() reads what it holds now. */
  function control(s, now, classes) {
    if (s.number) {
      const input = document.createElement('input');
      input.type = 'number';
      input.min = String(s.number[0]);
      input.max = String(s.number[1]);
      input.step = '1';
      input.value = now || '';
      return { node: input, input, value: () => input.value.trim() };
    }
    // A class list always holds what it shows: no setting yet is an empty choice.
    if (s.classes && now === undefined) now = '';
    const choices = s.classes ? classes.map((c) => [c, c]) : s.choices.slice();
    if (now !== undefined && !choices.some(([v]) => v === now)) choices.unshift([now, now]);
    if (s.classes) {
      const sel = document.createElement('select');
      for (const [v] of choices) sel.appendChild(new Option(v, v));
      if (now !== undefined) sel.value = now;
      return { node: sel, input: sel, value: () => sel.value };
    }
    const group = el('div', 'choices');
    group.setAttribute('role', 'radiogroup');
    for (const [v, meaning] of choices) {
      const label = el('label', 'choice');
      const radio = document.createElement('input');
      radio.type = 'radio';
      radio.name = s.key;
      radio.value = v;
      radio.checked = v === now;
      label.append(radio, el('span', '', meaning === v ? v : `${meaning} (${v})`));
      group.appendChild(label);
    }
    return { node: group, input: null, value: () => (group.querySelector('input:checked') || {}).value };
  }

  function build(d, box, answer) {
    const now = settingsOf(d.what);
    const classes = (d.data && d.data.classes) || [];
    const form = el('div', 'settings');
    const controls = SETTINGS.map((s) => {
      const c = control(s, now[s.key], classes);
      const row = el('div', 'setting');
      row.dataset.key = s.key;
      const label = el('label', 'caption', s.label);
      if (c.input) {
        c.input.id = `setting-${s.key}`;
        label.htmlFor = c.input.id;
      }
      row.append(label, c.node);
      form.appendChild(row);
      return [s, c];
    });
    const refusal = el('p', 'refusal');
    refusal.setAttribute('role', 'alert');
    box.append(form, refusal);
    const [ok] = buttons(box, [
      ['OK', () => answer(controls.filter(([s, c]) => c.value() !== undefined && c.value() !== (now[s.key] ?? ''))
        .map(([s, c]) => `${s.key}=${c.value()}`))],
      ['Cancel', () => answer([])],
    ]);
    const [, polling] = controls[0];
    const check = () => {
      // Left as it was, it is not handed back, so only a changed interval can be refused.
      const changed = polling.value() !== (now.PollingFrequency || '');
      const why = changed ? pollingRefusal(polling.value(), SETTINGS[0].number) : null;
      refusal.textContent = why || '';
      polling.input.classList.toggle('invalid', !!why);
      ok.disabled = !!why;
    };
    polling.input.addEventListener('input', check);
    check();
  }

  Dialogs.register('control', { title: () => 'Properties Options', build });
})();
