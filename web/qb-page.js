// The page around the game: it checks that the browser can play, fetches the game's data,
// restores the player's files from the browser's storage, takes the tab's lock, and then runs
// the program (qb.js, qb.wasm), whose platform calls back into the object below for the
// canvas, the input, the sound and the storage (src/platform/web/Page.js).
'use strict';

(function() {
  const kPictureWidth = 512;
  const kPictureHeight = 384;
  // What the game reads, fetched before it starts in one file (web/finish.sh writes it).
  const kDataFolder = '/qb';
  const kPack = 'qb.pack';
  // Where the player's files are, in the program's file system and in the browser's storage.
  const kSaveFolder = '/saves';
  const kRecordingsFolder = kSaveFolder + '/replays/';
  // The page's head has opened the storage (index.html), with this store in it.
  const kStore = window.qbAsked.store;
  const kChunkBytes = 64 * 1024;
  // A touch held this long without moving away is a right click; shorter, a left click.
  const kLongPressMs = 500;
  const kTouchSlop = 16;
  // While a controller is connected its buttons are read this often (the browser sends no
  // events for them), as the desktop reads a pad in use.
  const kPadPollMs = 20;
  const kStickRange = 32767;

  const japanese = (navigator.languages && navigator.languages[0] || navigator.language || '')
                       .toLowerCase().startsWith('ja');
  // The page's own lines, said before the program (and its catalogue) can run, or beside it.
  const kLines = {
    served: ['This page must be served by a web server, not opened as a file: run `make web` ' +
                 'in the game\'s folder and open http://127.0.0.1:8000/',
             'このページはファイルとして開かず、ウェブサーバーから開いてください。ゲームのフォルダー' +
                 'で `make web` を実行し、http://127.0.0.1:8000/ を開きます。'],
    noWasm: ['This browser cannot run WebAssembly, which the game needs.',
             'このブラウザーは WebAssembly を実行できないため、ゲームを遊べません。'],
    download: ['Cannot download %1: %2', '%1 をダウンロードできません: %2'],
    damagedPack: ['the file is damaged (%1)', 'ファイルが壊れています (%1)'],
    storage: ['Cannot open the browser\'s storage (%1): the game plays, but nothing it saves ' +
                  'outlives this page.',
              'ブラウザーの保存領域を開けません (%1)。ゲームは遊べますが、保存した内容はこのページを' +
                  '閉じると失われます。'],
    damaged: ['A stored file is damaged and was left out: %1', '保存されたファイルが壊れているため' +
                  '読み込みませんでした: %1'],
    ended: ['Q.B. has ended. Reload the page to play again.', 'Q.B. は終了しました。もう一度遊ぶには' +
                'ページを再読み込みしてください。'],
    failed: ['Q.B. stopped: %1', 'Q.B. が止まりました: %1'],
    fullscreen: ['Fullscreen', '全画面'],
    files: ['Your files', 'あなたのファイル'],
    filesTitle: ['Play records and recordings (saved in this browser)',
                 'プレイの記録と録画 (このブラウザーに保存)'],
    noFiles: ['None yet.', 'まだありません。'],
    noLock: ['This browser cannot tell its tabs apart; do not play in two at once.',
             'このブラウザーはタブを区別できません。二つのタブで同時に遊ばないでください。'],
  };
  function say(name, ...values) {
    let text = kLines[name][japanese ? 1 : 0];
    values.forEach((v, i) => { text = text.replace('%' + (i + 1), v); });
    return text;
  }
  // The start's steps, for the cost's figures (bench/web-cost.js): when each was done.
  const stepDone = (name) => (value) => {
    performance.mark('qb-' + name);
    return value;
  };
  function showLine(text) {
    const line = document.getElementById('line');
    line.textContent = text;
    line.hidden = false;
    console.error('qb: ' + text);
    label();
  }

  // --- The canvas ---------------------------------------------------------------------------

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('picture');
  const context = canvas.getContext('2d', {alpha: false});
  // The picture at its own size, which the canvas shows enlarged.
  const picture = document.createElement('canvas');
  picture.width = kPictureWidth;
  picture.height = kPictureHeight;
  const pictureContext = picture.getContext('2d', {alpha: false});
  let scale = 0;

  // The largest whole enlargement, in the screen's own pixels, that fits the stage.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const width = stage.clientWidth * ratio, height = stage.clientHeight * ratio;
    const next = Math.max(1, Math.floor(Math.min(width / kPictureWidth, height / kPictureHeight)));
    canvas.style.width = (kPictureWidth * next / ratio) + 'px';
    canvas.style.height = (kPictureHeight * next / ratio) + 'px';
    if (next === scale) return;
    scale = next;
    canvas.width = kPictureWidth * scale;
    canvas.height = kPictureHeight * scale;
    context.imageSmoothingEnabled = false;
    // At once, from the last picture; the program draws it anew, a box crisp, at its next frame.
    // Not before its first: a canvas drawn into is painted with the page, and the paint of a
    // blank one, 3 MB at twice the size, held up the program's start by 5 to 15 ms.
    if (page.shown) context.drawImage(picture, 0, 0, canvas.width, canvas.height);
  }
  new ResizeObserver(fit).observe(stage);
  window.addEventListener('resize', fit);

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      // The whole page, not the picture alone: the bar with the button that leaves fullscreen,
      // and any line the page says, stay on the screen.
      document.documentElement.requestFullscreen().catch(
          (e) => console.error('qb: no fullscreen: ' + e.message));
    }
  }
  const fullscreenButton = document.getElementById('fullscreen');
  fullscreenButton.addEventListener('click', () => { toggleFullscreen(); canvas.focus(); });

  // --- Input --------------------------------------------------------------------------------

  // The queue the program takes from: fields as WebWindow.cpp reads them.
  const kMouseDown = 1, kMouseUp = 2, kMouseMove = 3, kMouseLeave = 4, kKeyDown = 5,
        kCloseAsked = 6, kPadButton = 7, kPadAxis = 8, kPadGone = 9;
  const queue = [];
  let sleeper = null;  // the program's wait: its wake-up and its timer
  function wake() {
    if (!sleeper) return;
    const {wakeUp, timer} = sleeper;
    sleeper = null;
    clearTimeout(timer);
    wakeUp(0);
  }
  function push(kind, fields, key) {
    const all = [kind, 0, 0, 0, 0, 0, 0, 0];
    Object.entries(fields || {}).forEach(([i, v]) => { all[i] = v; });
    queue.push({fields: all, key: key || ''});
    wake();
  }

  // The picture pixel under a point of the page; none off the picture.
  function pixelAt(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * kPictureWidth / box.width);
    const y = Math.floor((event.clientY - box.top) * kPictureHeight / box.height);
    if (x < 0 || y < 0 || x >= kPictureWidth || y >= kPictureHeight) return null;
    return {x, y};
  }
  function click(at, button) {
    push(kMouseMove, {1: at.x, 2: at.y});
    push(kMouseDown, {1: at.x, 2: at.y, 3: button});
    push(kMouseUp, {1: at.x, 2: at.y, 3: button});
  }

  let touch = null;  // the touch held now: where it began, and its long-press timer
  canvas.addEventListener('pointerdown', (event) => {
    sound.start();
    canvas.focus();
    const at = pixelAt(event);
    if (!at) return;
    event.preventDefault();
    if (event.pointerType === 'touch') {
      if (touch) clearTimeout(touch.timer);
      touch = {at, x: event.clientX, y: event.clientY, id: event.pointerId,
               timer: setTimeout(() => { click(touch.at, 2); touch = null; }, kLongPressMs)};
      return;
    }
    // Buttons 0, 1 and 2 are the left, middle and right ones, as the program numbers them.
    if (event.button > 2) return;
    push(kMouseMove, {1: at.x, 2: at.y});
    push(kMouseDown, {1: at.x, 2: at.y, 3: event.button});
  });
  canvas.addEventListener('pointerup', (event) => {
    if (event.pointerType === 'touch') {
      if (touch && touch.id === event.pointerId) {
        clearTimeout(touch.timer);
        click(touch.at, 0);
        touch = null;
      }
      return;
    }
    const at = pixelAt(event);
    if (at && event.button <= 2) push(kMouseUp, {1: at.x, 2: at.y, 3: event.button});
  });
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'touch') {
      // A touch that wanders off is neither a tap nor a long press.
      if (touch && Math.hypot(event.clientX - touch.x, event.clientY - touch.y) > kTouchSlop) {
        clearTimeout(touch.timer);
        touch = null;
      }
      return;
    }
    const at = pixelAt(event);
    if (at) push(kMouseMove, {1: at.x, 2: at.y});
    else push(kMouseLeave);
  });
  canvas.addEventListener('pointerleave', (event) => {
    if (event.pointerType !== 'touch') push(kMouseLeave);
  });
  canvas.addEventListener('pointercancel', () => {
    if (touch) clearTimeout(touch.timer);
    touch = null;
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // The name the program knows a key by: a letter or a digit of the main keys by what it
  // writes on the player's layout, every other key by its place.
  function keyName(event) {
    const k = event.key || '';
    if (!event.code.startsWith('Numpad') && k.length === 1) {
      if (/[a-z]/i.test(k)) return 'Key' + k.toUpperCase();
      if (/[0-9]/.test(k)) return 'Digit' + k;
    }
    return event.code;
  }
  window.addEventListener('keydown', (event) => {
    // The browser's own shortcuts stay the browser's.
    if (event.ctrlKey || event.metaKey) return;
    sound.start();
    if (event.code === 'F11' || (event.altKey && (event.code === 'Enter' ||
                                                  event.code === 'NumpadEnter'))) {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    if (event.altKey) return;
    // Only what is aimed at the game: a key in the files list or on a button is the page's.
    if (event.target !== document.body && event.target !== canvas) return;
    event.preventDefault();
    push(kKeyDown, {4: event.repeat ? 1 : 0, 5: event.shiftKey ? 1 : 0}, keyName(event));
  });

  // Controllers in the browser's standard layout: their buttons' changes and the left stick.
  const pads = new Map();  // by the pad's index: what was last read of it
  let padsSeen = false;
  window.addEventListener('gamepadconnected', () => { padsSeen = true; });
  function readPads() {
    if (!padsSeen || !navigator.getGamepads) return;
    const now = new Set();
    for (const pad of navigator.getGamepads()) {
      if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
      now.add(pad.index);
      const was = pads.get(pad.index) || {buttons: [], axes: [0, 0]};
      const buttons = pad.buttons.map((b) => b.pressed);
      buttons.forEach((down, i) => {
        if (down !== !!was.buttons[i]) push(kPadButton, {3: i, 6: pad.index, 7: down ? 1 : 0});
      });
      const axes = [0, 1].map((i) => Math.round((pad.axes[i] || 0) * kStickRange));
      axes.forEach((value, i) => {
        if (value !== was.axes[i]) push(kPadAxis, {3: i, 6: pad.index, 7: value});
      });
      pads.set(pad.index, {buttons, axes});
    }
    for (const index of [...pads.keys()]) {
      if (!now.has(index)) {
        pads.delete(index);
        push(kPadGone, {6: index});
      }
    }
  }

  // --- Sound --------------------------------------------------------------------------------

  // Web Audio, started on the player's first click or key, as browsers require; each channel
  // plays its waves one after another. Resting (suspended) once everything has played.
  const sound = (function() {
    const AudioContextType = window.AudioContext || window.webkitAudioContext;
    let audio = null;
    const waves = new Map();
    let nextWave = 1;
    const channelEnds = new Map();  // by channel: when what is queued there ends
    const channelSources = new Map();
    let playingUntil = 0;
    return {
      available: () => !!AudioContextType,
      start() {
        if (!AudioContextType) return;
        if (!audio) {
          try {
            audio = new AudioContextType();
          } catch (e) {
            console.error('qb: no sound: ' + e.message);
            return;
          }
        }
        if (audio.state === 'suspended') audio.resume().catch(() => {});
      },
      wave(planar, frames, channels, rate) {
        const id = nextWave++;
        waves.set(id, {planar: planar.slice(), frames, channels, rate, buffer: null});
        return id;
      },
      release(id) { waves.delete(id); },
      play(channel, id, clear, times) {
        const wave = waves.get(id);
        // Before the player's first click or key the browser lets nothing sound.
        if (!wave || !audio || wave.frames === 0) return;
        if (!wave.buffer) {
          wave.buffer = audio.createBuffer(wave.channels, wave.frames, wave.rate);
          for (let c = 0; c < wave.channels; ++c)
            wave.buffer.copyToChannel(wave.planar.subarray(c * wave.frames, (c + 1) * wave.frames), c);
        }
        if (audio.state === 'suspended') audio.resume().catch(() => {});
        if (clear) {
          for (const s of channelSources.get(channel) || []) s.stop();
          channelSources.set(channel, []);
          channelEnds.set(channel, 0);
        }
        let at = Math.max(audio.currentTime, channelEnds.get(channel) || 0);
        const sources = (channelSources.get(channel) || []).filter((s) => s.qbEnd > audio.currentTime);
        for (let i = 0; i < times; ++i) {
          const source = audio.createBufferSource();
          source.buffer = wave.buffer;
          source.connect(audio.destination);
          source.start(at);
          at += wave.buffer.duration;
          source.qbEnd = at;
          sources.push(source);
        }
        channelSources.set(channel, sources);
        channelEnds.set(channel, at);
        playingUntil = Math.max(playingUntil, at);
      },
      rest() {
        // A moment after the last sound, so that its tail is heard out.
        if (audio && audio.state === 'running' && audio.currentTime > playingUntil + 0.5)
          audio.suspend().catch(() => {});
      },
    };
  })();

  // --- The player's files in the browser's storage -------------------------------------------

  // Each file of the save folder in chunks of kChunkBytes, keyed [path, number]: a recording
  // that grows by a line rewrites only its last chunk. A change is a list of puts (a chunk's
  // bytes) and cuts (a file's chunks from a number on removed; from 0, the file).
  //
  // The page cannot wait for the storage while it is being left (pagehide), and a browser may
  // drop what is still being written then: what the close writes goes to the storage and, as
  // well, to a journal in the page's synchronous storage (localStorage), which the next start
  // puts into the storage before anything else.
  const kJournal = 'qb-journal';
  const storage = (function() {
    let db = null;
    const known = new Map();  // path -> what storage holds of it: {node, size, stamp, chunks}
    let recordingWritten = false;
    let failure = null;
    let program = null;

    // Every file stored: path -> Map(number -> bytes), and the keys that hold no file.
    function readAll() {
      return new Promise((resolve, reject) => {
        const files = new Map(), damaged = [];
        const request = db.transaction(kStore, 'readonly').objectStore(kStore).openCursor();
        request.onsuccess = () => {
          const cursor = request.result;
          if (!cursor) {
            resolve({files, damaged});
            return;
          }
          const key = cursor.key, value = cursor.value;
          const fine = Array.isArray(key) && key.length === 2 && typeof key[0] === 'string' &&
                       key[0].startsWith(kSaveFolder + '/') && !key[0].includes('/../') &&
                       Number.isInteger(key[1]) && key[1] >= 0 && value instanceof Uint8Array;
          if (!fine) {
            damaged.push(JSON.stringify(key));
          } else {
            if (!files.has(key[0])) files.set(key[0], new Map());
            files.get(key[0]).set(key[1], value);
          }
          cursor.continue();
        };
        request.onerror = () => reject(request.error);
      });
    }

    function apply(files, change) {
      for (const [p, from] of change.cuts) {
        const chunks = files.get(p);
        if (!chunks) continue;
        for (const i of [...chunks.keys()]) if (i >= from) chunks.delete(i);
        if (from === 0) files.delete(p);
      }
      for (const [p, i, bytes] of change.puts) {
        if (!files.has(p)) files.set(p, new Map());
        files.get(p).set(i, bytes);
      }
    }

    function write(change, done, fail) {
      const transaction = db.transaction(kStore, 'readwrite', {durability: 'strict'});
      const store = transaction.objectStore(kStore);
      for (const [p, from] of change.cuts) store.delete(IDBKeyRange.bound([p, from], [p, Infinity]));
      for (const [p, i, bytes] of change.puts) store.put(bytes, [p, i]);
      transaction.oncomplete = done;
      transaction.onabort = transaction.onerror =
          () => fail(transaction.error || new Error('the storage refused'));
    }

    const toBase64 = (bytes) => {
      let s = '';
      for (let i = 0; i < bytes.length; ++i) s += String.fromCharCode(bytes[i]);
      return btoa(s);
    };
    const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

    function journal(change) {
      try {
        const was = JSON.parse(localStorage.getItem(kJournal) || '[]');
        was.push({cuts: change.cuts, puts: change.puts.map(([p, i, b]) => [p, i, toBase64(b)])});
        localStorage.setItem(kJournal, JSON.stringify(was));
      } catch (e) {
        console.error('qb: cannot keep the close in the page\'s journal: ' + e.message);
      }
    }
    function readJournal() {
      try {
        return JSON.parse(localStorage.getItem(kJournal) || '[]').map((c) => ({
          cuts: c.cuts, puts: c.puts.map(([p, i, t]) => [p, i, fromBase64(t)])}));
      } catch (e) {
        console.error('qb: the page\'s journal is damaged and was left out: ' + e.message);
        return [];
      }
    }

    function nodeOf(p) {
      try {
        return program.FS.lookupPath(p).node;
      } catch (e) {
        return null;
      }
    }

    // The files of the save folder as they stand in the program's file system.
    function walk(folder, into) {
      const FS = program.FS;
      for (const name of FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const p = folder + '/' + name;
        const node = nodeOf(p);
        if (!node) continue;
        if (FS.isDir(node.mode)) walk(p, into);
        else if (FS.isFile(node.mode)) into.set(p, node);
      }
      return into;
    }

    // What changed in the save folder since the storage was last told; `known` then says it.
    function changes() {
      const now = walk(kSaveFolder, new Map());
      const change = {puts: [], cuts: []};
      for (const [p, node] of now) {
        const size = node.usedBytes || 0;
        let contents = node.contents || new Uint8Array(0);
        if (!ArrayBuffer.isView(contents)) contents = Uint8Array.from(contents);
        const was = known.get(p);
        if (was && was.node === node && was.stamp === node.timestamp && was.size === size) continue;
        const chunks = Math.max(1, Math.ceil(size / kChunkBytes));
        // A file that only grew has its last chunks written again; any other, all of them.
        const from = was && was.node === node && size >= was.size ? Math.floor(was.size / kChunkBytes) : 0;
        // The file system holds a file's bytes as whatever array it wrote them from (signed,
        // when they came from the program's memory): stored as bytes, a copy of them.
        for (let i = from; i < chunks; ++i) {
          const start = i * kChunkBytes, end = Math.min(size, (i + 1) * kChunkBytes);
          change.puts.push([p, i, new Uint8Array(contents.buffer, contents.byteOffset + start, end - start).slice()]);
        }
        if (was && was.chunks > chunks) change.cuts.push([p, chunks]);
        known.set(p, {node, size, stamp: node.timestamp, chunks});
      }
      for (const p of [...known.keys()]) {
        if (now.has(p)) continue;
        change.cuts.push([p, 0]);
        known.delete(p);
      }
      return change;
    }

    // Writes what changed into the storage, in one transaction. `done` is called once the
    // storage holds it, or has refused it (the failure is kept for the game to say); at once
    // while the page is being left, which leaves no time to wait.
    function sync(done) {
      recordingWritten = false;
      if (!db || !program) {
        done();
        return;
      }
      const change = changes();
      if (change.puts.length === 0 && change.cuts.length === 0) {
        done();
        return;
      }
      const named = change.puts.length ? change.puts[0][0] : change.cuts[0][0];
      let finished = false;
      const finish = () => {
        if (!finished) {
          finished = true;
          done();
        }
      };
      const fail = (e) => {
        failure = {reason: (e.name ? e.name + ': ' : '') + e.message, path: named};
        console.error('qb: cannot keep ' + named + ' in the browser\'s storage: ' + failure.reason);
        // Not known to be stored, any of it: the next time writes every file again.
        for (const state of known.values()) state.node = null;
        finish();
      };
      if (page.leaving) journal(change);
      try {
        write(change, finish, fail);
      } catch (e) {
        fail(e);
        return;
      }
      if (page.leaving) finish();
    }

    return {
      // Every stored file, read as soon as the page starts, while the tab asks for its lock:
      // reading takes nothing from another tab, which may hold the same storage open.
      read() {
        return window.qbAsked.storage.then((opened) => {
          db = opened;
          return readAll();
        }).catch((e) => ({error: e}));
      },
      // The files read, once the tab holds its lock: the refused tab lets the storage go.
      async open(reading, held) {
        const stored = await reading;
        if (!held) {
          if (db) db.close();
          db = null;
          return {files: new Map(), damaged: []};
        }
        try {
          if (stored.error) throw stored.error;
          // What the last close could only journal goes into the storage first.
          const journalled = readJournal();
          if (journalled.length) {
            for (const change of journalled) apply(stored.files, change);
            const all = {cuts: [], puts: []};
            for (const change of journalled) {
              all.cuts.push(...change.cuts);
              all.puts.push(...change.puts);
            }
            await new Promise((resolve, reject) => write(all, resolve, reject));
            localStorage.removeItem(kJournal);
          }
          return stored;
        } catch (e) {
          db = null;
          showLine(say('storage', (e && e.name ? e.name + ': ' : '') + (e && e.message || e)));
          return {files: new Map(), damaged: []};
        }
      },
      // Puts the stored files into the program's file system before it starts.
      restore(FS, stored) {
        FS.mkdirTree(kSaveFolder);
        for (const [p, chunks] of stored.files) {
          const numbers = [...chunks.keys()].sort((a, b) => a - b);
          if (numbers.some((n, i) => n !== i)) {
            showLine(say('damaged', p));
            continue;
          }
          const size = numbers.reduce((n, i) => n + chunks.get(i).length, 0);
          const bytes = new Uint8Array(size);
          let at = 0;
          for (const i of numbers) {
            bytes.set(chunks.get(i), at);
            at += chunks.get(i).length;
          }
          FS.mkdirTree(p.substring(0, p.lastIndexOf('/')));
          FS.writeFile(p, bytes);
          const node = FS.lookupPath(p).node;
          known.set(p, {node, size, stamp: node.timestamp, chunks: numbers.length});
        }
        for (const key of stored.damaged) showLine(say('damaged', key));
      },
      attach(module) { program = module; },
      // A file was written: a save is kept before the game goes on, a recording's line with
      // the next save or before the game waits for input.
      written(p, done) {
        if (p.startsWith(kRecordingsFolder) && !page.leaving) {
          recordingWritten = true;
          done();
          return;
        }
        sync(done);
      },
      // Before the game waits for input: what the last step wrote of its recording.
      beforeWait(done) {
        if (recordingWritten) sync(done);
        else done();
      },
      // Whatever is left unkept, at the end.
      flush(done) { sync(done || (() => {})); },
      takeFailure() {
        const f = failure;
        failure = null;
        return f;
      },
      list() {
        return program ? [...walk(kSaveFolder, new Map()).keys()].sort() : [];
      },
    };
  })();

  // --- The page as the program sees it (Module.page) ----------------------------------------

  // The images the parts of a frame are put through, by their size: a frame's parts are most
  // often those of the frame before (the same rows shimmer on).
  const partImages = new Map();
  const kMostPartImages = 64;
  const kRowsToJoin = 3;
  function partImage(w, h) {
    const key = w * 65536 + h;
    let image = partImages.get(key);
    if (!image) {
      if (partImages.size >= kMostPartImages) partImages.clear();
      image = new ImageData(w, h);
      partImages.set(key, image);
    }
    return image;
  }

  const page = {
    leaving: false,
    shown: false,
    sound,
    storage,
    wait(timeoutMs, wakeUp) {
      readPads();
      if (queue.length || page.leaving) {
        wakeUp(0);
        return;
      }
      storage.beforeWait(() => {
        if (queue.length || page.leaving) {
          wakeUp(0);
          return;
        }
        const wait = padsSeen ? Math.min(timeoutMs, kPadPollMs) : timeoutMs;
        sleeper = {wakeUp, timer: setTimeout(() => {
          sleeper = null;
          wakeUp(0);
        }, wait)};
      });
    },
    take() { return queue.shift() || null; },
    title(text) { document.title = text; },
    icon(rgba, width, height) {
      const c = document.createElement('canvas');
      c.width = width;
      c.height = height;
      c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      // Made into a picture file on the side: the game does not wait for the tab's icon.
      c.toBlob((file) => {
        if (!file) return;
        const link = document.createElement('link');
        link.rel = 'icon';
        link.href = URL.createObjectURL(file);
        document.head.appendChild(link);
      }, 'image/png');
    },
    show(heap, at, width, height, parts) {
      // Each part through an image of its own size (the browser converts the whole of an image
      // it is given, however small the part of it that is put), and every part put before any
      // is enlarged: a picture drawn from is copied whole when it is next written to.
      for (let i = 0; i < parts.length; i += 4) {
        const x = parts[i], y = parts[i + 1], w = parts[i + 2], h = parts[i + 3];
        const part = partImage(w, h);
        for (let row = 0; row < h; ++row) {
          const from = at + ((y + row) * width + x) * 4;
          part.data.set(heap.subarray(from, from + w * 4), row * w * 4);
        }
        pictureContext.putImageData(part, x, y);
      }
      // Enlarged a few rows at a time: parts a row or two apart go as one (the shimmering lines
      // of a question change in pairs).
      const enlarge = (r) => context.drawImage(picture, r.x, r.y, r.w, r.h, r.x * scale,
                                               r.y * scale, r.w * scale, r.h * scale);
      let run = null;
      for (let i = 0; i < parts.length; i += 4) {
        const x = parts[i], y = parts[i + 1], w = parts[i + 2], h = parts[i + 3];
        if (run && y >= run.y && y <= run.y + run.h + kRowsToJoin) {
          const right = Math.max(run.x + run.w, x + w);
          run.x = Math.min(run.x, x);
          run.w = right - run.x;
          run.h = Math.max(run.h, y + h - run.y);
          continue;
        }
        if (run) enlarge(run);
        run = {x, y, w, h};
      }
      if (run) enlarge(run);
      // For the cost's figures (bench/web.sh): when the first picture was in the canvas, as the
      // floor's page marks it.
      if (!page.shown) {
        page.shown = true;
        performance.mark('qb-first-frame');
        requestAnimationFrame(() => setTimeout(label));
      }
    },
    overlay(heap, at, width, height, x, y) {
      context.putImageData(new ImageData(new Uint8ClampedArray(heap.buffer, at, width * height * 4),
                                         width, height), x, y);
    },
    scale() { return scale; },
  };

  // Leaving the page closes the game as the window's close does; merely hiding it does not.
  window.addEventListener('pagehide', () => {
    if (page.leaving) return;
    page.leaving = true;
    push(kCloseAsked);
    storage.flush();
  });

  // --- The player's files for download ------------------------------------------------------

  const filesButton = document.getElementById('files-button');
  const filesPanel = document.getElementById('files');
  // The buttons' words once the game's first picture has been painted: laying out text the
  // first time looks up the system's fonts, which the picture does not wait for.
  function label() {
    fullscreenButton.textContent = say('fullscreen');
    filesButton.textContent = say('files');
    document.getElementById('files-title').textContent = say('filesTitle');
  }
  function download(name, bytes, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }
  // A play record is code page 932, as the desktop writes it; it is offered as UTF-8 text.
  function recordAsUtf8(bytes) {
    const M = page.program;
    const at = M._malloc(bytes.length + 1);
    M.HEAPU8.set(bytes, at);
    const text = M._qb_utf8_from_sjis(at, bytes.length);
    M._free(at);
    const utf8 = M.UTF8ToString(text);
    M._free(text);
    return utf8;
  }
  function listFiles() {
    const list = document.getElementById('files-list');
    list.textContent = '';
    const FS = page.program && page.program.FS;
    const paths = storage.list();
    const records = paths.filter((p) => /^\/saves\/[^/]+\.txt$/.test(p));
    const sessions = paths.filter((p) => p.startsWith(kRecordingsFolder) && p.endsWith('.script'));
    for (const path of records) {
      const name = path.substring(path.lastIndexOf('/') + 1);
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = '#';
      link.textContent = name;
      link.addEventListener('click', (e) => {
        e.preventDefault();
        download(name, recordAsUtf8(FS.readFile(path)), 'text/plain;charset=utf-8');
      });
      item.appendChild(link);
      list.appendChild(item);
    }
    for (const script of sessions.reverse()) {
      const stem = script.substring(kRecordingsFolder.length, script.length - '.script'.length);
      const item = document.createElement('li');
      for (const suffix of ['.script', '.draws']) {
        const path = kRecordingsFolder + stem + suffix;
        if (!paths.includes(path)) continue;
        const link = document.createElement('a');
        link.href = '#';
        link.textContent = stem + suffix;
        link.addEventListener('click', (e) => {
          e.preventDefault();
          download(stem + suffix, FS.readFile(path), 'text/plain;charset=utf-8');
        });
        item.appendChild(link);
        item.appendChild(document.createTextNode(' '));
      }
      list.appendChild(item);
    }
    if (!list.children.length) list.textContent = say('noFiles');
  }
  filesButton.addEventListener('click', () => {
    filesPanel.hidden = !filesPanel.hidden;
    filesButton.setAttribute('aria-expanded', String(!filesPanel.hidden));
    if (!filesPanel.hidden) listFiles();
  });

  // --- Start --------------------------------------------------------------------------------

  // A file the page's head asked for already, else asked for now.
  function asked(name) {
    return window.qbAsked.files[name] || fetch(name);
  }
  function fetchBytes(name) {
    return asked(name).then((response) => {
      if (!response.ok) throw new Error(name + '\u0000' + response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }, (e) => {
      throw new Error(name + '\u0000' + e.message);
    });
  }
  // The game's files out of the pack (web/finish.sh): name -> bytes.
  function unpack(buffer) {
    const bytes = new Uint8Array(buffer);
    const damaged = (why) => new Error(kPack + '\u0000' + say('damagedPack', why));
    let at = 0;
    const line = () => {
      const end = bytes.indexOf(10, at);
      if (end < 0) throw damaged('no end to its list');
      const text = new TextDecoder().decode(bytes.subarray(at, end));
      at = end + 1;
      return text;
    };
    if (line() !== 'QBPACK 1') throw damaged('not a pack');
    const list = [];
    for (let entry = line(); entry !== ''; entry = line()) {
      const m = /^(\d+) ([^/][^\n]*)$/.exec(entry);
      if (!m || m[2].split('/').includes('..')) throw damaged(entry);
      list.push([m[2], Number(m[1])]);
    }
    const files = new Map();
    for (const [name, size] of list) {
      if (at + size > bytes.length) throw damaged(name + ' cut short');
      files.set(name, bytes.subarray(at, at + size));
      at += size;
    }
    if (at !== bytes.length) throw damaged('bytes after its last file');
    return files;
  }
  function failedDownload(e) {
    const [name, why] = String(e.message).split('\u0000');
    showLine(say('download', name, why || e.message));
  }

  // Whether the tab holds the lock the page's head asked for (index.html), which it keeps for
  // as long as the page lives.
  function takeTabLock() {
    return window.qbAsked.lock.then(({held, none}) => {
      if (none) console.error('qb: ' + say('noLock') + ' (' + none + ')');
      return held;
    });
  }

  // The program compiled as it downloads, where the server names it WebAssembly; else once it
  // has come.
  function compileProgram(name) {
    return asked(name).then((response) => {
      if (!response.ok) throw new Error(name + '\u0000' + response.status + ' ' + response.statusText);
      if (WebAssembly.compileStreaming) {
        const spare = response.clone();
        return WebAssembly.compileStreaming(response).catch(
            () => spare.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
      }
      return response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
    }, (e) => {
      throw new Error(name + '\u0000' + e.message);
    });
  }
  function loadScript(name) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = name;
      script.onload = resolve;
      script.onerror = () => reject(new Error(name + '\u0000' + (japanese ? '読み込めません' : 'cannot load')));
      document.head.appendChild(script);
    });
  }

  async function start() {
    if (location.protocol === 'file:') {
      showLine(say('served'));
      return;
    }
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      showLine(say('noWasm'));
      return;
    }
    // Everything at once: the program, its script and the game's data come (the page's head
    // asked for them already) while the storage is read and the tab asks for its lock.
    const program = compileProgram('qb.wasm');
    const script = typeof QB === 'function' ? Promise.resolve() : loadScript('qb.js');
    const fetched = fetchBytes(kPack).then(unpack).then(stepDone('data'));
    program.then(stepDone('compiled'), () => {});
    const reading = storage.read().then(stepDone('storage-read'));
    const lock = takeTabLock().then(stepDone('lock'));
    // A failure is said once, by the first of them to be awaited.
    for (const p of [program, script, fetched]) p.catch(() => {});
    fit();
    // The program starts without waiting for the lock, which a fresh browser can be slow to
    // grant: it asks first thing, before it touches the player's files (takeTab), and the
    // files are put in place then. The refused tab touches none of them.
    const tab = lock.then((held) => storage.open(reading, held).then((stored) => ({held, stored})));
    page.takeTab = (done) => tab.then(({held, stored}) => {
      if (held) storage.restore(page.program.FS, stored);
      stepDone('files-in-place')();
      done(held);
    });
    let files, compiled;
    try {
      files = await fetched;
      compiled = await program;
      await script;
    } catch (e) {
      failedDownload(e);
      return;
    }
    stepDone('start')();
    const module = QB({
      page,
      // The program compiled already: made an instance of at once, as the program expects.
      instantiateWasm(imports, receive) {
        const instance = new WebAssembly.Instance(compiled, imports);
        receive(instance, compiled);
        return instance.exports;
      },
      preRun: [(M) => {
        const FS = M.FS;
        for (const [name, bytes] of files) {
          const path = kDataFolder + '/' + name;
          FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
          // The pack's own bytes, not a copy: nothing else holds them.
          FS.writeFile(path, bytes, {canOwn: true});
        }
      }],
      onRuntimeInitialized() {
        stepDone('running')();
        page.program = this;
        storage.attach(this);
      },
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onExit: (status) => {
        storage.flush();
        if (!page.leaving) showLine(say('ended'));
        console.log('qb: ended with status ' + status);
      },
      onAbort: (what) => showLine(say('failed', what)),
    });
    // The factory hands back the program, which says when it is ready.
    (module.ready || Promise.resolve(module)).then((M) => {
      page.program = M;
      storage.attach(M);
    }, (e) => showLine(say('failed', e && e.message || e)));
    canvas.focus();
  }

  start();
})();
