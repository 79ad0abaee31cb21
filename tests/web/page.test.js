// The page in a real browser: the system's chromium, headless, driven by playwright-core,
// against the page served from build-web/ by the project's own server on a free port of
// its range. Each
// test plays in a browser context of its own, so that its storage starts empty.
//
//   QB_WEB_FOLDER   the built page (build-web/)
//   QB_NATIVE_REPLAY the native qb-replay, for the recording downloaded from the page
//   QB_CHROMIUM     the browser (else chromium on PATH)
//   QB_WEB_PORTS    the ports the test's server may take, FIRST-LAST (8100-8199)
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const {spawn, spawnSync, execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {chromium} = require('playwright-core');

const kWidth = 512, kHeight = 384;
const folder = path.resolve(process.env.QB_WEB_FOLDER || path.join(__dirname, '../../build-web'));
const source = path.resolve(__dirname, '../..');
// Where a player clicks to go on: below the answer rows, on no button.
const kOnward = {x: 10, y: 300};
const kMostClicksToAQuestion = 8;
// The answer rows as the tests' own geometry has them (testkit/AnswerRows.h).
const kRowHeight = 38, kTextLeft = 12, kTextRight = 320, kDividerWidth = 324;
const rowTop = (k) => kRowHeight * k;
const rowMiddle = (k) => rowTop(k) + kRowHeight / 2;

function chromiumPath() {
  if (process.env.QB_CHROMIUM) return process.env.QB_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
}

// --- The server and the browser ------------------------------------------------------------

let server, origin, browser;

test.before(async () => {
  assert.ok(fs.existsSync(path.join(folder, 'qb.wasm')), 'no page built in ' + folder);
  server = spawn('/usr/bin/python3', [path.join(source, 'web/serve.py'), folder,
                                      process.env.QB_WEB_PORTS || '8100-8199'],
                 {stdio: ['ignore', 'pipe', 'inherit']});
  origin = await new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (d) => {
      said += d;
      const m = said.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve(m[0].replace(/\/$/, ''));
    });
    server.on('exit', (code) => reject(new Error('the server ended: ' + code)));
  });
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

// A page of the game in a fresh context (or the one given), with what it says on its console.
async function open(context, options = {}) {
  context = context || await browser.newContext({viewport: {width: 1100, height: 900},
                                                 locale: options.locale || 'ja-JP',
                                                 acceptDownloads: true});
  const page = await context.newPage();
  page.said = [];
  page.on('console', (m) => page.said.push(m.text()));
  page.on('pageerror', (e) => page.said.push('page error: ' + e.message));
  if (options.go !== false) await page.goto(origin + '/');
  return {context, page};
}

// --- Pictures ------------------------------------------------------------------------------

// The picture as the canvas shows it: one pixel of each enlarged block, RGB.
async function picture(page) {
  const data = await page.evaluate(() => {
    const c = document.getElementById('picture');
    const s = c.width / 512;
    const all = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let out = '';
    for (let y = 0; y < 384; ++y) {
      const row = [];
      for (let x = 0; x < 512; ++x) {
        const i = ((y * s) * c.width + x * s) * 4;
        row.push(all[i], all[i + 1], all[i + 2]);
      }
      out += String.fromCharCode(...row);
    }
    return {scale: s, rgb: btoa(out)};
  });
  return {scale: data.scale, rgb: new Uint8Array(Buffer.from(data.rgb, 'base64'))};
}

// A 24-bit BMP of the game's as RGB rows, top first, enlarged by `factor`.
function bmp(file, factor = 1) {
  const b = fs.readFileSync(file);
  const at = b.readUInt32LE(10), w = b.readInt32LE(18), h = b.readInt32LE(22);
  const stride = Math.ceil(w * 3 / 4) * 4;
  const out = new Uint8Array(w * factor * Math.abs(h) * factor * 3);
  for (let y = 0; y < Math.abs(h) * factor; ++y)
    for (let x = 0; x < w * factor; ++x) {
      const sy = Math.floor(y / factor), sx = Math.floor(x / factor);
      const row = h > 0 ? Math.abs(h) - 1 - sy : sy;
      const i = at + row * stride + sx * 3, o = (y * w * factor + x) * 3;
      out[o] = b[i + 2]; out[o + 1] = b[i + 1]; out[o + 2] = b[i];
    }
  return out;
}

function differences(a, b) {
  let n = 0;
  for (let i = 0; i < a.length; i += 3)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++n;
  return n;
}

