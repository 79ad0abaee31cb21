// The page's cost in the system's chromium, headless, against the floor: a minimal page that
// puts a static 512 x 384 picture (the game's own start picture) into a canvas nine times a
// second, enlarged as the game's is. Both are served by the project's server from the same
// folder and measured in the same browser, one round after the other:
//
//   load to first frame  a fresh context (an empty cache, as a first visit), from the start of
//                        the navigation to the first picture put into the canvas
//   idle CPU             the whole browser's processor time over kIdleSeconds, the game on its
//                        first question, the floor showing its picture, nothing else open
//   first visit          the bytes that came over the network for the game's first frame
//
// and where the game's first frame goes: when each of its files had come, and when each step
// of the page's start was done (the marks of web/qb-page.js), medians over the rounds.
//
// Run as: node bench/web-cost.js FOLDER (bench/web.sh does, with the folder it prepared).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {spawn, execFileSync} = require('node:child_process');

const root = path.resolve(__dirname, '..');
const {chromium} = require(path.join(root, 'tests/web/node_modules/playwright-core'));

const folder = path.resolve(process.argv[2]);
const kRounds = Number(process.env.ROUNDS || 3);
const kIdleSeconds = Number(process.env.IDLE_SECONDS || 10);
const kSettleMs = 2000;
const kTicksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], {encoding: 'utf8'}));
const kViewport = {width: 1100, height: 900};
// Where a player clicks to go on (below the answer rows), and the first answer row's top.
const kOnward = {x: 10, y: 300};
const kRowHeight = 38, kDividerWidth = 324;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The processor ticks of every process below this one but the server: the browser's.
function browserTicks(serverPid) {
  const children = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync('/proc/' + name + '/stat', 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push({pid: Number(name), ticks: Number(fields[11]) + Number(fields[12])});
    } catch (e) {
      // gone meanwhile
    }
  }
  const ticks = new Map();
  const walk = (pid) => {
    for (const child of children.get(pid) || []) {
      if (child.pid === serverPid) continue;
      ticks.set(child.pid, child.ticks);
      walk(child.pid);
    }
  };
  walk(process.pid);
  return ticks;
}

async function idleCpu(serverPid) {
  await sleep(kSettleMs);
  const before = browserTicks(serverPid);
  const start = process.hrtime.bigint();
  await sleep(kIdleSeconds * 1000);
  const after = browserTicks(serverPid);
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  let used = 0;
  for (const [pid, t] of after) used += t - (before.get(pid) || 0);
  return 100 * used / kTicksPerSecond / seconds;
}

// The game page's start, step by step: ms from the navigation's start.
const kSteps = [
  ['qb.wasm', 'the program has come'], ['qb.pack', 'the game\'s data has come'],
  ['qb-compiled', 'the program compiled'], ['qb-data', 'the data unpacked'],
  ['qb-storage-read', 'the storage read'], ['qb-lock', 'the tab\'s lock answered'],
  ['qb-start', 'the program started'], ['qb-running', 'its runtime ready, main called'],
  ['qb-files-in-place', 'the player\'s files in place'], ['qb-first-frame', 'the first frame'],
];
async function steps(page) {
  return page.evaluate((names) => names.map((name) => {
    const mark = performance.getEntriesByName(name, 'mark')[0];
    if (mark) return mark.startTime;
    const file = performance.getEntriesByType('resource').find((e) => e.name.endsWith('/' + name));
    return file ? file.responseEnd : NaN;
  }), kSteps.map(([name]) => name));
}

// Read once the page has long had time to draw it: asked for sooner, playwright's own script,
// put into the page at its first question, would run on the page's main thread in the middle
// of its start (15 ms of it, seen in chromium's trace) and delay the very frame measured.
const kFirstFrameWaitMs = 1500;
async function firstFrame(page) {
  await sleep(kFirstFrameWaitMs);
  const handle = await page.waitForFunction(
      () => performance.getEntriesByName('qb-first-frame')[0], null, {timeout: 30000});
  return page.evaluate((e) => e.startTime, handle);
}

// The first answer row's divider stands white across the picture: a question is asked.
async function onQuestion(page) {
  return page.evaluate(({rowHeight, dividerWidth}) => {
    const c = document.getElementById('picture');
    const s = c.width / 512;
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let covered = 0;
    for (let x = 0; x < dividerWidth; ++x)
      for (let y = rowHeight - 4; y <= rowHeight + 3; ++y) {
        const i = ((y * s) * c.width + x * s) * 4;
        if (data[i] >= 200 && data[i + 1] >= 200 && data[i + 2] >= 200) {
          ++covered;
          break;
        }
      }
    return covered / dividerWidth > 0.95;
  }, {rowHeight: kRowHeight, dividerWidth: kDividerWidth});
}

