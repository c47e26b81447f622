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
    replay: (recording) => replayGiven(recording),
  };

  // Strings and bytes into and out of the module.
  const text = (pointer) => M.UTF8ToString(pointer);
  const json = (pointer) => JSON.parse(M.UTF8ToString(pointer));
  function allocate(size) {
    const at = M._malloc(size);
    if (!at) throw new Error(`the game has no room for ${size} more bytes`);
    return at;
  }
  function withString(s, use) {
    const size = M.lengthBytesUTF8(s) + 1, at = allocate(size);
    M.stringToUTF8(s, at, size);
    try { return use(at); } finally { M._free(at); }
  }
  function withBytes(bytes, use) {
    const at = allocate(Math.max(1, bytes.length));
    M.HEAPU8.set(bytes, at);
    try { return use(at, bytes.length); } finally { M._free(at); }
  }

  // --- Sound: one voice, every cue through the gain node the page shows as audioOutput.
  // Made once the field's first frame is on the screen, before the player's first key or click is
  // likely: opening the audio device can hold the page up for a tenth of a second or more, which
  // would otherwise fall on the first frame or between two ticks around that key. It stays silent
  // (suspended) until the player's first key or click resumes it.
  let audio = null, output = null;
  const cueBuffers = new Map();
  let voice = null;
  function startAudio() {
    const Audio = window.AudioContext || window.webkitAudioContext;
    if (audio || !Audio) return;
    audio = new Audio();
    output = audio.createGain();
    output.connect(audio.destination);
    if (M) for (const name of facts.cues) cueBuffer(name);  // the cues that came before the output
  }
  Object.defineProperty(pirunamo, 'audioOutput', {get() { startAudio(); return output; }, enumerable: true});
  // Resumed inside the player's key or click itself, as WebKit starts no output from a later timer.
  // Resuming can hold the page up to 20 ms, so it is done at a moment of the gesture with room
  // before the next tick: as its key or button goes down if there is room then, else as it ends,
  // after running there, on time, the ticks that fall due until there is room.
  const RESUME_ROOM_MS = 16, RESUME_WAIT_MS = 60;
  let resuming = false;
  function unlockSound(gestureEnds) {
    startAudio();  // a key or click before the first frame was shown
    if (!audio || audio.state === 'running' || resuming) return;
    const room = () => (M ? M._page_next_due() - performance.now() : Infinity);
    if (!gestureEnds && room() < RESUME_ROOM_MS) return;
    const until = performance.now() + RESUME_WAIT_MS;
    while (room() < RESUME_ROOM_MS && performance.now() < until) {
      if (room() <= 0) tick();
    }
    resuming = true;
    const done = () => { resuming = false; };
    audio.resume().then(done, done);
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
  // Each cue fetched, checked and converted by the module. One that fails, is over 2 MiB (as the
  // window refuses it, before it is read whole) or has not arrived within CUE_WAIT_MS plays the beep.
  const CUE_BYTES = 2 << 20, CUE_WAIT_MS = 5000;
  async function loadCue(name) {
    let bytes = new Uint8Array(0);
    const late = new AbortController();
    const timeout = setTimeout(() => late.abort(), CUE_WAIT_MS);
    try {
      const response = await fetch(name, {signal: late.signal});
      if (response.ok && !(Number(response.headers.get('Content-Length')) > CUE_BYTES)) {
        bytes = await bodyOfAtMost(response, CUE_BYTES) || bytes;
      }
    } catch (e) { /* the beep */ }
    clearTimeout(timeout);
    late.abort();
    try {
      withString(name, (n) => withBytes(bytes, (at, size) => M._page_load_cue(n, at, size)));
    } catch (e) { return; /* no room: no cue */ }
    cueBuffer(name);
  }
  // A response's body, or null once it runs past most bytes, read no further.
  async function bodyOfAtMost(response, most) {
    const reader = response.body.getReader(), parts = [];
    let size = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      size += value.length;
      if (size > most) { reader.cancel().catch(() => {}); return null; }
      parts.push(value);
    }
    const whole = new Uint8Array(size);
    let at = 0;
    for (const part of parts) { whole.set(part, at); at += part.length; }
    return whole;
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

  // --- The canvas: repainted at once after every call that changed what shows, where it changed.
  function draw() {
    const count = M._page_paint();
    // The frame read where the module painted it, with no copy; anew only once its memory has grown.
    if (image.data.buffer !== M.HEAPU8.buffer) {
      const at = M._page_pixels();
      image = new ImageData(new Uint8ClampedArray(M.HEAPU8.buffer, at, facts.width * facts.height * 4), facts.width);
    }
    const rects = new Int32Array(M.HEAPU8.buffer, M._page_changed(), count * 4);
    for (let k = 0; k < rects.length; k += 4) {
      context.putImageData(image, 0, 0, rects[k], rects[k + 1], rects[k + 2], rects[k + 3]);
    }
  }
  // Whole device pixels for each of the field's: the fewest that make it at least its own size in
  // CSS pixels, fewer where the window is too small for that and the controls under it. On a narrow
  // screen as many as fit, or the room's whole width where whole pixels would leave a quarter of it.
  const CONTROLS = 48;  // CSS pixels under the field for the controls' row
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const root = document.documentElement;
    const room = Math.max(120, root.clientWidth - 16), tall = Math.max(120, root.clientHeight - 16 - CONTROLS);
    const want = Math.max(1, Math.ceil(ratio - 1e-6));
    let scale;
    if (facts.width * want / ratio > room) {
      scale = Math.floor(room * ratio / facts.width) / ratio;
      if (facts.width * scale < room * 0.75) scale = room / facts.width;
    } else {
      let pixels = want;
      while (pixels > 1 && facts.height * pixels / ratio > tall) --pixels;
      scale = pixels / ratio;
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
    if (c.said) lastSaid = c.said[c.said.length - 1];
    if (c.finalState) finalState = c.finalState;
    if (c.result) sayResult(c);
    if (c.ended && !ended) showEnded(true);
    if (c.stopped && !c.replayEnded) say('ゲームが止まりました。', 'The game has stopped.', c.stopped);
    if (c.replayEnded) sayReplayEnded(c.replayEnded);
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
    if (document.hidden) return;  // paused; visibilitychange resumes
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

  // The status line: a message in Japanese and in English, and where there is one, the module's own
  // line (a bad recording's reason) as a detail to open. Announced to screen readers as it changes.
  function say(ja = '', en = '', detail = '') {
    message.replaceChildren();
    const part = (tag, lang, words) => {
      const e = document.createElement(tag);
      e.lang = lang;
      e.textContent = words;
      message.append(e);
      return e;
    };
    if (ja) part('span', 'ja', ja);
    if (en) part('span', 'en', en);
    if (detail) {
      const more = document.createElement('details');
      const summary = document.createElement('summary');
      summary.textContent = '詳細 (details)';
      const line = document.createElement('code');
      line.textContent = detail;
      more.append(summary, line);
      message.append(more);
    }
  }
  // The result as the field shows it, with the time it took in English too.
  function sayResult(c) {
    const [h, m, sec] = (c.resultTime.match(/\d+/g) || []).map(Number);
    const took = h ? `${h} h ${m} min ${sec} s` : m ? `${m} min ${sec} s` : `${sec} s`;
    say(`${c.resultWords} かかった時間は、${c.resultTime}`,
        `${c.result === 'won' ? 'The mermaid is saved' : 'The mermaid was eaten'}: the game took ${took}.`);
    if (checking) message.append(...checkShown);  // a check under way keeps its progress and its cancel
  }
  function sayReplayEnded(how) {
    const next = ['新しいゲームで遊べます。', '新しいゲーム (New game) starts a game.'];
    if (how === 'asRecorded') {
      say(`記録の再生が終わりました。記録どおりでした。${next[0]}`,
          `The recording has played to its end, just as it was recorded. ${next[1]}`);
    } else if (how === 'departed') {
      say(`記録の再生が終わりました。途中から記録と違う動きになりました。${next[0]}`,
          `The replay ended: the game went differently from the recording. ${next[1]}`, lastSaid);
    } else {
      say(`記録の途中で再生できなくなりました。${next[0]}`,
          `The replay stopped: the rest of the recording cannot be played. ${next[1]}`, lastSaid);
    }
  }

  function newGame() {
    if (waiting) { waiting.reject(new Error('a new game took the replay\'s place')); waiting = null; }
    document.title = facts.title;
    showEnded(false);
    say();
    after(M._page_new_game(performance.now()));
  }

  // --- Recordings opened: refused before a byte is read when over MAX_RECORDING, checked whole in a
  // worker (checker.js, in bounded memory, as pirunamo-sim --check checks) while the game plays on and
  // the player may cancel, then copied into the module once and replayed. A bad one gets the
  // checker's line and changes nothing.
  // A game records about 3 MB an hour: 64 MiB is a day of play, and bounds what the module, whose
  // memory a page can never give back, takes for a replay.
  const MAX_RECORDING = 64 << 20;
  const SLICE = 4 << 20;  // bytes copied into the module at a time
  let checking = null;    // the check under way: {worker, cancel(why)}
  let checkShown = [];    // its progress bar and cancel button
  let opening = 0;        // counts recordings opened: a later one takes an earlier one's place

  // A recording as the script interface takes it (text, bytes or a file) turned into a Blob, and
  // replayed; anything else is refused. Never throws: the promise is rejected.
  function replayGiven(recording) {
    try {
      if (recording instanceof Blob) return replay(recording, 'the recording');
      if (typeof recording === 'string') return replay(new Blob([recording]), 'the recording');
      if (recording instanceof ArrayBuffer || ArrayBuffer.isView(recording)) {
        if (recording.byteLength > MAX_RECORDING) return Promise.reject(tooBig(recording.byteLength));
        return replay(new Blob([recording]), 'the recording');
      }
      return Promise.reject(refused('その記録は再生できません。', 'This recording cannot be played.',
                                    'pirunamo.replay() takes a recording as text, bytes or a file'));
    } catch (e) {
      return Promise.reject(refused('その記録は再生できません。', 'This recording cannot be played.', String(e)));
    }
  }
  // Says why a recording is not replayed; the error to reject its promise with.
  function refused(ja, en, detail) {
    say(ja, en, detail);
    return new Error(detail);
  }
  const tooBig = (size) => refused('その記録は大きすぎます。', 'This recording is too big.',
      `the recording holds ${(size / 1048576).toFixed(1)} MiB; the page replays at most ${MAX_RECORDING >> 20} MiB`);

  // Resolves with the checker's one line ('' when the recording plays), or rejects with why it could
  // not check it; progress(bytes) as it reads.
  function checkInWorker(blob, progress) {
    return new Promise((resolve, reject) => {
      const worker = new Worker('checker.js');
      const end = () => { worker.terminate(); if (checking && checking.worker === worker) checking = null; };
      checking = {worker, cancel: (why) => { end(); reject(why); }};
      worker.onmessage = ({data}) => {
        if ('read' in data) return progress(data.read);
        end();
        if ('line' in data) resolve(data.line);
        else if ('unreadable' in data) reject(refused('その記録は読めません。', 'This recording cannot be read.',
                                                     `cannot read the recording: ${data.unreadable}`));
        else reject(refused('その記録を確かめられません。', 'This recording cannot be checked.', data.failed));
      };
      worker.onerror = (e) => {
        e.preventDefault();
        end();
        reject(refused('その記録を確かめられません。', 'This recording cannot be checked.',
                       `checker.js: ${e.message || 'it did not run'}`));
      };
      // The page's own compiled module, or where an engine cannot send one, the worker compiles its own.
      window.pirunamoWasm.then((wasm) => {
        try { worker.postMessage({wasm, blob}); } catch (e) { worker.postMessage({blob}); }
      });
    });
  }
  // The status line while a check runs: how far it has read, and a button that cancels it.
  function showChecking(size) {
    say('記録を確かめています。', 'Checking the recording.');
    const bar = document.createElement('progress');
    bar.max = Math.max(1, size);
    bar.value = 0;
    const cancel = document.createElement('button');
    cancel.type = 'button';
    cancel.id = 'cancel-check';
    cancel.textContent = '取り消す (cancel)';
    cancel.addEventListener('click', () => {
      if (!checking) return;
      say('記録の確認を取り消しました。', 'The check of the recording was cancelled.');
      checking.cancel(new Error('the check of the recording was cancelled'));
    });
    checkShown = [bar, cancel];
    message.append(bar, cancel);
    return (read) => { bar.value = read; };
  }

  // Resolves with the recording's final state once its replay ends, or rejects with the line said
  // about it.
  async function replay(blob, name) {
    const mine = ++opening;
    if (checking) checking.cancel(new Error('another recording took its place'));
    if (!M) throw new Error('the game has not loaded');
    if (blob.size > MAX_RECORDING) throw tooBig(blob.size);
    // A folder given as a file reads as nothing in some engines: reading its first byte (or, at no
    // size, the file itself) says it cannot be read.
    try {
      await (blob.size ? blob.slice(0, 1) : blob).arrayBuffer();
    } catch (e) {
      throw refused('その記録は読めません。', 'This recording cannot be read.',
                    `cannot read the recording: ${e.message || e.name}`);
    }
    if (mine !== opening) throw new Error('another recording took its place');
    const line = await checkInWorker(blob, showChecking(blob.size));
    if (mine !== opening) throw new Error('another recording took its place');
    if (line) throw refused('その記録は再生できません。', 'This recording cannot be played.', line);
    // The recording into the module, once, a slice at a time.
    const at = M._page_replay_text(blob.size);
    if (!at && blob.size) {
      throw refused('その記録を入れる場所がありません。', 'There is no room for this recording.',
                    `the game has no room for ${blob.size} more bytes`);
    }
    for (let done = 0; done < blob.size;) {
      let part;
      try {
        part = new Uint8Array(await blob.slice(done, done + SLICE).arrayBuffer());
      } catch (e) {
        if (mine !== opening) throw new Error('another recording took its place');
        throw refused('その記録は読めません。', 'This recording cannot be read.',
                      `cannot read the recording: ${e.message || e.name}`);
      }
      if (mine !== opening) throw new Error('another recording took its place');
      if (!part.length) break;
      M.HEAPU8.set(part, at + done);
      done += part.length;
    }
    if (waiting) waiting.reject(new Error('another replay took its place'));
    const promise = new Promise((resolve, reject) => { waiting = {resolve, reject}; });
    lastSaid = '';
    finalState = '';
    let c;
    try {
      c = withString(name, (n) => json(M._page_replay(n, performance.now())));
    } catch (e) {
      c = {error: `the replay could not start: ${e}`};  // no room in the module
    }
    if (c.error) {
      waiting.reject(refused('その記録は再生できません。', 'This recording cannot be played.', c.error));
      waiting = null;
      return promise;
    }
    showEnded(false);
    say('記録を再生しています。最後まで再生すると終わります。新しいゲームを押すと止まります。',
        'Playing a recording. It ends at its last line; 新しいゲーム (New game) stops it.');
    after(c);
    return promise;
  }
  function openFile(file) {
    if (!M || !file) return;
    replay(file, `'${file.name}'`).catch(() => {});
  }

  // --- Keys: the game's keys keep the page from scrolling; each release is Form_Keyup. A key that
  // acts on the focused control goes to it alone (Enter on a button, a link or the file picker, Space
  // on a button or the picker); every other key reaches the game, whatever has the focus.
  const GAME_KEYS = /^(Arrow(Left|Up|Right|Down)|Numpad[0-9]|NumpadDecimal|NumpadEnter|Digit[0-9]|Key[UIOJKL]|Space|Enter)$/;
  const numLockOn = (e) => !e.code.startsWith('Numpad') || /^[0-9.,]$/.test(e.key);
  function forControl(e) {
    const t = e.target, enter = e.code === 'Enter' || e.code === 'NumpadEnter';
    const control = t instanceof HTMLButtonElement || t instanceof HTMLInputElement || t.localName === 'summary';
    return (enter && (control || t instanceof HTMLAnchorElement)) || (e.code === 'Space' && control);
  }
  const gameKey = (e) => !e.ctrlKey && !e.altKey && !e.metaKey && GAME_KEYS.test(e.code);
  const toControl = new Set();  // keys gone down on a control, whose release is the control's too
  const held = new Map();       // keys down for the game: code -> Num Lock's state
  const letGone = new Set();    // keys let go as the page lost the focus, whose own release is spent
  function release(code, numLock) {
    held.delete(code);
    after(withString(code, (c) => M._page_key_up(c, numLock ? 1 : 0)));
  }
  // The control acts here rather than by the browser's default, which some engines skip in a
  // window without the system's focus: Enter as it goes down, Space as it comes up, as buttons do.
  window.addEventListener('keydown', (e) => {
    if (!M) return;
    if (forControl(e)) {
      e.preventDefault();
      if (!e.repeat) toControl.add(e.code);
      if (!e.repeat && e.code !== 'Space') e.target.click();
    } else if (gameKey(e)) {
      e.preventDefault();
      if (!e.repeat) {
        letGone.delete(e.code);
        held.set(e.code, numLockOn(e));
        after(withString(e.code, (c) => M._page_key_down(c)));
      }
    }
    unlockSound();
  });
  window.addEventListener('keyup', (e) => {
    if (!M) return;
    unlockSound(true);
    if (toControl.delete(e.code)) {
      e.preventDefault();
      if (e.code === 'Space' && e.target === document.activeElement) e.target.click();
      return;
    }
    if (gameKey(e)) e.preventDefault();
    if (letGone.delete(e.code)) return;
    release(e.code, numLockOn(e));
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
    unlockSound(true);
  });
  canvas.addEventListener('pointerleave', hideTip);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // --- A pad for devices with no keyboard: the keypad's codes, released as a key is; a button
  // acts as it is let go, or on Enter and Space when it has the focus.
  const pad = document.getElementById('pad');
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) pad.hidden = false;
  const padCode = (e) => e.target.closest && e.target.closest('button') && e.target.closest('button').dataset.code;
  let padHeld = null;
  pad.addEventListener('pointerdown', (e) => { padHeld = padCode(e) || null; });
  pad.addEventListener('pointerup', (e) => {
    const code = padCode(e);
    const pressed = padHeld === code;  // pressed here, and not let go with the focus
    padHeld = null;
    if (!code || !M || !pressed) return;
    e.preventDefault();
    release(code, true);
    unlockSound(true);
  });
  pad.addEventListener('click', (e) => {
    const code = padCode(e);
    if (code && M && e.detail === 0) release(code, true);  // from the keyboard: a pointer acted on pointerup
  });

  // --- Leaving the page: keys and pad buttons held are let go; while hidden the game pauses (no
  // ticks) and says so on return, resuming with one late tick as the timers do after any delay.
  let paused = false;
  function letGo() {
    if (!M) return;
    for (const [code, numLock] of [...held]) {
      letGone.add(code);
      release(code, numLock);
    }
    if (padHeld) release(padHeld, true);
    padHeld = null;
    hideTip();
  }
  window.addEventListener('blur', letGo);
  document.addEventListener('visibilitychange', () => {
    if (!M) return;
    if (document.hidden) {
      letGo();
      paused = M._page_next_due() !== Infinity;
      clearTimeout(timer);
    } else if (paused) {
      paused = false;
      say('ページが隠れている間、ゲームは止まっていました。', 'The game was paused while the page was hidden.');
      schedule();
    }
  });

  // --- The controls: a new game, the recording saved, a recording opened or dropped.
  // A new game from the controls, or from the ended screen's own button.
  for (const id of ['new-game', 'again']) {
    document.getElementById(id).addEventListener('click', () => {
      if (!M) return;
      newGame();
      unlockSound(true);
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

  // The game could not be loaded: said in both languages with the file that failed, and ready rejected.
  function notLoaded(detail) {
    say('ゲームを読み込めませんでした。', 'The game could not be loaded.', detail);
    firstFrame.reject(new Error(`the game could not be loaded: ${detail}`));
  }
  function start(module) {
    M = module;
    // The module's memory in bytes, which grows as it needs and is never given back.
    Object.defineProperty(pirunamo, 'heapBytes', {get: () => M.HEAPU8.length, enumerable: true});
    facts = json(M._page_facts());
    canvas.width = facts.width;
    canvas.height = facts.height;
    image = context.createImageData(facts.width, facts.height);
    fit();
    newGame();
    performance.mark('first-frame');
    firstFrame.resolve();
    requestAnimationFrame(() => setTimeout(startAudio, 0));  // after the frame is painted
    // The controls' text is laid out after the field's first frame, which need not wait for fonts.
    document.getElementById('controls').hidden = false;
    for (const name of facts.cues) loadCue(name);
  }
  if (typeof createPirunamo !== 'function') {
    // The module's script did not run: a status says why when the host gives one.
    fetch('pirunamo.js', {method: 'HEAD', cache: 'no-store'})
        .then((r) => (r.ok ? 'it is not a script that runs' : `${r.status} ${r.statusText}`), (e) => e.message)
        .then((why) => notLoaded(`pirunamo.js: ${why}`));
    return;
  }
  // The preload's failures already name pirunamo.wasm; the others are named by the file they came from.
  const about = (file, e) => (String(e && e.message).startsWith(file) ? e.message : `${file}: ${e}`);
  createPirunamo({
    instantiateWasm: (imports, receive) => {
      window.pirunamoWasm.then((compiled) => WebAssembly.instantiate(compiled, imports)
        .then((instance) => receive(instance, compiled)))
        .catch((e) => notLoaded(about('pirunamo.wasm', e)));
      return {};
    },
  }).then((module) => {
    try { start(module); } catch (e) { M = null; notLoaded(about('pirunamo.wasm', e)); }
  }, (e) => notLoaded(about('pirunamo.js', e)));
})();