const white = (p, x, y) => {
  const i = (y * kWidth + x) * 3;
  return p.rgb[i] >= 200 && p.rgb[i + 1] >= 200 && p.rgb[i + 2] >= 200;
};
function answersOnShow(p) {
  let covered = 0;
  for (let x = 0; x < kDividerWidth; ++x)
    for (let y = rowTop(1) - 4; y <= rowTop(1) + 3; ++y)
      if (white(p, x, y)) {
        ++covered;
        break;
      }
  return covered / kDividerWidth > 0.95;
}
// The white text of the five answer rows, pixel by pixel.
function answerInk(p) {
  const ink = [];
  for (let k = 1; k <= 5; ++k)
    for (let y = rowTop(k) + 13; y <= rowTop(k) + 26; ++y)
      for (let x = kTextLeft; x <= kTextRight; ++x) ink.push(white(p, x, y));
  return ink.join('');
}

async function until(what, check, ms = 20000) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    last = await check();
    if (last) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.fail(what + ' did not come in ' + ms + ' ms');
}

// A click on a picture pixel, in the middle of its enlarged block.
async function clickAt(page, at, button = 'left') {
  const box = await page.locator('#picture').boundingBox();
  await page.mouse.click(box.x + (at.x + 0.5) * box.width / kWidth,
                         box.y + (at.y + 0.5) * box.height / kHeight, {button});
}

async function atStart(page) {
  const start = bmp(path.join(folder, 'cg/00.bmp'));
  await until('the start picture', async () => differences((await picture(page)).rgb, start) === 0);
}

async function toTitle(page, press) {
  await atStart(page);
  await press();
  const title = bmp(path.join(folder, 'cg/title.bmp'), 8);
  await until('the title', async () => differences((await picture(page)).rgb, title) === 0);
}

// Presses on until the first question's answers show; the picture then.
async function toFirstQuestion(page, press) {
  await toTitle(page, press);
  for (let n = 0; n < kMostClicksToAQuestion; ++n) {
    const shown = await picture(page);
    if (answersOnShow(shown)) return shown;
    await press();
    await page.waitForTimeout(250);
  }
  return until('the first question', async () => {
    const p = await picture(page);
    return answersOnShow(p) && p;
  });
}

// An answer given with `answer`, then onward until the next question's answers show.
async function nextQuestion(page, before, answer, onward) {
  await answer();
  for (let n = 0; n < kMostClicksToAQuestion; ++n) {
    await page.waitForTimeout(250);
    const p = await picture(page);
    if (answersOnShow(p) && answerInk(p) !== answerInk(before)) return p;
    await onward();
  }
  return until('the next question', async () => {
    const p = await picture(page);
    return answersOnShow(p) && answerInk(p) !== answerInk(before) && p;
  });
}
const onwardByMouse = (page) => () => clickAt(page, kOnward);

// --- The player's files, as the browser's storage holds them ---------------------------------

// Every stored file: path -> bytes, read from the storage itself, not from the game.
async function stored(page) {
  const files = await page.evaluate(async () => {
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open('qb');
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    const all = await new Promise((resolve, reject) => {
      const out = {};
      if (!db.objectStoreNames.contains('files')) {
        resolve(out);
        return;
      }
      const r = db.transaction('files').objectStore('files').openCursor();
      r.onsuccess = () => {
        const c = r.result;
        if (!c) {
          resolve(out);
          return;
        }
        (out[c.key[0]] = out[c.key[0]] || []).push(...c.value);
        c.continue();
      };
      r.onerror = () => reject(r.error);
    });
    db.close();
    return all;
  });
  const out = new Map();
  for (const [p, bytes] of Object.entries(files)) out.set(p, Buffer.from(bytes));
  return out;
}
const text = (files, p) => (files.get(p) || Buffer.alloc(0)).toString('latin1');
const recordings = (files, suffix) => [...files.keys()].filter((p) => p.startsWith('/saves/replays/') && p.endsWith(suffix)).sort();

// --- The scenarios -----------------------------------------------------------------------------