async function toFirstQuestion(page) {
  const box = await page.locator('#picture').boundingBox();
  for (let n = 0; n < 20; ++n) {
    if (await onQuestion(page)) return;
    await page.mouse.click(box.x + (kOnward.x + 0.5) * box.width / 512,
                           box.y + (kOnward.y + 0.5) * box.height / 384);
    await sleep(400);
  }
  throw new Error('the first question did not come');
}

// One page in a fresh context: its first frame, and what came over the network for it.
async function visit(browser, url) {
  const context = await browser.newContext({viewport: kViewport, locale: 'ja-JP'});
  const page = await context.newPage();
  const sizes = [];
  page.on('requestfinished', (r) => sizes.push(r.sizes().then((s) => ({
    url: r.url(), bytes: s.responseBodySize + s.responseHeadersSize}))));
  await page.goto(url);
  const ms = await firstFrame(page);
  const transferred = (await Promise.all(sizes)).reduce((n, s) => n + s.bytes, 0);
  return {context, page, ms, transferred};
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}
const range = (values, digits) =>
    Math.min(...values).toFixed(digits) + '-' + Math.max(...values).toFixed(digits);

async function main() {
  const server = spawn('/usr/bin/python3', [path.join(root, 'web/serve.py'), folder,
                                            process.env.BENCH_PORTS || '8100-8199'],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  const origin = await new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (d) => {
      said += d;
      const m = said.match(/http:\/\/127\.0\.0\.1:\d+/);
      if (m) resolve(m[0]);
    });
    server.on('exit', (code) => reject(new Error('the server ended: ' + code)));
  });
  const rows = {gameLoad: [], floorLoad: [], gameIdle: [], floorIdle: [], bytes: [], steps: []};
  let version = '';
  try {
    for (let round = 0; round < kRounds; ++round) {
      const browser = await chromium.launch({
        executablePath: process.env.QB_CHROMIUM || '/usr/bin/chromium',
        args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync'],
      });
      version = browser.version();
      try {
        const floor = await visit(browser, origin + '/floor.html');
        rows.floorLoad.push(floor.ms);
        rows.floorIdle.push(await idleCpu(server.pid));
        await floor.context.close();

        const game = await visit(browser, origin + '/');
        rows.gameLoad.push(game.ms);
        rows.bytes.push(game.transferred);
        rows.steps.push(await steps(game.page));
        await toFirstQuestion(game.page);
        rows.gameIdle.push(await idleCpu(server.pid));
        await game.context.close();
      } finally {
        await browser.close();
      }
      console.error('round ' + (round + 1) + ': game ' + rows.gameLoad[round].toFixed(0) +
                    ' ms, ' + rows.gameIdle[round].toFixed(2) + ' %; floor ' +
                    rows.floorLoad[round].toFixed(0) + ' ms, ' +
                    rows.floorIdle[round].toFixed(2) + ' %');
    }
  } finally {
    server.kill();
  }
  const ratios = (a, b) => a.map((v, i) => v / b[i]);
  console.log('The page against the floor, ' + kRounds + ' rounds in chromium ' + version +
              ' (headless, software compositing); ranges over the rounds, ratios round by round:\n');
  console.log('| figure | game | floor | ratio | target |');
  console.log('|---|---|---|---|---|');
  console.log('| load to first frame | ' + range(rows.gameLoad, 0) + ' ms | ' +
              range(rows.floorLoad, 0) + ' ms | ' +
              range(ratios(rows.gameLoad, rows.floorLoad), 2) + ' | 1.5 |');
  console.log('| idle CPU on a question | ' + range(rows.gameIdle, 2) + ' % | ' +
              range(rows.floorIdle, 2) + ' % | ' +
              range(ratios(rows.gameIdle, rows.floorIdle), 2) + ' | 1.3 |');
  console.log('| bytes of a first visit (as this server sent them) | ' +
              (median(rows.bytes) / 1e6).toFixed(2) + ' MB | - | - | - |');
  console.log('\nThe game\'s first frame, step by step (ms from the navigation\'s start, medians):\n');
  console.log('| step | ms |');
  console.log('|---|---|');
  kSteps.forEach(([, what], i) => {
    console.log('| ' + what + ' | ' + median(rows.steps.map((s) => s[i])).toFixed(0) + ' |');
  });
}

main().catch((e) => {
  console.error('web-cost: ' + (e.stack || e));
  process.exit(1);
});
