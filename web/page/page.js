// The page around the module: the canvas repainted after every call into the game, the timers paced
// by due times, keys, presses and tips, the cues through one voice, recordings saved and replayed.
'use strict';
(() => {
  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d');
  // The field's size, the window's title and the cues' names, as the module gives them; until it has
  // loaded, the canvas keeps the size the page lays it out at.
  let facts = {width: canvas.width, height: canvas.height, title: document.title, cues: []};
  let image = null;
  const tip = document.getElementById('tip');
  const endedBox = document.getElementById('ended');
  const message = document.getElementById('message');
  const ticks = {swim: [], swarm: []};
  let M = null;          // the module
  let timer = 0;         // the pending setTimeout
  let ended = false;     // the ended screen shows
  let firstFrame = null; // resolves ready
  let waiting = null;    // a replay's promise: {resolve, reject}
  let lastSaid = '';
  let finalState = '';   // the state the replay under way ended in

  const pirunamo = window.pirunamo = {
    ticks,
    ready: new Promise((resolve, reject) => { firstFrame = {resolve, reject}; }),
    state: () => text(M._page_state()),
    recording: () => text(M._page_recording()),
    replay: (recording) => replay(typeof recording === 'string' ? new TextEncoder().encode(recording)
                                                                 : new Uint8Array(recording), 'the recording'),
  };

  // Strings and bytes into and out of the module.
  const text = (pointer) => M.UTF8ToString(pointer);
  const json = (pointer) => JSON.parse(M.UTF8ToString(pointer));
  function withString(s, use) {
    const size = M.lengthBytesUTF8(s) + 1, at = M._malloc(size);
    M.stringToUTF8(s, at, size);
    try { return use(at); } finally { M._free(at); }
  }
  function withBytes(bytes, use) {
    const at = M._malloc(Math.max(1, bytes.length));
    M.HEAPU8.set(bytes, at);
    try { return use(at, bytes.length); } finally { M._free(at); }
  }

  // --- Sound: one voice, every cue through the gain node the page shows as audioOutput.
  // Made at the first key or click, or when audioOutput is first asked for: opening the audio device
  // can hold the page up a while, and it stays silent until a gesture anyway.
  let audio = null, output = null;
  const cueBuffers = new Map();
  let voice = null;
  function startAudio() {
    const Audio = window.AudioContext || window.webkitAudioContext;
    if (audio || !Audio) return;
    audio = new Audio();
    output = audio.createGain();
    output.connect(audio.destination);
    if (M) for (const name of facts.cues) cueBuffer(name);
  }
  Object.defineProperty(pirunamo, 'audioOutput', {get() { startAudio(); return output; }, enumerable: true});
  function unlockSound() {
    startAudio();
    if (audio && audio.state !== 'running') audio.resume().catch(() => {});
  }
  function playCue(name) {
    const buffer = cueBuffers.get(name);
    if (!audio || !buffer || audio.state !== 'running') return;
    if (voice) { try { voice.stop(); } catch (e) { /* already ended */ } }
    voice = audio.createBufferSource();
    voice.buffer = buffer;
    voice.connect(output);
    voice.start();
  }
  // Each cue fetched, checked and converted by the module (a file that fails plays the beep).
  async function loadCue(name) {
    let bytes = new Uint8Array(0);
    try {
      const response = await fetch(name);
      if (response.ok) bytes = new Uint8Array(await response.arrayBuffer());
    } catch (e) { /* the beep */ }
    withString(name, (n) => withBytes(bytes, (at, size) => M._page_load_cue(n, at, size)));
    cueBuffer(name);
  }
  // The module's samples of a cue (44.1 kHz stereo) as a buffer the audio output plays.
  function cueBuffer(name) {
    if (!audio) return;
    withString(name, (n) => {
      const frames = M._page_cue_frames(n), at = M._page_cue_samples(n);
      if (!frames) return;
      const samples = new Int16Array(M.HEAPU8.buffer, at, frames * 2);
      const buffer = audio.createBuffer(2, frames, 44100);
      const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
      for (let i = 0; i < frames; ++i) {
        left[i] = samples[2 * i] / 32768;
        right[i] = samples[2 * i + 1] / 32768;
      }
      cueBuffers.set(name, buffer);
    });
  }

  // --- The canvas: repainted at once after every call that changed what shows.
  function draw() {
    const at = M._page_paint();
    image.data.set(M.HEAPU8.subarray(at, at + facts.width * facts.height * 4));
    context.putImageData(image, 0, 0);
  }
  // Whole device pixels for each of the field's, as many as the device pixel ratio gives; on a narrow
  // screen as many as fit, or the room's whole width where whole pixels would leave a quarter of it.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = Math.max(120, document.documentElement.clientWidth - 16);
    let scale = Math.max(1, Math.round(ratio)) / ratio;
    if (facts.width * scale > room) {
      scale = Math.floor(room * ratio / facts.width) / ratio;
      if (facts.width * scale < room * 0.75) scale = room / facts.width;
    }
    canvas.style.width = `${facts.width * scale}px`;
    canvas.style.height = `${facts.height * scale}px`;
  }
  // Again whenever the window's width or its device pixel ratio changes.
  function fitOnRatioChange() {
    window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`)
        .addEventListener('change', () => { fit(); fitOnRatioChange(); }, {once: true});
  }

  function showEnded(on) {
    ended = on;
    endedBox.hidden = !on;
    canvas.classList.toggle('ended', on);
  }

  // After every call into the game, what it changed: the pixels, the cue, the title, a replay's lines
  // and its end, the ended screen, the next tick.
  function after(changes) {
    const c = typeof changes === 'number' ? json(changes) : changes;
    if (c.shown) draw();
    if (c.cue) playCue(c.cue);
    if (c.title) document.title = c.title;
    if (c.said) for (const line of c.said) { lastSaid = line; setMessage(line); }
    if (c.finalState) finalState = c.finalState;
    if (c.ended && !ended) showEnded(true);
    if (c.stopped && !message.textContent) setMessage(c.stopped);
    if (c.replayEnded && waiting) {
      const settle = waiting;
      waiting = null;
      if (c.replayEnded === 'stopped') settle.reject(new Error(lastSaid));
      else settle.resolve(finalState);
    }
    schedule();
    return c;
  }
  function schedule() {
    clearTimeout(timer);
    const due = M._page_next_due();
    if (due === Infinity) return;  // nothing falls due; a time already past is called at once
    // Never early: a tick falls due at its time, and the timers keep their phase from there.
    timer = setTimeout(tick, Math.max(0, Math.ceil(due - performance.now())));
  }
  function note(list, now) {
    list.push(now);
    if (list.length > 2000) list.shift();
  }
  function tick() {
    const now = performance.now();
    const c = after(M._page_advance(now));
    if (c.swim) note(ticks.swim, now);
    if (c.swarm) note(ticks.swarm, now);
  }

  function setMessage(line) { message.textContent = line; }

  function newGame() {
    if (waiting) { waiting.reject(new Error('a new game took the replay\'s place')); waiting = null; }
    document.title = facts.title;
    showEnded(false);
    setMessage('');
    after(M._page_new_game(performance.now()));
  }

  // A recording checked whole first: a bad one gets pirunamo-sim --check's line and changes nothing.
  function replay(bytes, name) {
    const bad = withBytes(bytes, (at, size) => text(M._page_check(at, size)));
    if (bad) {
      setMessage(bad);
      return Promise.reject(new Error(bad));
    }
    if (waiting) waiting.reject(new Error('another replay took its place'));
    const promise = new Promise((resolve, reject) => { waiting = {resolve, reject}; });
    lastSaid = '';
    finalState = '';
    const c = withString(name, (n) => withBytes(bytes, (at, size) =>
      json(M._page_replay(at, size, n, performance.now()))));
    if (c.error) {
      setMessage(c.error);
      waiting.reject(new Error(c.error));
      waiting = null;
      return promise;
    }
    showEnded(false);
    setMessage('');
    after(c);
    return promise;
  }
  async function openFile(file) {
    if (!M) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    replay(bytes, `'${file.name}'`).catch(() => {});
  }

  // --- Keys: the game's keys keep the page from scrolling; each release is Form_Keyup.
  const GAME_KEYS = /^(Arrow(Left|Up|Right|Down)|Numpad[0-9]|NumpadDecimal|NumpadEnter|Digit[0-9]|Key[UIOJKL]|Space|Enter)$/;
  const numLockOn = (e) => !e.code.startsWith('Numpad') || /^[0-9.,]$/.test(e.key);
  function gameKey(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return false;
    if (e.target instanceof HTMLInputElement) return false;
    return GAME_KEYS.test(e.code);
  }
  window.addEventListener('keydown', (e) => {
    if (!M) return;
    if (gameKey(e)) {
      e.preventDefault();
      if (!e.repeat) {
        after(withString(e.code, (c) => M._page_key_down(c)));
      }
    }
    unlockSound();
  });
  window.addEventListener('keyup', (e) => {
    if (!M) return;
    if (gameKey(e)) e.preventDefault();
    if (e.target instanceof HTMLInputElement) return;
    after(withString(e.code, (c) => M._page_key_up(c, numLockOn(e) ? 1 : 0)));
  });

  // --- The pointer: presses routed by the game's layout; tips and the pointer's picture.
  function fieldPoint(e) {
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    // The device pixel under the pointer, in the field's pixels.
    const device = (v, size, span) => Math.floor(v * span / size * ratio) / ratio;
    return [device(e.clientX - box.left, box.width, facts.width),
            device(e.clientY - box.top, box.height, facts.height)];
  }
  // A tip shows once the pointer has rested a while, for what lies under it then, and goes when the
  // pointer leaves the area it belongs to.
  let tipArea = null, tipTimer = 0, pointerPicture = '', resting = null;
  function hideTip() {
    clearTimeout(tipTimer);
    tip.hidden = true;
    tipArea = null;
  }
  function hoverAt(x, y) {
    const h = json(M._page_hover(x, y));
    if (h.pointer !== pointerPicture) {
      pointerPicture = h.pointer;
      canvas.style.cursor = `url(${h.pointer}.png) ${h.hotX} ${h.hotY}, default`;
    }
    return {words: h.tip, area: [h.x, h.y, h.width, h.height]};
  }
  function showTip() {
    const {x, y, left, top} = resting;
    const {words, area} = hoverAt(x, y);
    if (!words) return;
    tipArea = area;
    tip.textContent = words;
    tip.style.left = `${left}px`;
    tip.style.top = `${top + 20}px`;
    tip.hidden = false;
  }
  function hover(e, x, y) {
    const field = canvas.parentElement.getBoundingClientRect();
    resting = {x, y, left: e.clientX - field.left, top: e.clientY - field.top};
    hoverAt(x, y);
    const a = tipArea;
    if (a && x >= a[0] && x < a[0] + a[2] && y >= a[1] && y < a[1] + a[3]) return;
    hideTip();
    tipTimer = setTimeout(showTip, 700);
  }
  canvas.addEventListener('pointerdown', (e) => {
    if (!M) return;
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    hideTip();
    const [x, y] = fieldPoint(e);
    after(M._page_pointer_down(x, y, e.button));
    unlockSound();
  });
  canvas.addEventListener('pointermove', (e) => {
    if (!M) return;
    const [x, y] = fieldPoint(e);
    if (e.buttons) {
      after(M._page_pointer_move(x, y));
    } else {
      hover(e, x, y);
    }
  });
  canvas.addEventListener('pointerup', (e) => {
    if (!M) return;
    const [x, y] = fieldPoint(e);
    after(M._page_pointer_up(x, y, e.button));
  });
  canvas.addEventListener('pointerleave', hideTip);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // --- A pad for devices with no keyboard: the keypad's codes, released as a key is.
  const pad = document.getElementById('pad');
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) pad.hidden = false;
  pad.addEventListener('pointerup', (e) => {
    const code = e.target.dataset && e.target.dataset.code;
    if (!code || !M) return;
    e.preventDefault();
    after(withString(code, (c) => M._page_key_up(c, 1)));
    unlockSound();
  });

  // --- The controls: a new game, the recording saved, a recording opened or dropped.
  // A new game from the controls, or from the ended screen's own button.
  for (const id of ['new-game', 'again']) {
    document.getElementById(id).addEventListener('click', () => {
      if (!M) return;
      newGame();
      unlockSound();
    });
  }
  const save = document.getElementById('save');
  save.addEventListener('click', (e) => {
    if (!M) return e.preventDefault();
    if (save.href.startsWith('blob:')) URL.revokeObjectURL(save.href);
    save.href = URL.createObjectURL(new Blob([pirunamo.recording()], {type: 'text/plain'}));
    const t = new Date(), two = (n) => String(n).padStart(2, '0');
    save.download = `pirunamo-${t.getFullYear()}${two(t.getMonth() + 1)}${two(t.getDate())}-` +
                    `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}.scn`;
  });
  const picker = document.querySelector('input[type=file]');
  picker.addEventListener('change', () => {
    if (picker.files.length) openFile(picker.files[0]);
    picker.value = '';
  });
  document.addEventListener('dragover', (e) => e.preventDefault());
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    if (e.dataTransfer.files.length) openFile(e.dataTransfer.files[0]);
  });

  window.addEventListener('resize', fit);
  fit();
  fitOnRatioChange();

  createPirunamo({
    instantiateWasm: (imports, receive) => {
      window.pirunamoWasm.then((compiled) => WebAssembly.instantiate(compiled, imports)
        .then((instance) => receive(instance, compiled)))
        .catch((e) => firstFrame.reject(e));
      return {};
    },
  }).then((module) => {
    M = module;
    facts = json(M._page_facts());
    canvas.width = facts.width;
    canvas.height = facts.height;
    image = context.createImageData(facts.width, facts.height);
    fit();
    newGame();
    performance.mark('first-frame');
    firstFrame.resolve();
    // The controls' text is laid out after the field's first frame, which need not wait for fonts.
    document.getElementById('controls').hidden = false;
    for (const name of facts.cues) loadCue(name);
  }, (e) => firstFrame.reject(e));
})();