test('the first frame is cg/00.bmp, enlarged crisp by the largest whole scale that fits', async () => {
  const {context, page} = await open();
  await atStart(page);
  const shown = await picture(page);
  // 1100 x 900 less the bar below: twice the picture fits, three times does not.
  assert.strictEqual(shown.scale, 2);
  // Crisp: every pixel of each enlarged block is the block's.
  const blocky = await page.evaluate(() => {
    const c = document.getElementById('picture');
    const all = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    for (let y = 0; y < c.height; ++y)
      for (let x = 0; x < c.width; ++x) {
        const i = (y * c.width + x) * 4, j = ((y & ~1) * c.width + (x & ~1)) * 4;
        if (all[i] !== all[j] || all[i + 1] !== all[j + 1] || all[i + 2] !== all[j + 2]) return false;
      }
    return true;
  });
  assert.ok(blocky, 'the enlarged picture is smoothed');
  // A smaller page takes the picture at one to one.
  await page.setViewportSize({width: 700, height: 500});
  await until('the picture at one to one', async () => (await picture(page)).scale === 1);
  await atStart(page);
  await context.close();
});

test('a click shows the title and a run\'s first answers, by mouse and by keys', async () => {
  // By the mouse: the title, the first question, then a click on its first answer brings the
  // next question.
  {
    const {context, page} = await open();
    const first = await toFirstQuestion(page, onwardByMouse(page));
    await nextQuestion(page, first, () => clickAt(page, {x: 165, y: rowMiddle(1)}), onwardByMouse(page));
    await context.close();
  }
  // By the keys alone: Enter goes on as a click where the pointer was left, 1 answers row 1.
  {
    const {context, page} = await open();
    await page.locator('#picture').focus();
    const enter = () => page.keyboard.press('Enter');
    const first = await toFirstQuestion(page, enter);
    await nextQuestion(page, first, () => page.keyboard.press('1'), enter);
    await context.close();
  }
});

test('a tap on a touch screen and a controller\'s south button go on as a left click', async () => {
  // A tap: the title, then the run.
  {
    const context = await browser.newContext({viewport: {width: 1100, height: 900}, locale: 'ja-JP',
                                              hasTouch: true});
    const {page} = await open(context);
    const tap = async () => {
      const box = await page.locator('#picture').boundingBox();
      await page.touchscreen.tap(box.x + (kOnward.x + 0.5) * box.width / kWidth,
                                 box.y + (kOnward.y + 0.5) * box.height / kHeight);
    };
    await toFirstQuestion(page, tap);
    await context.close();
  }
  // A pad in the browser's standard layout, read as the browser offers it (getGamepads).
  {
    const {context, page} = await open(null, {go: false});
    await context.addInitScript(() => {
      window.qbPad = {index: 0, id: 'a test pad', connected: true, mapping: 'standard', timestamp: 0,
                      buttons: Array.from({length: 17}, () => ({pressed: false, value: 0})),
                      axes: [0, 0, 0, 0]};
      navigator.getGamepads = () => [window.qbPad];
    });
    await page.goto(origin + '/');
    await atStart(page);
    await page.evaluate(() => window.dispatchEvent(new Event('gamepadconnected')));
    const south = async () => {
      await page.evaluate(() => { window.qbPad.buttons[0] = {pressed: true, value: 1}; });
      await page.waitForTimeout(150);
      await page.evaluate(() => { window.qbPad.buttons[0] = {pressed: false, value: 0}; });
    };
    await toFirstQuestion(page, south);
    await context.close();
  }
});

test('F11, Alt+Enter and the button each enter fullscreen and leave it, and reach the game with nothing', async () => {
  const {context, page} = await open();
  await atStart(page);
  const start = (await picture(page)).rgb;
  const fullscreen = () => page.evaluate(() => !!document.fullscreenElement);
  const cases = [
    {what: 'F11', press: () => page.keyboard.press('F11')},
    {what: 'Alt+Enter', press: () => page.keyboard.press('Alt+Enter')},
    {what: 'the button', press: () => page.click('#fullscreen')},
  ];
  for (const c of cases) {
    await page.locator('#picture').focus();
    await c.press();
    await until(c.what + ' entering fullscreen', fullscreen, 5000);
    // The button that leaves it is still on the screen, and the picture still fits it.
    assert.ok(await page.locator('#fullscreen').isVisible(), c.what + ': no button in fullscreen');
    await c.press();
    await until(c.what + ' leaving fullscreen', async () => !(await fullscreen()), 5000);
  }
  // None of them was a key of the game's: Enter alone goes on from the start picture.
  await page.waitForTimeout(300);
  assert.strictEqual(differences((await picture(page)).rgb, start), 0, 'a fullscreen key reached the game');
  await context.close();
});

test('the sound starts with the first click or key, and not before: the start\'s sound is scheduled then', async () => {
  // A browser that lets a page sound only after the player's gesture, as browsers do.
  const strict = await chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-gpu', '--no-first-run', '--autoplay-policy=document-user-activation-required'],
  });
  const startWav = fs.readFileSync(path.join(folder, 'dat/start.wav'));
  // The frames of the start's sound: its data chunk over its block size.
  const frames = (() => {
    const blockAlign = startWav.readUInt16LE(32);
    for (let at = 12; at + 8 <= startWav.length; at += 8 + startWav.readUInt32LE(at + 4)) {
      if (startWav.toString('latin1', at, at + 4) === 'data') return startWav.readUInt32LE(at + 4) / blockAlign;
    }
    throw new Error('no data in start.wav');
  })();
  try {
    const cases = [
      {what: 'a click', gesture: (page) => clickAt(page, kOnward)},
      {what: 'a key', gesture: async (page) => {
        await page.locator('#picture').focus();
        await page.keyboard.press('Enter');
      }},
    ];
    for (const c of cases) {
      const context = await strict.newContext({viewport: {width: 1100, height: 900}, locale: 'ja-JP'});
      await context.addInitScript(() => {
        const audio = window.qbAudio = {contexts: [], started: []};
        const Real = window.AudioContext;
        window.AudioContext = class extends Real {
          constructor(...args) {
            super(...args);
            audio.contexts.push(this);
          }
        };
        const start = AudioBufferSourceNode.prototype.start;
        AudioBufferSourceNode.prototype.start = function(...args) {
          audio.started.push(this.buffer ? this.buffer.length : -1);
          return start.apply(this, args);
        };
      });
      const {page} = await open(context);
      await atStart(page);
      await page.waitForTimeout(500);
      const before = await page.evaluate(() => ({
        running: qbAudio.contexts.filter((a) => a.state === 'running').length,
        started: qbAudio.started.length}));
      assert.deepStrictEqual(before, {running: 0, started: 0}, c.what + ': sound before the gesture');
      await c.gesture(page);
      await until(c.what + ': the audio running', () => page.evaluate(
          () => qbAudio.contexts.length === 1 && qbAudio.contexts[0].state === 'running'), 5000);
      await until(c.what + ': the start\'s sound scheduled', () => page.evaluate(
          (n) => qbAudio.started.includes(n), frames), 5000)
          .catch(async (e) => assert.fail(e.message + ': ' + JSON.stringify(await page.evaluate(() => qbAudio.started))));
      // And it plays: the audio's clock goes on.
      const t0 = await page.evaluate(() => qbAudio.contexts[0].currentTime);
      await until(c.what + ': the audio\'s clock going on', () => page.evaluate(
          (t) => qbAudio.contexts[0].currentTime > t, t0), 5000);
      await context.close();
    }
  } finally {
    await strict.close();
  }
});

// The lines of the session's recording in the storage, from the game's own record of its input.
async function recordedInput(page) {
  const files = await stored(page);
  const scripts = recordings(files, '.script');
  return scripts.length ? text(files, scripts[scripts.length - 1]).split('\n')
      .filter((l) => /^(click|right|middle) /.test(l)) : [];
}

test('on a touch screen a long press is the right click and a tap the left one', async () => {
  const context = await browser.newContext({viewport: {width: 1100, height: 900}, locale: 'ja-JP',
                                            hasTouch: true});
  const {page} = await open(context);
  await atStart(page);
  const start = (await picture(page)).rgb;
  const cdp = await context.newCDPSession(page);
  const box = await page.locator('#picture').boundingBox();
  const touchAt = (at) => ({x: box.x + (at.x + 0.5) * box.width / kWidth,
                            y: box.y + (at.y + 0.5) * box.height / kHeight});
  const hold = async (at, ms) => {
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [touchAt(at)]});
    await page.waitForTimeout(ms);
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  };
  // The recording says what the game took each touch for, where the player touched.
  const cases = [
    {what: 'a long press', touch: () => hold({x: 30, y: 300}, 800), line: 'right 30 300'},
    {what: 'a tap', touch: () => hold({x: 40, y: 310}, 50), line: 'click 40 310'},
  ];
  for (const c of cases) {
    const had = (await recordedInput(page)).length;
    await c.touch();
    await until(c.what + ' recorded', async () => (await recordedInput(page)).length > had)
        .catch((e) => assert.fail(e.message));
    const lines = await recordedInput(page);
    assert.deepStrictEqual(lines.slice(had), [c.line], c.what);
    if (c.line.startsWith('right')) {
      // A right click on the start picture does nothing: no title.
      await page.waitForTimeout(300);
      assert.strictEqual(differences((await picture(page)).rgb, start), 0, c.what + ' went on');
    }
  }
  // The tap went on, as a click does: the title.
  const title = bmp(path.join(folder, 'cg/title.bmp'), 8);
  await until('the title', async () => differences((await picture(page)).rgb, title) === 0);
  // A touch that wanders off before it is let go is neither.
  const had = (await recordedInput(page)).length;
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [touchAt({x: 30, y: 200})]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [touchAt({x: 200, y: 200})]});
  await page.waitForTimeout(700);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await page.waitForTimeout(500);
  await clickAt(page, {x: 50, y: 320});
  await until('the click after it recorded', async () => (await recordedInput(page)).length > had);
  assert.deepStrictEqual((await recordedInput(page)).slice(had), ['click 50 320']);
  await context.close();
});

test('F1, Y, Y, N and Enter reset the count of runs, kept in the storage', async () => {
  const {context, page} = await open();
  // A run started, and the page left: the close kept the count of 1.
  await toFirstQuestion(page, onwardByMouse(page));
  await page.reload();
  await until('the count of 1 kept', async () => text(await stored(page), '/saves/dat/my.dat') === '1\r\n');
  await atStart(page);
  await page.locator('#picture').focus();
  const start = (await picture(page)).rgb;
  await page.keyboard.press('F1');
  for (const key of ['y', 'y', 'n', 'Enter']) {
    // Each box of the prompt over the start picture before its key.
    await until('a box of the reset prompt', async () => differences((await picture(page)).rgb, start) > 1000);
    await page.keyboard.press(key);
    await page.waitForTimeout(300);
  }
  await atStart(page);
  await until('the count reset to 0 in the storage', async () => text(await stored(page), '/saves/dat/my.dat') === '0\r\n');
  await context.close();
});

test('a reload keeps the count of runs', async () => {
  const {context, page} = await open();
  await toFirstQuestion(page, onwardByMouse(page));
  await page.reload();
  await until('the count of 1', async () => text(await stored(page), '/saves/dat/my.dat') === '1\r\n');
  // The next run is the second.
  await toFirstQuestion(page, onwardByMouse(page));
  await page.reload();
  await until('the count of 2', async () => text(await stored(page), '/saves/dat/my.dat') === '2\r\n');
  await context.close();
});

test('a second tab is refused, as a second copy of the game is, in the browser\'s language', async () => {
  const {context, page} = await open();
  await toFirstQuestion(page, onwardByMouse(page));
  const before = await stored(page);
  const second = (await open(context)).page;
  await until('the refusal', async () => second.said.some((s) => s.includes('別のタブで開いています')))
      .catch((e) => assert.fail(e.message + ': ' + second.said.join('\n')));
  // Its canvas shows the game's own error box, over black.
  const shown = await picture(second);
  assert.ok(differences(shown.rgb, new Uint8Array(kWidth * kHeight * 3)) > 1000, 'no box in the second tab');
  // The first tab plays on, and nothing of the player's files changed.
  await clickAt(page, {x: 165, y: rowMiddle(1)});
  await page.waitForTimeout(500);
  const after = await stored(page);
  assert.strictEqual(text(after, '/saves/dat/my.dat'), text(before, '/saves/dat/my.dat'));
  assert.strictEqual(recordings(after, '.script').length, 1, 'the second tab started a recording');
  await context.close();
  // In English for a browser that reads English.
  const english = await open(null, {locale: 'en-US'});
  await atStart(english.page);
  const refused = (await open(english.context)).page;
  await until('the refusal in English', async () => refused.said.some((s) => s.includes('already open in another tab')))
      .catch((e) => assert.fail(e.message + ': ' + refused.said.join('\n')));
  await english.context.close();
});

test('leaving the page closes the game as the window\'s close does, and the recording says so', async () => {
  const {context, page} = await open();
  await toFirstQuestion(page, onwardByMouse(page));
  // Hidden is not left: nothing is closed.
  await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
  await page.goto(origin + '/qb-page.css');
  // The next start finds the files as the close left them (the first recording is the closed
  // session's; the second, this start's own).
  await page.goto(origin + '/');
  await atStart(page);
  const files = await stored(page);
  const scripts = recordings(files, '.script');
  assert.strictEqual(scripts.length, 2);
  const lines = text(files, scripts[0]).trim().split('\n');
  assert.strictEqual(lines[lines.length - 1], 'close', 'the recording ends without its close');
  assert.strictEqual(text(files, '/saves/dat/my.dat'), '1\r\n');
  await context.close();
});

test('a recording downloaded from the page replays natively to the same files', async () => {
  const native = process.env.QB_NATIVE_REPLAY;
  assert.ok(native && fs.existsSync(native), 'QB_NATIVE_REPLAY names no qb-replay: ' + native);
  const {context, page} = await open();
  // A run to its third question, then the page left: the game saved as a close.
  const first = await toFirstQuestion(page, onwardByMouse(page));
  let last = first;
  for (const row of [1, 2]) {
    last = await nextQuestion(page, last, () => clickAt(page, {x: 165, y: rowMiddle(row)}),
                              onwardByMouse(page));
  }
  await page.goto(origin + '/qb-page.css');
  await page.goto(origin + '/');
  await atStart(page);
  const files = await stored(page);
  // The two files of the recording, from the page's own list.
  await page.click('#files-button');
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'qb-web-'));
  try {
    const stem = path.basename(recordings(files, '.script')[0], '.script');
    const got = {};
    for (const suffix of ['.script', '.draws']) {
      const [download] = await Promise.all([page.waitForEvent('download'),
                                            page.click('#files-list a:text-is("' + stem + suffix + '")')]);
      got[suffix] = path.join(work, download.suggestedFilename());
      await download.saveAs(got[suffix]);
    }
    // Played natively in a scratch copy with the count the recording names, kept (--keep) and
    // said where. There it leaves the save file and the play records the page's session left.
    const run = spawnSync(native, ['--keep', '--draws', got['.draws'], '--script', got['.script']],
                          {encoding: 'utf8'});
    assert.strictEqual(run.status, 0, run.stderr);
    const where = run.stderr.match(/scratch copy of the game's data, kept at (.*)\n/);
    assert.ok(where, run.stderr);
    try {
      const played = where[1];
      assert.strictEqual(fs.readFileSync(path.join(played, 'dat/my.dat'), 'latin1'),
                         text(files, '/saves/dat/my.dat'));
      const records = [...files.keys()].filter((p) => /^\/saves\/[^/]+\.txt$/.test(p));
      const nativeRecords = fs.readdirSync(played).filter((n) => n.endsWith('.txt'));
      assert.deepStrictEqual(nativeRecords.map((n) => '/saves/' + n).sort(), records.sort());
      for (const r of records)
        assert.ok(fs.readFileSync(path.join(played, path.basename(r))).equals(files.get(r)), r);
    } finally {
      fs.rmSync(where[1], {recursive: true, force: true});
    }
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
  await context.close();
});

test('a play record is downloaded as UTF-8 text: the Japanese the game wrote in code page 932', async () => {
  const {context, page} = await open();
  await toFirstQuestion(page, onwardByMouse(page));
  await page.goto(origin + '/qb-page.css');
  await page.goto(origin + '/');
  await atStart(page);
  const files = await stored(page);
  const records = [...files.keys()].filter((p) => /^\/saves\/[^/]+\.txt$/.test(p));
  assert.deepStrictEqual(records, ['/saves/きろく1.txt']);
  const sjis = files.get(records[0]);
  // Stored as the desktop writes it: code page 932, not UTF-8.
  assert.ok(sjis.includes(Buffer.from([0x83, 0x76, 0x83, 0x8c, 0x81, 0x5b])), 'プレー is not in code page 932');
  await page.click('#files-button');
  const [download] = await Promise.all([page.waitForEvent('download'),
                                        page.click('#files-list a:text-is("きろく1.txt")')]);
  assert.strictEqual(download.suggestedFilename(), 'きろく1.txt');
  const got = fs.readFileSync(await download.path());
  // The same text through a converter of its own (the WHATWG one), as UTF-8 with no mark.
  const expected = Buffer.from(new TextDecoder('shift_jis').decode(sjis), 'utf8');
  assert.ok(got.equals(expected), 'the record is not its UTF-8:\n' + got.toString('utf8'));
  const lines = new TextDecoder('utf-8', {fatal: true}).decode(got).split('\r\n');
  assert.strictEqual(lines[0], 'KESTRELL プレー回数 1');
  assert.match(lines[3], /^攻 \d+ 知 \d+ 精 \d+ 暗 \d+ 愛 \d+ 社 \d+ 制 \d+ 音 \d+ 怪 \d+ 創 \d+ 謎 \d+$/);
  assert.match(lines[4], /^TORVAとの相性 \d+％$/);
  await context.close();
});

// --- Bad input -------------------------------------------------------------------------------

// The page's own line under the canvas, once it says something.
async function line(page) {
  await until('a line on the page', async () => !(await page.locator('#line').isHidden()));
  return page.locator('#line').textContent();
}

test('a page that cannot play says why on the page, in the browser\'s language', async () => {
  const cases = [
    {what: 'opened as a file', url: 'file://' + path.join(folder, 'index.html'),
     says: /ウェブサーバーから開いてください.*make web/},
    {what: 'no WebAssembly', init: () => { delete window.WebAssembly; }, says: /WebAssembly を実行できない/},
    {what: 'the game\'s data that does not download', route: '**/qb.pack',
     says: /qb\.pack をダウンロードできません: 404/},
    {what: 'the game\'s data cut short', route: '**/qb.pack', cut: 4096,
     says: /qb\.pack をダウンロードできません: ファイルが壊れています \(cg\/00\.bmp cut short\)/},
    {what: 'the program that does not download', route: '**/qb.wasm', says: /qb\.wasm をダウンロードできません: 404/},
  ];
  const pack = fs.readFileSync(path.join(folder, 'qb.pack'));
  for (const c of cases) {
    const {context, page} = await open(null, {go: false});
    if (c.init) await context.addInitScript(c.init);
    if (c.route) {
      await page.route(c.route, (r) => r.fulfill(c.cut ? {status: 200, body: pack.subarray(0, c.cut)}
                                                       : {status: 404, body: ''}));
    }
    await page.goto(c.url || origin + '/');
    assert.match(await line(page), c.says, c.what);
    await context.close();
  }
  // In English for a browser that reads English.
  const {context, page} = await open(null, {go: false, locale: 'en-US'});
  await page.route('**/qb.pack', (r) => r.fulfill({status: 200, body: 'QBPACK 2\n\n'}));
  await page.goto(origin + '/');
  assert.match(await line(page), /^Cannot download qb\.pack: the file is damaged \(not a pack\)/);
  await context.close();
});

test('a browser without Web Audio plays silent, and says so on its console', async () => {
  const {context, page} = await open(null, {go: false});
  await context.addInitScript(() => {
    delete window.AudioContext;
    delete window.webkitAudioContext;
  });
  await page.goto(origin + '/');
  await toFirstQuestion(page, onwardByMouse(page));
  assert.ok(page.said.some((s) => s.includes('Web Audio がありません')), page.said.join('\n'));
  await context.close();
});

// Puts the given files into the page's storage as a page of the same origin keeps them, with
// the game's own page closed meanwhile.
async function storeFiles(context, files) {
  const page = await context.newPage();
  await page.goto(origin + '/qb-page.css');
  await page.evaluate(async (files) => {
    const db = await new Promise((resolve, reject) => {
      const r = indexedDB.open('qb', 1);
      r.onupgradeneeded = () => r.result.createObjectStore('files');
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    await new Promise((resolve, reject) => {
      const t = db.transaction('files', 'readwrite');
      for (const [key, bytes] of files) t.objectStore('files').put(Uint8Array.from(bytes), key);
      t.oncomplete = resolve;
      t.onerror = () => reject(t.error);
    });
    db.close();
  }, files.map(([key, text]) => [key, [...Buffer.from(text, 'latin1')]]));
  await page.close();
}

test('damaged files in the storage get the desktop\'s errors', async () => {
  const context = await browser.newContext({viewport: {width: 1100, height: 900}, locale: 'ja-JP'});
  // A save file that holds no number is kept aside and said, as on the desktop; a stored
  // chunk under no file's key is left out and said on the page.
  await storeFiles(context, [[['/saves/dat/my.dat', 0], 'abc\r\n'], [['/elsewhere', 0], 'x']]);
  const {page} = await open(context);
  await until('the error box of the save file', async () => page.said.some(
      (s) => s.includes('セーブファイルを読めません') && s.includes('/saves/dat/my.dat')))
      .catch((e) => assert.fail(e.message + ': ' + page.said.join('\n')));
  assert.match(await line(page), /壊れているため読み込みませんでした: \["\/elsewhere",0\]/);
  // The box is the game's own, over the start picture; Enter closes it and the game goes on.
  await page.locator('#picture').focus();
  await page.keyboard.press('Enter');
  await atStart(page);
  // Its next save (the close's, here) keeps the damaged file aside first, never over it.
  await page.reload();
  await until('the unreadable save kept aside', async () => {
    const files = await stored(page);
    return text(files, '/saves/dat/my.dat.unreadable') === 'abc\r\n' &&
           text(files, '/saves/dat/my.dat') === '0\r\n';
  });
  await context.close();
});

// Refuses the storage's writes while window.qbRefuse says how, as a full quota or a storage that
// cannot be written does: a put that throws, or a transaction that the storage aborts.
function refuseWrites() {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function(...args) {
    if (window.qbRefuse === 'throw') throw new DOMException('the quota is used up', 'QuotaExceededError');
    return put.apply(this, args);
  };
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function(...args) {
    const t = transaction.apply(this, args);
    if (window.qbRefuse === 'abort' && args[1] === 'readwrite') setTimeout(() => t.abort());
    return t;
  };
}

test('a storage that refuses to keep a save gets the game\'s error box and the console', async () => {
  const cases = [
    {what: 'a put refused for the quota', refuse: 'throw', says: 'QuotaExceededError'},
    {what: 'a transaction the storage aborts', refuse: 'abort', says: 'the storage refused'},
  ];
  for (const c of cases) {
    const {context, page} = await open(null, {go: false});
    await context.addInitScript(refuseWrites);
    await page.goto(origin + '/');
    await atStart(page);
    await page.evaluate((how) => { window.qbRefuse = how; }, c.refuse);
    const start = (await picture(page)).rgb;
    // The first click starts nothing yet saves the recording's first line.
    await clickAt(page, kOnward);
    await until(c.what + ': the refusal said', async () => page.said.some(
        (s) => s.includes('ブラウザーの保存領域にファイルを保存できません') && s.includes(c.says)))
        .catch((e) => assert.fail(e.message + ': ' + page.said.join('\n')));
    // The box over the picture, not a silent loss.
    assert.ok(differences((await picture(page)).rgb, start) > 1000, c.what + ': no box on the canvas');
    // Leaving the page with the box open closes the box and the game, as the window's close
    // does, and holds the page nowhere: the next one starts.
    await page.reload();
    await atStart(page);
    await context.close();
  }
});

test('a storage refused at the page\'s close says so, and the journal keeps the close for the next start', async () => {
  const {context, page} = await open(null, {go: false});
  await context.addInitScript(refuseWrites);
  await page.goto(origin + '/');
  await toFirstQuestion(page, onwardByMouse(page));
  const before = await stored(page);
  assert.strictEqual(recordings(before, '.script').length, 1);
  await page.evaluate(() => { window.qbRefuse = 'throw'; });
  // Left: the close's save is refused by the storage.
  await page.goto(origin + '/qb-page.css');
  await until('the refusal at the close said', async () => page.said.some(
      (s) => s.includes('cannot keep') && s.includes('QuotaExceededError')))
      .catch((e) => assert.fail(e.message + ': ' + page.said.join('\n')));
  // The next start, with a storage that takes writes again, finds the closed session whole.
  await page.goto(origin + '/');
  await atStart(page);
  const files = await stored(page);
  const lines = text(files, recordings(files, '.script')[0]).trim().split('\n');
  assert.strictEqual(lines[lines.length - 1], 'close', 'the close was lost');
  assert.ok(text(files, '/saves/dat/my.dat') === '1\r\n');
  await context.close();
});

test('a storage that cannot be opened at all says so on the page, and the game plays', async () => {
  const {context, page} = await open(null, {go: false});
  // As a private window that has no storage for pages.
  await context.addInitScript(() => {
    IDBFactory.prototype.open = () => {
      throw new DOMException('no storage in this window', 'InvalidStateError');
    };
  });
  await page.goto(origin + '/');
  assert.match(await line(page), /保存領域を開けません \(InvalidStateError: no storage in this window\)/);
  assert.ok(page.said.some((s) => s.includes('保存領域を開けません')), page.said.join('\n'));
  await toFirstQuestion(page, onwardByMouse(page));
  await context.close();
});
