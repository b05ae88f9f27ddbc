// The browser test of the web build, in Debian's chromium driven by
// puppeteer-core:
//   node test/browser_test.mjs SITE_DIR QUINTROCE_EXECUTABLE
// It plays the game through real pointer, touch and key events on the page
// and compares the canvas with the headless host's screenshots of the same
// script; it installs the page, plays it offline, replaces its cache with a
// new build's, checks what the server sends, and runs Lighthouse; it has the
// advisor's worker solve and keep the table and reads it back, and keeps the
// history and the game in progress across reloads. It prints the site's
// size, the time to the first frame (with the strip and without), the cost
// of an animation frame, the worker's solve against the native one on one
// core, the longest main-thread task meanwhile and Lighthouse's scores
// (measured, never asserted).
import {execFileSync, spawnSync} from 'node:child_process';
import {appendFileSync, chmodSync, cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync}
  from 'node:fs';
import {request as httpRequest} from 'node:http';
import {tmpdir} from 'node:os';
import {delimiter, join, resolve} from 'node:path';
import {brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync} from 'node:zlib';

import lighthouse from 'lighthouse';
import puppeteer from 'puppeteer-core';

import {serveSite} from '../serve.mjs';
import {decodePng} from './png.mjs';

const [siteArg, executableArg] = process.argv.slice(2);
if (!siteArg || !executableArg) {
  console.error('usage: node test/browser_test.mjs SITE_DIR QUINTROCE_EXECUTABLE');
  process.exit(2);
}
const siteDir = resolve(siteArg);
const executable = resolve(executableArg);
const here = new URL('.', import.meta.url).pathname;
const seed = 7;
// The page's screen when its address names none (page.js).
const pageScreen = '204x270';
// Screenshots of the page at a phone's and a desktop's sizes, for a person
// to look at: beside the site, not in it.
const shotsDir = join(siteDir, '..', 'screenshots');
const scratch = mkdtempSync(join(tmpdir(), 'quintroce-web-'));

let failures = 0;
function check(condition, what) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) ++failures;
}
function metric(name, value, target = '') {
  console.log(`${name} | ${value} | ${target}`);
}

// --- The headless host's run of a script --------------------------------
function runHeadless(script, name) {
  const dir = join(scratch, name);
  mkdirSync(join(dir, 'config'), {recursive: true});
  mkdirSync(join(dir, 'runtime'), {recursive: true});
  chmodSync(join(dir, 'runtime'), 0o700);
  execFileSync(executable, ['--headless', '--seed', String(seed), '--screen', pageScreen, '--script', '-'], {
    cwd: dir,
    input: script,
    env: {...process.env, XDG_CONFIG_HOME: join(dir, 'config'), XDG_DATA_HOME: join(dir, 'config'),
          XDG_CACHE_HOME: join(scratch, 'cache'), XDG_RUNTIME_DIR: join(dir, 'runtime')},
  });
  return dir;
}

// --- The page -------------------------------------------------------------
function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    const path = join(dir, name);
    if (dir && existsSync(path)) return path;
  }
  throw new Error(`${name} is not on PATH`);
}

async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'quintroce-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push('about:blank');
  const browser = await puppeteer.launch({
    executablePath: findOnPath('chromium'), ignoreDefaultArgs: true, args, pipe: true,
  });
  return {browser, profile};
}

// Every sound the page really starts: each call of a Web Audio buffer
// source's start(), counted in window.soundsStarted.
async function newPage(browser) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.soundsStarted = 0;
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      ++window.soundsStarted;
      return start.apply(this, args);
    };
  });
  return page;
}
const soundsStarted = (page) => page.evaluate(() => window.soundsStarted);

async function openPage(browser, url, viewport) {
  const page = await newPage(browser);
  await page.setViewport(viewport);
  page.on('pageerror', (error) => console.log(`# page error: ${error.message}`));
  await page.goto(url);
  await idle(page);
  return page;
}

const idle = (page) => page.evaluate(() => window.quintroce.whenIdle());
const dump = (page) => page.evaluate(() => window.quintroce.dump());

// The centre of control `id` of the foreground window (depth first, topmost
// first), as the script's `tap` finds it.
function controlCentre(state, id) {
  const find = (windows) => {
    for (const w of windows) {
      if (w.id === id) return w;
      const inner = find(w.children);
      if (inner) return inner;
    }
    return null;
  };
  const top = state.windows.find((w) => w.hwnd === state.foreground);
  const control = top && find(top.children);
  if (!control) throw new Error(`the foreground window has no control ${id}`);
  const [left, top_, right, bottom] = control.rect;
  return {x: Math.floor((left + right) / 2), y: Math.floor((top_ + bottom) / 2)};
}

// Page coordinates of the middle of screen pixel (x, y).
async function pagePoint(page, {x, y}) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    const c = document.getElementById('screen');
    return {left: r.left, top: r.top, width: r.width, height: r.height, w: c.width, h: c.height};
  });
  return {x: box.left + (x + 0.5) * box.width / box.w, y: box.top + (y + 0.5) * box.height / box.h};
}

async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 8192) text += String.fromCharCode(...data.subarray(i, i + 8192));
    return btoa(text);
  });
  return new Uint8Array(Buffer.from(base64, 'base64'));
}

function samePixels(actual, png, what) {
  let differing = 0, first = -1;
  for (let i = 0; i < png.rgba.length; ++i)
    if (actual[i] !== png.rgba[i]) {
      if (first < 0) first = i >> 2;
      ++differing;
    }
  const where = first < 0 ? '' : ` (first at ${first % png.width},${Math.floor(first / png.width)})`;
  check(actual.length === png.rgba.length && differing === 0,
        `${what}: ${differing} differing bytes${where}`);
}

// Compares the canvas with the program's screen after every frame the page
// draws, until stop() is called: then the program waits, and what it drew
// last it presented, so the canvas must equal the screen however little of
// it the host sent. Gives the frames compared, how many of them differed
// from the screen (and where first), and how many showed a screen that had
// changed since the frame compared before.
async function startComparingFrames(page) {
  await page.evaluate(() => {
    const sampler = window.frameSampler = {compared: 0, differing: 0, firstDifference: null, changes: 0};
    const host = window.Module.qcePage, draw = host.draw;
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d');
    let previous = null;
    sampler.stop = () => { host.draw = draw; };
    host.draw = function () {
      draw.apply(this, arguments);
      if (window.quintroce.exitStatus !== null) return;
      const screen = window.quintroce.screen();
      const shown = context.getImageData(0, 0, canvas.width, canvas.height).data;
      ++sampler.compared;
      for (let i = 0; i < screen.length; ++i)
        if (screen[i] !== shown[i]) {
          ++sampler.differing;
          if (!sampler.firstDifference) sampler.firstDifference = [(i >> 2) % canvas.width, Math.floor((i >> 2) / canvas.width)];
          break;
        }
      if (previous && previous.some((byte, i) => byte !== screen[i])) ++sampler.changes;
      previous = screen;
    };
  });
  return async () => page.evaluate(() => {
    window.frameSampler.stop();
    const {compared, differing, firstDifference, changes} = window.frameSampler;
    return {compared, differing, firstDifference, changes};
  });
}
function checkFramesCompared(sampled, what, leastChanges) {
  check(sampled.differing === 0 && sampled.changes >= leastChanges,
        `${what}: the canvas equals the screen at all ${sampled.compared} frames compared, ${sampled.changes} of them ` +
        `changed (${sampled.differing} differing${sampled.firstDifference ? ', first at ' + sampled.firstDifference : ''})`);
}

// --- Size of the site -----------------------------------------------------
function measureSize() {
  let raw = 0, gzip = 0, brotli = 0;
  for (const name of readdirSync(siteDir)) {
    if (/\.(br|gz)$/.test(name)) continue;
    const bytes = readFileSync(join(siteDir, name));
    raw += bytes.length;
    gzip += gzipSync(bytes, {level: 9}).length;
    brotli += brotliCompressSync(bytes).length;
  }
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  metric('site size', mb(raw));
  metric('site size, gzip', mb(gzip), '< 1.5 MB');
  metric('site size, brotli', mb(brotli), '< 1.5 MB');
}

// --- The tests ------------------------------------------------------------
// The short game through the mouse at twice the size, against the headless
// host's screenshots of the same script.
async function pointerGame(browser, url) {
  const script = readFileSync(join(here, 'game.script'), 'utf8');
  const headless = runHeadless(script, 'game');
  const started = Date.now();
  const page = await openPage(browser, `${url}?seed=${seed}`, {width: 1000, height: 700});
  metric('navigation to first frame', `${(await page.evaluate(() => window.quintroce.firstFrameMs)).toFixed(0)} ms`);
  metric('navigation to idle', `${Date.now() - started} ms`);

  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  check(JSON.stringify(box) === JSON.stringify([296, 80, 408, 540]),
        `the screen is shown at 2x, centred in the window: ${box}`);

  const audio = () => page.evaluate(() => window.Module.qcePage.audio !== null);
  check(!(await audio()), 'no audio before the first gesture');

  // The sounds of the new game and of the first roll, as the game plays
  // them on the headless host.
  const heard = runHeadless('tap 1025\ndump new.json\ntap 1000\ntap 1005\ndump roll.json\n', 'sounds');
  const played = (name) =>
    JSON.parse(readFileSync(join(heard, name), 'utf8')).sounds.filter((sound) => sound.name !== null).length;
  const expectedSounds = {1025: played('new.json'), 1005: played('roll.json') - played('new.json')};
  const startedSounds = {};

  let rolled = false, comparedRoll = false;
  for (const line of script.split('\n').map((l) => l.trim())) {
    if (!line || line.startsWith('#')) continue;
    const [command, arg] = line.split(/\s+/);
    if (command === 'tap') {
      const point = await pagePoint(page, controlCentre(await dump(page), Number(arg)));
      const measuring = Number(arg) === 1005 && !rolled;
      const before = measuring && [await page.evaluate(() => window.quintroce.stats()), await page.metrics()];
      const soundsBefore = await soundsStarted(page);
      // The next roll, of all five dice, with the code compiled: its frames
      // against the screen, and its cost.
      const comparing = Number(arg) === 1005 && rolled && !comparedRoll && await startComparingFrames(page);
      const warmBefore = comparing && await page.evaluate(() => window.quintroce.stats());
      await page.mouse.click(point.x, point.y);
      await idle(page);
      if (comparing) {
        comparedRoll = true;
        const warmAfter = await page.evaluate(() => window.quintroce.stats());
        const frames = warmAfter.frames - warmBefore.frames;
        metric('animation frames of a later roll', frames);
        metric('program time per animation frame of a later roll',
               `${((warmAfter.busyMs - warmBefore.busyMs) / frames).toFixed(2)} ms`, '<= 0.5 ms');
        checkFramesCompared(await comparing(), 'a roll, frame by frame', 3);
      }
      if (!(arg in startedSounds)) startedSounds[arg] = (await soundsStarted(page)) - soundsBefore;
      if (measuring) {
        rolled = true;
        const after = [await page.evaluate(() => window.quintroce.stats()), await page.metrics()];
        const frames = after[0].frames - before[0].frames;
        metric('animation frames of a roll', frames);
        metric('program time per animation frame of the first roll (with its code\'s first compilation)',
               `${((after[0].busyMs - before[0].busyMs) / frames).toFixed(2)} ms`);
        metric('main thread CPU per animation frame',
               `${((after[1].TaskDuration - before[1].TaskDuration) * 1000 / frames).toFixed(2)} ms`);
      }
    } else if (command === 'screenshot') {
      samePixels(await canvasPixels(page), decodePng(readFileSync(join(headless, arg))),
                 `canvas after the taps before "${line}" matches the headless screenshot`);
    }
  }
  check(await audio(), 'the first tap started the audio');
  for (const [id, what] of [[1025, 'new game'], [1005, 'roll']])
    check(expectedSounds[id] > 0 && startedSounds[id] === expectedSounds[id],
          `the ${what} started ${startedSounds[id]} sound(s) in Web Audio, as the game played ${expectedSounds[id]}`);

  // A press on the black bar beside the screen is no tap, and the canvas
  // is drawn again only when the screen changed.
  const framesBefore = (await page.evaluate(() => window.quintroce.stats())).frames;
  await page.mouse.click(100, 300);
  await idle(page);
  const framesAfter = (await page.evaluate(() => window.quintroce.stats())).frames;
  check(framesAfter === framesBefore, `nothing drawn for a press outside the screen: ${framesAfter - framesBefore} frames`);

  // The page's focus is the foreground.
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await idle(page);
  const unfocused = await dump(page);
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  await idle(page);
  const refocused = await dump(page);
  check(unfocused.foreground === null && refocused.foreground === refocused.windows[0].hwnd,
        `no foreground window while the page has no focus: ${unfocused.foreground}, then ${refocused.foreground}`);

  const state = await dump(page);
  const onePair = state.windows[0].children.find((w) => w.id === 1013);
  check(onePair && onePair.text.includes('\t'), `the row One Pair was scored: ${JSON.stringify(onePair?.text)}`);
  await page.close();
}

// With the browser's reduced-motion setting each rolled die starts one
// "DiceRoll" in Web Audio (and five of a kind its sound), and the dice are
// those of the same taps on the headless host, which rolls with motion.
async function reducedMotion(browser, url) {
  const heard = runHeadless('tap 1025\ndump new.json\ntap 1000\ntap 1002\ntap 1005\ndump roll.json\n', 'motion');
  const faces = (state) => state.windows[0].children.filter((w) => w.id >= 1000 && w.id <= 1004).map((w) => w.text).join('');
  const expected = ['new.json', 'roll.json'].map((name) => faces(JSON.parse(readFileSync(join(heard, name), 'utf8'))));

  const page = await newPage(browser);
  await page.emulateMediaFeatures([{name: 'prefers-reduced-motion', value: 'reduce'}]);
  await page.goto(url);
  await page.evaluate(() => localStorage.clear());
  await page.goto(`${url}?seed=${seed}`);
  await idle(page);
  check(await page.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches),
        'the page prefers reduced motion');
  const tap = async (id) => {
    const before = await soundsStarted(page);
    const point = await pagePoint(page, controlCentre(await dump(page), id));
    await page.mouse.click(point.x, point.y);
    await idle(page);
    return (await soundsStarted(page)) - before;
  };
  const fiveOfAKind = (dice) => (new Set(dice).size === 1 ? 1 : 0);
  const rolls = [];
  rolls.push({what: 'new game', dice: 5, sounds: await tap(1025), faces: faces(await dump(page))});
  await tap(1000);
  await tap(1002);
  rolls.push({what: 'roll of two dice', dice: 2, sounds: await tap(1005), faces: faces(await dump(page))});
  rolls.forEach((roll, i) => {
    check(roll.sounds === roll.dice + fiveOfAKind(roll.faces),
          `reduced motion: the ${roll.what} started ${roll.sounds} sound(s), one "DiceRoll" per die`);
    check(roll.faces === expected[i], `reduced motion: the ${roll.what} shows ${roll.faces}, as with motion (${expected[i]})`);
  });
  await page.close();
}

// --- A layout for fingers ---------------------------------------------------
// At a phone's sizes (portrait and landscape, 3 device pixels to the CSS
// pixel) and a desktop's: the screen at a whole number of device pixels per
// pixel, on whole device pixels, centred in the safe area that a notch
// leaves, the About box and the Hall of Fame whole on it, and nothing
// shifting as the page loads. A screenshot of each for a person to look at.
async function layoutAtSizes(browser, url) {
  mkdirSync(shotsDir, {recursive: true});
  const phone = {deviceScaleFactor: 3, isMobile: true, hasTouch: true};
  const sizes = [
    ['portrait', {width: 390, height: 844, ...phone}, null],
    ['landscape', {width: 844, height: 390, ...phone, isLandscape: true}, null],
    ['desktop', {width: 1280, height: 800, deviceScaleFactor: 1}, null],
    // A notched phone's: the status bar's and the home bar's insets, and
    // the notch at the side once it is turned.
    ['portrait-notch', {width: 390, height: 844, ...phone}, {top: 47, bottom: 34, left: 0, right: 0}],
    ['landscape-notch', {width: 844, height: 390, ...phone, isLandscape: true}, {top: 0, bottom: 21, left: 47, right: 0}],
  ];
  for (const [name, viewport, insets] of sizes) {
    const page = await newPage(browser);
    await page.setViewport(viewport);
    if (insets) {
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setSafeAreaInsetsOverride', {insets: {
        top: insets.top, topMax: insets.top, bottom: insets.bottom, bottomMax: insets.bottom,
        left: insets.left, leftMax: insets.left, right: insets.right, rightMax: insets.right}});
    }
    await page.evaluateOnNewDocument(() => {
      window.layoutShifts = [];
      new PerformanceObserver((list) => window.layoutShifts.push(...list.getEntries().map((e) => e.value)))
        .observe({type: 'layout-shift', buffered: true});
    });
    await page.goto(`${url}?seed=${seed}`);
    await idle(page);
    const box = await page.evaluate(() => {
      const canvas = document.getElementById('screen'), r = canvas.getBoundingClientRect();
      return {left: r.left, top: r.top, width: r.width, height: r.height, w: canvas.width, h: canvas.height,
              ratio: window.devicePixelRatio, pageWidth: document.documentElement.clientWidth,
              pageHeight: document.documentElement.clientHeight};
    });
    const state = await dump(page);
    const size = (id) => {
      const r = state.windows[0].children.find((w) => w.id === id).rect;
      return [r[2] - r[0], r[3] - r[1]];
    };
    const factor = box.width * box.ratio / box.w;
    const css = (pixels) => +(pixels * factor / box.ratio).toFixed(2);
    const main = state.windows[0].rect;
    metric(`layout ${name} (${viewport.width}x${viewport.height} at ${box.ratio}x)`,
           `${factor} device px per pixel: screen ${box.w}x${box.h} as ${box.width}x${box.height} CSS px at ` +
           `(${+box.left.toFixed(2)}, ${+box.top.toFixed(2)}); main window ${css(main[2] - main[0])} CSS px wide, ` +
           `a row ${css(size(1006)[1])}, a die ${css(size(1000)[0])}`);

    // Positions are kept to 1/64 CSS pixel, and painted snapped to device
    // pixels.
    const near = (a, b) => Math.abs(a - b) <= 1 / 64;
    const whole = (v) => near(v, Math.round(v * box.ratio) / box.ratio);
    const safe = insets || {top: 0, bottom: 0, left: 0, right: 0};
    const wide = Math.floor((box.pageWidth - safe.left - safe.right) * box.ratio);
    const high = Math.floor((box.pageHeight - safe.top - safe.bottom) * box.ratio);
    const best = Math.min(Math.floor(wide / box.w), Math.floor(high / box.h));
    const left = (Math.round(safe.left * box.ratio) + Math.floor((wide - box.w * best) / 2)) / box.ratio;
    const top = (Math.round(safe.top * box.ratio) + Math.floor((high - box.h * best) / 2)) / box.ratio;
    check(factor === best && whole(box.left) && whole(box.top) &&
          near(box.left, left) && near(box.top, top),
          `${name}: the screen at the largest whole factor that fits the safe area (${best}), on whole device ` +
          `pixels, centred in it: at (${box.left}, ${box.top}), expected (${left}, ${top})`);
    if (name === 'portrait')
      check(factor === 5 && (main[2] - main[0]) * factor === 1020 && css(size(1006)[1]) === 25 && css(size(1000)[0]) >= 26,
            `portrait: the main window is 1020 device px wide, its rows 25 CSS px and its dice ${css(size(1000)[0])}`);
    // The page's name lies wholly above the screen, or out of sight where
    // the screen would cut through it.
    const heading = await page.evaluate(() => {
      const h = document.querySelector('header'), r = h.getBoundingClientRect();
      return {bottom: r.bottom, hidden: getComputedStyle(h).clipPath !== 'none'};
    });
    check(heading.hidden ? heading.bottom > box.top : heading.bottom <= box.top,
          `${name}: the page's name ${heading.hidden ? 'hidden, as the screen would cut it' : 'above the screen'} ` +
          `(its bottom at ${heading.bottom}, the screen's top at ${box.top})`);
    if (name === 'portrait') check(!heading.hidden, 'portrait: the page\'s name shows above the screen');
    const shifts = await page.evaluate(() => window.layoutShifts);
    check(shifts.length === 0, `${name}: nothing shifted as the page loaded: ${JSON.stringify(shifts)}`);
    await page.screenshot({path: join(shotsDir, `${name}.png`)});

    // The About box, and the Hall of Fame over it, whole on the screen.
    const inside = (rect) => rect[0] >= 0 && rect[1] >= 0 && rect[2] <= box.w && rect[3] <= box.h;
    const foreground = (dumped) => dumped.windows.find((w) => w.hwnd === dumped.foreground);
    const tapAt = async (id) => {
      const p = await pagePoint(page, controlCentre(await dump(page), id));
      if (viewport.hasTouch) await page.touchscreen.tap(p.x, p.y);
      else await page.mouse.click(p.x, p.y);
      await idle(page);
      return foreground(await dump(page));
    };
    const about = await tapAt(1029);
    const hall = await tapAt(2);
    check(about && hall && about.hwnd !== hall.hwnd && inside(about.rect) && inside(hall.rect),
          `${name}: the About box ${about && about.rect} and the Hall of Fame ${hall && hall.rect} lie whole on the screen`);
    if (!insets) await page.screenshot({path: join(shotsDir, `${name}-hall-of-fame.png`)});
    await page.close();
  }
  const meta = /<meta name="viewport" content="([^"]*)"/.exec(readFileSync(join(siteDir, 'index.html'), 'utf8'))[1];
  check(!/user-scalable\s*=\s*(no|0)|maximum-scale/.test(meta) && /viewport-fit=cover/.test(meta),
        `the page may be pinch zoomed and reaches under a notch: "${meta}"`);
  console.log(`# screenshots in ${shotsDir}`);
}

// A whole game run by ?script= in the page; its dump and screenshot come to
// the page, the best score is in localStorage and still there after a reload.
// A whole game by script, from the first start: the script (it dumps the
// state to standard output and takes a screenshot end.png at its end) and
// the best score that the headless host's run of it stored.
function wholeGame(name) {
  let game = 'tap 1025\n';
  for (const row of [1006, 1007, 1008, 1009, 1010, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021])
    game += `tap ${row}\ntap 1005\n`;
  // Script time stands still until a `wait`, which counts from the start:
  // the celebration of the new best score, which runs until a tap, must
  // have begun (the last Play and its sound) by then, also in real time.
  const probe = runHeadless(game.slice(0, game.lastIndexOf('tap 1005\n')) + 'dump probe.json\n', `${name}-probe`);
  const lastPlayMs = JSON.parse(readFileSync(join(probe, 'probe.json'), 'utf8')).time_ms;
  const script = game + `wait ${Math.ceil(lastPlayMs * 1.5) + 4000}\ntap 1025\ndump\nscreenshot end.png\n`;
  const headless = runHeadless(script.replace('dump\n', 'dump result.json\n'), name);
  const expected = JSON.parse(readFileSync(join(headless, 'result.json'), 'utf8'));
  return {script, best: expected.store['HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE'].HighScore};
}
const storedBest = (output) => {
  const dumped = output.length ? JSON.parse(output[output.length - 1]) : null;
  return dumped && dumped.store['HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE']?.HighScore;
};

async function scriptedGameAndReload(browser, url) {
  const {script, best} = wholeGame('whole');

  const page = await newPage(browser);
  await page.goto(`${url}?seed=${seed}&script=${encodeURIComponent(script)}`);
  const status = await page.evaluate(() => window.quintroce.ended);
  check(status === 0, `the script ran to its end in the page, status ${status}`);
  const result = await page.evaluate(() => ({
    output: window.quintroce.output,
    png: window.quintroce.files['end.png'] ? Array.from(window.quintroce.files['end.png']) : null,
    stored: localStorage.getItem('quintroce/registry.reg'),
  }));
  check(storedBest(result.output) === best && best > 0,
        `the dump came to the page with the best score of the headless run (${best})`);
  check(result.png !== null, 'the screenshot came to the page');
  if (result.png) samePixels(await canvasPixels(page), decodePng(result.png), 'the page\'s screenshot file matches its canvas');
  check(result.stored && result.stored.includes('"HighScore"'), 'the store is kept in localStorage');

  await page.goto(url);
  await idle(page);
  const after = (await dump(page)).store['HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE'];
  check(after && after.HighScore === best, `the best score survived the reload: ${after && after.HighScore}`);
  await page.close();
}

// The daily game's faces as docs/automation.md gives them: SplitMix64's
// finaliser on the date, the turn, the roll and the die's place.
function dailyFace(date, turn, roll, place) {
  const mask = (1n << 64n) - 1n;
  let z = ((BigInt(date) << 32n) | (BigInt(turn) << 16n) | (BigInt(roll) << 8n) | BigInt(place));
  z = (z + 0x9E3779B97F4A7C15n) & mask;
  z = ((z ^ (z >> 30n)) * 0xBF58476D1CE4E5B9n) & mask;
  z = ((z ^ (z >> 27n)) * 0x94D049BB133111EBn) & mask;
  z ^= z >> 31n;
  return Number(z % 6n) + 1;
}

const stripText = (state) => (state.windows.find((w) => w.class === 'AdvisorStrip') || {}).text;
const diceShown = (state) => {
  const main = state.windows.find((w) => w.text === 'QuintroCE!');
  return main.children.filter((c) => c.id >= 1000 && c.id < 1005).map((c) => c.text).join('');
};

// ?daily=DATE opens that date's daily game, on the documented dice; a tap on
// the About box's Daily button opens today's; at the end of a daily game the
// key C hands its share line to the page.
async function dailyGame(browser, url) {
  // A storage of its own: the daily result claimed here and the setting
  // below reach no other test.
  const context = await browser.createBrowserContext();
  const page = await openPage(context, `${url}?daily=2026-06-01`, {width: 1000, height: 700});
  let state = await dump(page);
  const opening = [1, 2, 3, 4, 5].map((place) => dailyFace(20260601, 1, 1, place)).join('');
  check(diceShown(state) === opening, `?daily=2026-06-01 shows the date's opening roll ${opening}: ${diceShown(state)}`);
  check(stripText(state) === 'Daily 2026-06-01, practice', `the strip names the past date: ${stripText(state)}`);

  for (const id of [1029, 1041]) {
    const point = await pagePoint(page, controlCentre(await dump(page), id));
    await page.mouse.click(point.x, point.y);
    await idle(page);
  }
  state = await dump(page);
  const today = new Date().toISOString().slice(0, 10);
  check(stripText(state).startsWith(`Daily ${today}`), `the About box's Daily button opens today's game: ${stripText(state)}`);
  await page.close();

  const turns = Array.from({length: 15}, () => 'key Down\nkey Return\n').join('');
  const played = await newPage(context);
  // Without motion: no celebration of the first best score waits for a tap.
  await played.evaluateOnNewDocument(() => localStorage.setItem('quintroce/registry.reg',
      'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n' +
      '"ReduceMotion"=dword:00000001\n\n'));
  await played.goto(`${url}?daily=2026-06-01&script=${encodeURIComponent(turns + 'key c\n')}`);
  const status = await played.evaluate(() => window.quintroce.ended);
  check(status === 0, `the daily game by script ran to its end, status ${status}`);
  const shared = await played.evaluate(() => window.quintroce.shared);
  check(typeof shared === 'string' && shared.startsWith('QuintroCE daily 2026-06-01 (practice): '),
        `the key C hands the share line to the page: ${shared}`);
  await context.close();
}

// The same script in the page and on the headless host: the Hall of Fame
// inside the About box, two modal loops deep, looks the same in both.
async function sameScriptBothWays(browser, url) {
  const script = 'tap 1029\ntap 2\nscreenshot hall.png\n';
  const headless = runHeadless(script, 'hall');
  const page = await newPage(browser);
  await page.goto(url);
  await page.evaluate(() => localStorage.clear());  // a first start, as the headless run's
  await page.goto(`${url}?seed=${seed}&script=${encodeURIComponent(script)}`);
  const status = await page.evaluate(() => window.quintroce.ended);
  const png = await page.evaluate(() => Array.from(window.quintroce.files['hall.png'] || []));
  check(status === 0 && png.length > 0, `the Hall of Fame script ran in the page, status ${status}`);
  if (png.length)
    samePixels(decodePng(png).rgba, decodePng(readFileSync(join(headless, 'hall.png'))),
               'the page\'s screenshot of the Hall of Fame matches the headless one');
  await page.close();
}

// A script line that does not parse: the program ends at once with status
// 2 and says why, in the page (on its overlay) as on the headless host.
async function badScriptLine(browser, url) {
  const script = 'tap 1025\nbogus 3\n';
  const headless = spawnSync(executable, ['--headless', '--script', '-'], {input: script, encoding: 'utf8'});
  const message = headless.stderr.trim();
  check(headless.status === 2 && message.includes("script line 2: unknown command 'bogus'"),
        `the headless host refused the line: status ${headless.status}, ${JSON.stringify(message)}`);

  const page = await newPage(browser);
  const failed = new Promise((resolve) => page.on('pageerror', (error) => resolve(`page error: ${error.message}`)));
  await page.goto(`${url}?script=${encodeURIComponent(script)}`);
  const status = await Promise.race([page.evaluate(() => window.quintroce.ended), failed]);
  const overlay = await page.evaluate(() => {
    const ended = document.getElementById('ended');
    return {shown: !ended.hidden, text: ended.innerText};
  });
  check(status === 2, `the page's program ended with status 2: ${status}`);
  check(overlay.shown && overlay.text.includes(message),
        `the page's overlay gives the message: ${JSON.stringify(overlay)}`);
  await page.close();
}

// A tap on the page around the screen ends the celebration (the banner's
// gesture plays it here), as a tap anywhere ends it on the handheld, and
// acts on no control.
async function tapBesideTheScreen(browser, url) {
  const page = await openPage(browser, `${url}?seed=${seed}`, {width: 1000, height: 700});
  const click = async (point) => {
    await page.mouse.click(point.x, point.y);
    await idle(page);
  };
  await click(await pagePoint(page, controlCentre(await dump(page), 1025)));
  const before = await dump(page);
  const banner = await pagePoint(page, controlCentre(before, 1028));
  for (let i = 0; i < 7; ++i) await click(banner);
  const frames = async () => (await page.evaluate(() => window.quintroce.stats())).frames;
  const framesBefore = await frames();
  await page.mouse.click(banner.x, banner.y);
  // The dice bounce: frame after frame is drawn.
  await page.waitForFunction((n) => window.quintroce.stats().frames > n + 20, {polling: 'raf', timeout: 0}, framesBefore);
  // What a frame of it costs, over a second or so of it; then the canvas
  // against the screen at each frame of the next.
  const costFrom = await page.evaluate(() => window.quintroce.stats());
  await page.waitForFunction((n) => window.quintroce.stats().frames > n + 60, {polling: 'raf', timeout: 0}, costFrom.frames);
  const costTo = await page.evaluate(() => window.quintroce.stats());
  metric('program time per celebration frame',
         `${((costTo.busyMs - costFrom.busyMs) / (costTo.frames - costFrom.frames)).toFixed(2)} ms`, '<= 0.5 ms');
  const comparing = await startComparingFrames(page);
  await page.waitForFunction((n) => window.quintroce.stats().frames > n + 60, {polling: 'raf', timeout: 0}, costTo.frames);
  checkFramesCompared(await comparing(), 'the celebration, frame by frame', 20);

  // In the black bar, level with the first die, which the ending tap would
  // pick were the press taken to it.
  const die = await pagePoint(page, controlCentre(before, 1000));
  const framesAtTap = await frames();
  await page.mouse.click(100, die.y);
  // Bounded by frames, not time: a celebration that goes on draws 600 more.
  const ended = await Promise.race([
    idle(page).then(() => true),
    page.waitForFunction((n) => window.quintroce.stats().frames > n + 600, {polling: 'raf', timeout: 0}, framesAtTap)
      .then(() => false),
  ]);
  check(ended, `a tap beside the screen ended the celebration (${(await frames()) - framesAtTap} frames later)`);
  if (ended) {
    const after = await dump(page);
    const dice = (state) => JSON.stringify(state.windows[0].children.filter((w) => w.id >= 1000 && w.id <= 1005)
                                             .map((w) => [w.id, w.text, w.check, w.enabled]));
    check(dice(after) === dice(before), `the tap beside the screen acted on no control: ${dice(after)}`);
  }
  await page.close();
}

// The sound switch in the About box is saved when the main window closes;
// leaving the page closes it, so a reload finds the game muted.
async function soundSettingSurvivesLeaving(browser, url) {
  const page = await openPage(browser, url, {width: 480, height: 640});
  const tap = async (id) => {
    const p = await pagePoint(page, controlCentre(await dump(page), id));
    await page.mouse.click(p.x, p.y);
    await idle(page);
  };
  const soundOff = async () => (await dump(page)).store['HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE']?.SoundOff;
  const before = await soundOff();
  await tap(1029);
  await tap(1038);
  await tap(1);
  await page.reload();
  await idle(page);
  const after = await soundOff();
  check(after === (before === 1 ? 0 : 1), `the sound switch survived leaving the page: ${before} then ${after}`);
  await page.close();
}

// A touch sequence picks a die, keys pick and roll; Return closes the About
// box, and
// Escape ends the game, keeping a damaged store entry aside.
async function touchAndKeys(browser, url) {
  const page = await newPage(browser);
  await page.goto(url);
  await page.evaluate(() => localStorage.setItem('quintroce/registry.reg', 'not a registry\n'));
  await page.close();

  const touch = await openPage(browser, `${url}?seed=${seed}`, {width: 480, height: 640, hasTouch: true});
  const tapAt = async (id) => {
    const p = await pagePoint(touch, controlCentre(await dump(touch), id));
    await touch.touchscreen.tap(p.x, p.y);
    await idle(touch);
    return p;
  };
  const die = (state, id) => state.windows[0].children.find((w) => w.id === id);
  await tapAt(1025);
  const first = await pagePoint(touch, controlCentre(await dump(touch), 1000));
  await touch.touchscreen.touchStart(first.x, first.y);
  await touch.touchscreen.touchMove(first.x + 1, first.y + 1);
  await touch.touchscreen.touchEnd();
  await idle(touch);
  const picked = die(await dump(touch), 1000);
  check(picked && picked.check === 1, `a touch sequence picked the die: check ${picked && picked.check}`);

  await touch.keyboard.press('2');
  await idle(touch);
  const byKey = die(await dump(touch), 1001);
  await touch.keyboard.press(' ');
  await idle(touch);
  const rolled = await dump(touch);
  check(byKey.check === 1 && die(rolled, 1001).check === 0 && die(rolled, 1000).check === 0,
        'the 2 key picked the second die and space rolled the picked dice');

  await tapAt(1029);
  const inAbout = await dump(touch);
  await touch.keyboard.press('Enter');
  await idle(touch);
  const back = await dump(touch);
  check(inAbout.windows.length === 2 && back.windows.length === 1 && back.foreground === back.windows[0].hwnd,
        `the About box opened by touch and closed by the Return key: ${inAbout.windows.length} then ${back.windows.length} windows`);

  await touch.keyboard.press('Escape');
  const status = await touch.evaluate(() => window.quintroce.ended);
  const keys = await touch.evaluate(() => Object.keys(localStorage).sort());
  const kept = keys.filter((k) => k.startsWith('quintroce/registry.reg.damaged-'));
  const kept_text = kept.length ? await touch.evaluate((k) => localStorage.getItem(k), kept[0]) : null;
  const now = await touch.evaluate(() => localStorage.getItem('quintroce/registry.reg'));
  check(status === 0, `Escape in the main window ended the game, status ${status}`);
  check(kept_text === 'not a registry\n' && now && now.includes('"SoundOff"'),
        `the damaged entry was kept aside (${kept.join(', ')}) and the store written anew`);
  await touch.close();
}

// --- Served as a game should be --------------------------------------------
function get(url, headers = {}) {
  return new Promise((done, fail) => {
    httpRequest(url, {headers}, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => done({status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks)}));
    }).on('error', fail).end();
  });
}

// Each kind of file with its type and cache rule, compressed as the request
// allows (PNG files never), and the same bytes however they came.
async function servedAsAGame(url) {
  const revalidate = 'no-cache', keep = 'public, max-age=3600';
  const files = [
    ['', 'index.html', 'text/html; charset=utf-8', revalidate, true],
    ['sw.js', 'sw.js', 'text/javascript; charset=utf-8', revalidate, true],
    ['quintroce.js', 'quintroce.js', 'text/javascript; charset=utf-8', keep, true],
    ['quintroce.wasm', 'quintroce.wasm', 'application/wasm', keep, true],
    ['page.css', 'page.css', 'text/css; charset=utf-8', keep, true],
    ['manifest.webmanifest', 'manifest.webmanifest', 'application/manifest+json', keep, true],
    ['icon-512.png', 'icon-512.png', 'image/png', keep, false],
  ];
  const asked = [
    ['gzip, deflate, br', 'br'],
    ['gzip, deflate', 'gzip'],
    ['br;q=0, gzip;q=0.5', 'gzip'],
    ['*', 'br'],
    ['identity', undefined],
    [null, undefined],
  ];
  const decode = {br: brotliDecompressSync, gzip: gunzipSync};
  for (const [path, file, type, cache, compressible] of files) {
    const plain = readFileSync(join(siteDir, file));
    const wrong = [];
    for (const [acceptEncoding, encoding] of asked) {
      const response = await get(url + path, acceptEncoding === null ? {} : {'Accept-Encoding': acceptEncoding});
      const expected = compressible ? encoding : undefined;
      const got = response.headers['content-encoding'];
      const body = got ? decode[got](response.body) : response.body;
      if (response.status !== 200 || got !== expected || !body.equals(plain) ||
          response.headers['content-type'] !== type || response.headers['cache-control'] !== cache ||
          (got && response.body.length >= plain.length))
        wrong.push(`${acceptEncoding}: ${response.status} ${got} ${response.headers['content-type']} ` +
                   `${response.headers['cache-control']} ${response.body.length}/${plain.length} bytes`);
    }
    check(wrong.length === 0, `/${path} is served as ${type}, "${cache}", compressed as asked: ${wrong.join('; ') || 'all ' + asked.length + ' ways'}`);
  }
  const first = await get(url, {'Accept-Encoding': 'br'});
  const again = await get(url, {'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag});
  const changed = await get(url, {'Accept-Encoding': 'br', 'If-None-Match': '"another"'});
  check(again.status === 304 && again.body.length === 0 && changed.status === 200,
        `the page is revalidated by its ETag: ${again.status}, then ${changed.status} for another tag`);
  const missing = await get(url + 'nothing-here.js');
  const copy = await get(url + 'quintroce.js.br');
  const malformed = await get(url + '%E0%A4%A');
  check(missing.status === 404 && copy.status === 404 && malformed.status === 400,
        `a missing file is 404, and so is a compressed copy asked for by name (${missing.status}, ${copy.status}); ` +
        `a malformed address is 400 (${malformed.status})`);

  const site = (name) => readFileSync(join(siteDir, name)).length;
  const served = (name) => existsSync(join(siteDir, name + '.br')) ? site(name + '.br') : site(name);
  const names = readdirSync(siteDir).filter((name) => !/\.(br|gz)$/.test(name));
  metric('site as served with brotli', `${(names.reduce((sum, name) => sum + served(name), 0) / 1e6).toFixed(2)} MB`);
}

// What Chromium itself gets on a first visit: the game's code compressed.
async function browserGetsCompressed(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const encodings = {};
  page.on('response', (response) => {
    const name = new URL(response.url()).pathname.slice(1) || 'index.html';
    encodings[name] = response.headers()['content-encoding'] || 'none';
  });
  await page.goto(url);
  await idle(page);
  const sizes = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((entry) => /quintroce\.wasm$/.test(entry.name))
    .map((entry) => [entry.encodedBodySize, entry.decodedBodySize])[0]);
  const compressed = ['index.html', 'quintroce.js', 'quintroce.wasm'].every((name) => /^(br|gzip)$/.test(encodings[name]));
  check(compressed && sizes && sizes[0] < sizes[1] / 2,
        `Chromium got the page and the game compressed: ${JSON.stringify(encodings)}, wasm ${sizes}`);
  await context.close();
}

// --- The advisor off the page's thread ---------------------------------------
// The dice and the Play button of the main window, as text.
const diceAndPlay = (state) => JSON.stringify(
  state.windows.find((w) => w.children.some((c) => c.id === 1005)).children
    .filter((w) => w.id >= 1000 && w.id <= 1005).map((w) => [w.id, w.text]));
// The longest main-thread tasks (PerformanceObserver 'longtask') from the
// moment the page marks until now.
const watchLongTasks = (page) => page.evaluateOnNewDocument(() => {
  window.longTasks = [];
  new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map((e) => [e.startTime, e.duration])))
    .observe({type: 'longtask', buffered: true});
});
const longestTaskSince = (page, since) => page.evaluate((from) =>
  Math.max(0, ...window.longTasks.filter(([start]) => start >= from).map(([, duration]) => duration)), since);
const pageNow = (page) => page.evaluate(() => performance.now());
const tableCame = (page) => page.waitForFunction(() => window.Module.advisorTable, {polling: 100, timeout: 0})
  .then(() => page.evaluate(() => window.Module.advisorTable));
// The advisor's table as the page's IndexedDB keeps it (Emscripten's IDBFS:
// database "/cache", a record per file), or null.
const tableInIndexedDB = (page, name = 'advisor-table') => page.evaluate((file) => new Promise((resolve) => {
  const open = indexedDB.open('/cache');
  open.onerror = () => resolve(null);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/cache/quintroce/' + file);
    get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : null);
    get.onerror = () => resolve(null);
  };
}), name);
// Once the worker has kept the table and the row means in IndexedDB.
const tableKept = (page) => page.waitForFunction(() => window.Module.advisorTable?.kept !== undefined,
                                                 {polling: 100, timeout: 0})
  .then(() => page.evaluate(() => window.Module.advisorTable.kept));

// The first press of H solves the table in the worker while the page goes
// on; the strip says so, then shows the advice the headless host shows. The
// worker's table is the desktop's cache file byte for byte, kept in
// IndexedDB and read from there at the next load, which draws its first
// frame as soon as one without the strip. The solve against the native
// one on one core (taskset), and the longest main-thread task, printed.
async function advisorOffThePage(browser, url) {
  const native = join(scratch, 'native-table');
  for (const dir of ['config', 'cache', 'runtime']) mkdirSync(join(native, dir), {recursive: true});
  chmodSync(join(native, 'runtime'), 0o700);
  const nativeStarted = performance.now();
  execFileSync('taskset', ['-c', '0', executable, '--headless', '--script', '-'], {
    cwd: native, input: 'advise\n', stdio: ['pipe', 'ignore', 'inherit'],
    env: {...process.env, XDG_CONFIG_HOME: join(native, 'config'), XDG_DATA_HOME: join(native, 'config'),
          XDG_CACHE_HOME: join(native, 'cache'), XDG_RUNTIME_DIR: join(native, 'runtime')},
  });
  const nativeMs = performance.now() - nativeStarted;
  const desktopFile = readFileSync(join(native, 'cache', 'quintroce', 'advisor-table'));
  const strip = decodePng(readFileSync(join(runHeadless('key H\nscreenshot strip.png\n', 'strip'), 'strip.png')));

  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await watchLongTasks(page);
  await page.setViewport({width: 480, height: 640});
  page.on('pageerror', (error) => console.log(`# page error: ${error.message}`));
  await page.goto(`${url}?seed=${seed}`);
  await idle(page);
  const differs = async () => {
    const pixels = await canvasPixels(page);
    return pixels.some((byte, i) => byte !== strip.rgba[i]);
  };
  const pressedAt = await pageNow(page);
  const busyBefore = (await page.evaluate(() => window.quintroce.stats())).busyMs;
  await page.keyboard.press('h');
  await idle(page);
  const pressBusy = (await page.evaluate(() => window.quintroce.stats())).busyMs - busyBefore;
  const solvingAt = await pageNow(page);
  const waiting = await page.evaluate(() => !window.Module.advisorTable);
  check(waiting && await differs(), 'while the table is solved the strip shows, saying so, and the page waits for nothing');
  mkdirSync(shotsDir, {recursive: true});
  await page.screenshot({path: join(shotsDir, 'advisor-getting-ready.png')});
  const solved = await tableCame(page);
  await idle(page);
  const longest = await longestTaskSince(page, solvingAt);
  samePixels(await canvasPixels(page), strip, 'once the table came, the strip shows the headless host\'s advice');
  check(solved.solved, 'the worker solved the table');
  metric('advisor: table solved in the worker (one thread, WebAssembly SIMD)', `${(solved.solveMs / 1000).toFixed(2)} s`);
  metric('advisor: table solved natively on one core (taskset -c 0, the whole run)', `${(nativeMs / 1000).toFixed(2)} s`);
  metric('advisor: worker against native', `${(solved.solveMs / nativeMs).toFixed(2)}x`, '<= 3x');
  metric('advisor: from the first press of H to the table in the page', `${(solved.readyMs / 1000).toFixed(2)} s`);
  metric('advisor: longest main-thread task while the table was solved', `${longest.toFixed(0)} ms`, '<= 50 ms');
  metric('advisor: longest main-thread task of the press of H',
         `${(await longestTaskSince(page, pressedAt)).toFixed(0)} ms, ${pressBusy.toFixed(1)} ms of it in the program`);

  const keptAll = await tableKept(page);
  const kept = await tableInIndexedDB(page);
  check(keptAll && kept !== null && Buffer.from(kept).equals(desktopFile),
        `IndexedDB keeps the desktop's cache file byte for byte (${kept ? kept.length : 0} and ${desktopFile.length} bytes)`);
  const means = await tableInIndexedDB(page, 'advisor-row-means');
  check(means !== null && means.length > 0, `and the optimal row means beside it (${means ? means.length : 0} bytes)`);

  // The next loads: with the strip shown the table is read from IndexedDB;
  // the first frame, with the strip and without it.
  const firstFrame = () => page.evaluate(() => window.quintroce.firstFrameMs);
  await page.reload();
  await idle(page);
  const withStrip = await firstFrame();
  const read = await tableCame(page);
  check(!read.solved, 'the next load read the table from IndexedDB, solving nothing');
  metric('advisor: table read from IndexedDB at the next load', `${read.readyMs.toFixed(0)} ms`);
  await idle(page);
  samePixels(await canvasPixels(page), strip, 'the table read back gives the same advice');
  await page.keyboard.press('h');
  await idle(page);
  await page.reload();
  await idle(page);
  const withoutStrip = await firstFrame();
  metric('first frame of a load with the strip shown (table in IndexedDB)', `${withStrip.toFixed(0)} ms`);
  metric('first frame of a load without the strip', `${withoutStrip.toFixed(0)} ms`);

  // With no table kept, the strip shown from the start: the load draws at
  // once, and the game plays while the worker solves.
  await page.evaluate(() => new Promise((resolve) => {
    const removed = indexedDB.deleteDatabase('/cache');
    removed.onsuccess = removed.onerror = removed.onblocked = resolve;
  }));
  await page.keyboard.press('h');
  await idle(page);
  await page.reload();
  await idle(page);
  const solvingFirstFrame = await firstFrame();
  const playedFrom = await pageNow(page);
  const tap = async (id) => {
    const point = await pagePoint(page, controlCentre(await dump(page), id));
    await page.mouse.click(point.x, point.y);
    await idle(page);
  };
  const shown = [diceAndPlay(await dump(page))];
  await tap(1025);
  shown.push(diceAndPlay(await dump(page)));
  await tap(1000);
  await tap(1005);
  shown.push(diceAndPlay(await dump(page)));
  const stillSolving = await page.evaluate(() => !window.Module.advisorTable);
  check(stillSolving && new Set(shown).size === 3,
        `a new game and a roll played while the worker solved the table: ${shown.join(', then ')}`);
  const again = await tableCame(page);
  await idle(page);
  metric('first frame of a load with the strip shown (no table kept)', `${solvingFirstFrame.toFixed(0)} ms`);
  metric('advisor: table solved in the worker while the game played', `${(again.solveMs / 1000).toFixed(2)} s`);
  metric('advisor: longest main-thread task while the game played during the solve',
         `${(await longestTaskSince(page, playedFrom)).toFixed(0)} ms`, '<= 50 ms');
  metric('advisor: the page handing the table to the program', `${again.adoptMs.toFixed(1)} ms`);

  // As on a phone: the page's CPU slowed four times, the table read back
  // from IndexedDB and handed over.
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
  await tableKept(page);
  await page.reload();
  await idle(page);
  const slowFrom = await pageNow(page);
  const slow = await tableCame(page);
  await idle(page);
  metric('advisor, CPU slowed 4x: first frame with the strip shown', `${(await firstFrame()).toFixed(0)} ms`);
  metric('advisor, CPU slowed 4x: table read from IndexedDB and handed over',
         `${slow.readyMs.toFixed(0)} ms, of which ${slow.adoptMs.toFixed(1)} ms on the page's thread`);
  metric('advisor, CPU slowed 4x: longest main-thread task meanwhile',
         `${(await longestTaskSince(page, slowFrom)).toFixed(0)} ms`, '<= 50 ms');
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
  await context.close();
}

// The statistics dialog opened before the table exists asks the worker too:
// it opens at once, saying the table is being solved, and the page waits
// for nothing meanwhile.
async function statisticsAskTheWorker(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 480, height: 640});
  await page.goto(`${url}?seed=${seed}`);
  await idle(page);
  // Not idle meanwhile: the dialog's timer looks for the table.
  await page.keyboard.press('s');
  await page.waitForFunction(() => {
    const state = window.quintroce.dump();
    return state.windows.find((w) => w.hwnd === state.foreground)?.text === 'QuintroCE! Statistics';
  }, {polling: 50, timeout: 0});
  const waiting = await page.evaluate(() => !window.Module.advisorTable);
  const state = await dump(page);
  const dialog = state.windows.find((w) => w.hwnd === state.foreground);
  check(dialog && dialog.text === 'QuintroCE! Statistics' && waiting,
        `the statistics dialog opened while the worker solved the table: ${dialog && dialog.text}`);
  // Bounded only so that a page solving on its own thread instead, which
  // never hears of a worker, fails rather than hangs.
  const table = await Promise.race([tableCame(page), new Promise((resolve) => setTimeout(resolve, 120000, null))]);
  check(table && table.solved && await tableKept(page), 'the worker solved and kept the table and the row means for it');
  await context.close();
}

// Where no worker can start, the strip does not wait for ever: the table is
// solved on the page's thread, as before there was a worker, and the strip
// shows the headless host's advice.
async function advisorWithoutWorker(browser, url) {
  const strip = decodePng(readFileSync(join(runHeadless('key H\nscreenshot strip.png\n', 'strip-no-worker'), 'strip.png')));
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    window.Worker = function () { throw new Error('no workers in this test'); };
  });
  await page.setViewport({width: 480, height: 640});
  await page.goto(`${url}?seed=${seed}`);
  await idle(page);
  await page.keyboard.press('h');
  await idle(page);
  const errors = await page.evaluate(() => window.quintroce.errors);
  samePixels(await canvasPixels(page), strip, 'without a worker the strip shows the advice all the same');
  check(errors.some((line) => line.includes('no workers in this test')), `and says why: ${JSON.stringify(errors)}`);
  await context.close();
}

// --- The history and the game in progress across reloads ---------------------
// A whole game with the history kept (?with-history): after a reload the
// history in IndexedDB holds its line, and a game in progress comes back
// with its dice.
async function keptAcrossReloads(browser, url) {
  const {script, best} = wholeGame('history');
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 480, height: 640});
  await page.goto(`${url}?seed=${seed}&with-history&script=${encodeURIComponent(script)}`);
  const status = await page.evaluate(() => window.quintroce.ended);
  await page.goto(url);
  await idle(page);
  const history = await page.evaluate(() => {
    try {
      return new TextDecoder().decode(window.Module.FS.readFile('/data/quintroce/history.csv'));
    } catch (e) {
      return '';
    }
  });
  const lines = history.split('\r\n').filter((line) => line);
  check(status === 0 && lines.length === 2 && lines[0].startsWith('Ended,Score,') &&
        Number(lines[1].split(',')[1]) === best,
        `the history survived the reload in IndexedDB: ${lines.length} lines, the game's score ${lines[1]?.split(',')[1]} (${best})`);

  const tap = async (id) => {
    const point = await pagePoint(page, controlCentre(await dump(page), id));
    await page.mouse.click(point.x, point.y);
    await idle(page);
  };
  await tap(1025);
  await tap(1000);
  await tap(1005);
  // The dice's faces and picks; the Play caption is printed, since the
  // restored game says it from its state rather than from how it came there.
  const dice = (state) => JSON.stringify(state.windows.find((w) => w.children.some((c) => c.id === 1005)).children
    .filter((w) => w.id >= 1000 && w.id <= 1004).map((w) => [w.id, w.text, w.check]));
  const before = await dump(page);
  await page.reload();
  await idle(page);
  const after = await dump(page);
  check(dice(before) === dice(after), `the game in progress survived the reload: ${dice(before)}, then ${dice(after)}`);
  console.log(`# the Play button before and after the reload: ${diceAndPlay(before)}, then ${diceAndPlay(after)}`);
  await context.close();
}

// --- Installable and offline ----------------------------------------------
// Resolves once the service worker has taken the page over.
const controlled = (page) => page.evaluate(() => new Promise((resolve) => {
  navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true});
  if (navigator.serviceWorker.controller) resolve();
}));
const cacheOf = (dir) => /const CACHE = "([^"]+)"/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1];

// No installability errors; the icons are what the manifest says, the
// maskable one opaque with its art inside the circle that launchers keep;
// the worker keeps every file of the site in this build's cache.
async function installable(browser, url) {
  const page = await openPage(browser, url, {width: 480, height: 640});
  await controlled(page);
  const cdp = await page.createCDPSession();
  const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
  check(installabilityErrors.length === 0, `installable: errors ${JSON.stringify(installabilityErrors)}`);
  const manifest = await cdp.send('Page.getAppManifest');
  check(manifest.errors.length === 0, `the manifest parses: ${JSON.stringify(manifest.errors)}`);

  const declared = JSON.parse(readFileSync(join(siteDir, 'manifest.webmanifest'), 'utf8'));
  for (const icon of declared.icons) {
    const png = decodePng(readFileSync(join(siteDir, icon.src)));
    const size = Number(icon.sizes.split('x')[0]);
    let outside = 0, clear = 0;
    const background = png.rgba.subarray(0, 4).join();
    for (let y = 0; y < png.height; ++y)
      for (let x = 0; x < png.width; ++x) {
        const at = (y * png.width + x) * 4;
        if (png.rgba[at + 3] !== 255) ++clear;
        const r = Math.hypot(x + 0.5 - png.width / 2, y + 0.5 - png.height / 2);
        if (r > 0.4 * png.width && png.rgba.subarray(at, at + 4).join() !== background) ++outside;
      }
    const shape = png.width === size && png.height === size;
    if (icon.purpose === 'maskable')
      check(shape && clear === 0 && outside === 0,
            `${icon.src} is ${png.width}x${png.height}, opaque (${clear} clear pixels), art inside the safe circle (${outside} outside)`);
    else
      check(shape && clear > 0, `${icon.src} is ${png.width}x${png.height} with a transparent background (${clear} clear pixels)`);
  }

  const cache = cacheOf(siteDir);
  const kept = await page.evaluate(async (name) => ({
    names: await caches.keys(),
    files: (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname).sort(),
  }), cache);
  const files = ['/', ...readdirSync(siteDir).filter((n) => !/\.(br|gz)$/.test(n) && n !== 'index.html' && n !== 'sw.js')
    .map((n) => '/' + n)].sort();
  check(JSON.stringify(kept.names) === JSON.stringify([cache]) && JSON.stringify(kept.files) === JSON.stringify(files),
        `the worker keeps the ${files.length} files of the site in ${cache}: ${JSON.stringify(kept)}`);
  await page.close();
}

// Offline (the network emulated away, and the server refusing every
// request): a reload and a whole game, as the headless host plays it. Only
// the browser's own check for a new worker may try the server, at each
// load: it lies outside the page's emulated network and simply fails.
async function offlineGame(browser, site) {
  const {script, best} = wholeGame('offline');
  const page = await openPage(browser, site.url, {width: 480, height: 640});
  await controlled(page);
  // A first start, as the headless run's: the store is cleared on a page of
  // the site where the program does not run.
  await page.goto(site.url + 'manifest.webmanifest');
  await page.evaluate(() => localStorage.clear());
  await page.setOfflineMode(true);
  site.refuse = true;
  const requests = site.requests.length;
  try {
    await page.goto(site.url);
    await idle(page);
    check((await dump(page)).windows.length === 1, 'offline, the page reloaded and the game started');
    await page.goto(`${site.url}?seed=${seed}&script=${encodeURIComponent(script)}`);
    const status = await page.evaluate(() => window.quintroce.ended);
    const output = await page.evaluate(() => window.quintroce.output);
    check(status === 0 && storedBest(output) === best,
          `offline, a whole game played to its end (status ${status}) with the headless run's score ${storedBest(output)}`);
    const tried = site.requests.slice(requests);
    check(tried.every((path) => path === '/sw.js'),
          `offline, no request but the worker's update check tried the server: ${JSON.stringify(tried)}`);
  } finally {
    site.refuse = false;
    await page.setOfflineMode(false);
    await page.close();
  }
}

// The next build (a changed file, hence a new worker): its cache replaces
// the old one, which is deleted, and the page then loads from it.
async function newBuildReplacesCache(browser, site) {
  const next = join(scratch, 'next-site');
  cpSync(siteDir, next, {recursive: true});
  for (const name of readdirSync(next)) if (/\.(br|gz)$/.test(name)) rmSync(join(next, name));
  appendFileSync(join(next, 'page.css'), '/* the next build */\n');
  execFileSync(process.execPath, [join(here, '..', 'write_service_worker.mjs'), next, join(here, '..', 'service_worker.js')]);
  const [oldCache, newCache] = [cacheOf(siteDir), cacheOf(next)];
  check(oldCache !== newCache, `a changed file makes a new cache name: ${oldCache}, then ${newCache}`);

  const page = await openPage(browser, site.url, {width: 480, height: 640});
  await controlled(page);
  const before = await page.evaluate(() => caches.keys());
  site.setRoot(next);
  try {
    // The new worker is 'activated' once its activation (the old caches'
    // removal) is over.
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing || registration.waiting || registration.active;
      await new Promise((resolve) => {
        const settled = () => worker.state === 'activated' && resolve();
        worker.addEventListener('statechange', settled);
        settled();
      });
    });
    const after = await page.evaluate(async (name) => {
      const css = await caches.match('page.css', {cacheName: name});
      return {names: await caches.keys(), css: css ? await css.text() : ''};
    }, newCache);
    check(JSON.stringify(before) === JSON.stringify([oldCache]) && JSON.stringify(after.names) === JSON.stringify([newCache]),
          `the new build's cache replaced the old: ${JSON.stringify(before)}, then ${JSON.stringify(after.names)}`);
    check(after.css.endsWith('/* the next build */\n'), 'the new cache holds the new build\'s file');
    await page.reload();
    await idle(page);
    const css = await page.evaluate(() => fetch('page.css').then((response) => response.text()));
    check(css.endsWith('/* the next build */\n') && (await dump(page)).windows.length === 1,
          'the page loads from the new cache and the game starts');
  } finally {
    site.setRoot(siteDir);
    await page.close();
  }
}

// --- Lighthouse -----------------------------------------------------------
// The mobile preset against the local server, in a context of its own
// (Lighthouse clears the origin's storage). Scores are printed; asserted is
// only what the page's content decides, not the machine's speed: a largest
// contentful paint, no layout shift, accessibility at 95 or more, and full
// marks for best practices and for search engines.
async function lighthouseScores(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const {lhr} = await lighthouse(url, {
    logLevel: 'error', output: 'json',
    onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'],
  }, undefined, page);
  for (const category of Object.values(lhr.categories)) {
    const missed = category.auditRefs.filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null &&
                                             lhr.audits[ref.id].score < 1).map((ref) => ref.id);
    metric(`Lighthouse ${category.title}`, Math.round(category.score * 100), missed.length ? `missed: ${missed.join(', ')}` : '');
  }
  const audit = (id) => lhr.audits[id];
  for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift', 'speed-index'])
    metric(`Lighthouse ${audit(id).title}`, audit(id).displayValue);
  const lcpElement = audit('largest-contentful-paint-element')?.details?.items?.[0]?.items?.[0]?.node?.snippet;
  check(audit('largest-contentful-paint').numericValue > 0, `a largest contentful paint: ${lcpElement}`);
  check(audit('cumulative-layout-shift').numericValue === 0, `no layout shift: ${audit('cumulative-layout-shift').numericValue}`);
  check(lhr.categories.accessibility.score >= 0.95,
        `Lighthouse accessibility at least 95: ${Math.round(lhr.categories.accessibility.score * 100)}`);
  check(lhr.categories.seo.score === 1, `Lighthouse SEO 100: ${Math.round(lhr.categories.seo.score * 100)}`);
  check(lhr.categories['best-practices'].score === 1,
        `Lighthouse best practices 100: ${Math.round(lhr.categories['best-practices'].score * 100)}`);
  await context.close();
}

// --- Read by a screen reader ---------------------------------------------
// The whole game played through the page's accessibility tree alone: every
// button found by its role and accessible name and pressed with the keys a
// keyboard or a screen reader uses (a row with the pointer on its element),
// the live region's messages against the game's state. With reduced motion,
// so that the new best score's celebration, which lasts until a tap, is
// skipped.
const faceWords = ['one', 'two', 'three', 'four', 'five', 'six'];

function accessibleNodes(tree) {
  const out = [];
  const walk = (node) => {
    out.push(node);
    for (const child of node.children || []) walk(child);
  };
  if (tree) walk(tree);
  return out;
}

async function accessibleGame(browser, url) {
  const page = await newPage(browser);
  await page.emulateMediaFeatures([{name: 'prefers-reduced-motion', value: 'reduce'}]);
  // Every line the live region is given, however soon it is replaced.
  await page.evaluateOnNewDocument(() => {
    window.announced = [];
    new MutationObserver((changes) => {
      for (const change of changes)
        if (change.target.id === 'announcements')
          for (const node of change.addedNodes) window.announced.push(node.textContent);
    }).observe(document, {childList: true, subtree: true});
  });
  await page.setViewport({width: 480, height: 640});
  await page.goto(url);
  await page.evaluate(() => localStorage.clear());  // no game kept from before, the sound on
  await page.goto(`${url}?seed=${seed}`);
  await idle(page);

  const tree = async () => accessibleNodes(await page.accessibility.snapshot());
  const named = async (test) => (await tree()).filter((node) => test(node));
  const announced = () => page.evaluate(() => window.announced.slice());
  // The element of the node with this role and name, which must be unique.
  const element = async (role, name) => {
    const found = await page.$$(`aria/[name=${JSON.stringify(name)}][role="${role}"]`);
    if (found.length !== 1) throw new Error(`${found.length} elements are ${role} "${name}"`);
    return found[0];
  };
  const press = async (role, name, key = 'Enter') => {
    const handle = await element(role, name);
    await handle.focus();
    await page.keyboard.press(key);
    await idle(page);
  };
  const state = () => dump(page);
  const control = (dumped, id) => {
    const find = (windows) => {
      for (const w of windows) {
        if (w.id === id && w.visible) return w;
        const inner = find(w.children);
        if (inner) return inner;
      }
      return null;
    };
    return find(dumped.windows.filter((w) => w.visible));
  };
  const mainOf = (dumped) => dumped.windows.find((w) => w.text === 'QuintroCE!');
  const diceWords = (dumped) => [0, 1, 2, 3, 4].map((i) => faceWords[Number(control(dumped, 1000 + i).text) - 1]);

  check(await page.evaluate(() => document.getElementById('screen').getAttribute('aria-hidden')) === 'true',
        'the canvas is hidden from assistive technology');
  const opening = await tree();
  check(!opening.some((node) => node.role === 'Canvas' || node.role === 'canvas'), 'no canvas in the accessibility tree');
  const main = opening.find((node) => node.role === 'region' && node.name === 'QuintroCE!');
  check(main !== undefined, 'the main window is a region named by its title');

  // The buttons in the template's order, each reached by Tab in that order.
  const expectedOrder = ['Play: Tap Play Button', 'One Pair, empty', 'Two Pair, empty', 'Three Of A Kind, empty',
    'Four Of A Kind, empty', 'Small Straight, empty', 'Large Straight, empty', 'Full House, empty', 'Chance, empty',
    'Quintro, empty', 'Ones, empty', 'Twos, empty', 'Threes, empty', 'Fours, empty', 'Fives, empty', 'Sixes, empty',
    'About', 'New game'];
  const buttons = accessibleNodes(main).filter((node) => node.role === 'button').map((node) => node.name);
  check(JSON.stringify(buttons) === JSON.stringify(expectedOrder), `the main window's buttons in template order: ${buttons}`);
  const texts = accessibleNodes(main).filter((node) => node.role === 'StaticText').map((node) => node.name);
  check(['Bonus, 0', 'SubTotal, 0', 'Score, 0'].every((t) => texts.includes(t)), `the totals are texts: ${texts}`);
  await (await element('button', expectedOrder[0])).focus();
  const tabbed = [expectedOrder[0]];
  for (let i = 1; i < expectedOrder.length; ++i) {
    await page.keyboard.press('Tab');
    tabbed.push((await tree()).find((node) => node.focused)?.name);
  }
  check(JSON.stringify(tabbed) === JSON.stringify(expectedOrder), `Tab goes through them in that order: ${tabbed}`);
  check(mainOf(await state()).children.find((w) => w.id === 1005).text === 'Tap Play Button',
        'Tab moved the page\'s focus, not the game');

  // The About box: a modal dialog over an inert main window, its sound
  // switch named by the setting, its Advisor button showing and hiding
  // the strip.
  await press('button', 'About');
  let nodes = await tree();
  const about = nodes.find((node) => node.role === 'dialog' && node.name === 'About QuintroCE');
  check(about !== undefined, 'the About box is a dialog named by its title');
  const aboutButtons = accessibleNodes(about).filter((node) => node.role === 'button').map((node) => node.name);
  check(JSON.stringify(aboutButtons) === JSON.stringify(['Close', 'High Score', 'Sound on', 'Statistics', 'Daily', 'Advisor']),
        `the About box's buttons in template order: ${aboutButtons}`);
  check(!nodes.some((node) => node.name === 'New game'), 'the main window is out of reach while the About box is open');
  check(accessibleNodes(about).some((node) => node.focused), 'the keyboard went into the About box with the game\'s focus');
  await press('button', 'Sound on');
  check((await named((node) => node.name === 'Sound off')).length === 1, 'the sound switch now says "Sound off"');
  await press('button', 'Sound off');
  const strip = (dumped) => dumped.windows.find((w) => w.class === 'AdvisorStrip');
  await press('button', 'Advisor');
  check(strip(await state())?.visible === true, 'the Advisor button showed the advisor strip');
  await press('button', 'Advisor');
  check(strip(await state())?.visible === false, 'pressed again, it hid the strip');
  await press('button', 'Close');
  check((await named((node) => node.name === 'New game')).length === 1 &&
        !(await named((node) => node.role === 'dialog')).length, 'the About box closed, the main window back');
  const back = await page.evaluate(() => document.activeElement && document.activeElement.closest('#mirror') !== null);
  check(back, 'the keyboard came back to the main window with the game\'s focus');

  // The game.
  await press('button', 'New game');
  let dumped = await state();
  const die1 = await element('checkbox', `Die 1, ${diceWords(dumped)[0]}`);
  const box = await die1.boundingBox();
  const canvas = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {left: r.left, top: r.top, scale: r.width / document.getElementById('screen').width};
  });
  const rect = control(dumped, 1000).rect;
  check(Math.abs(box.x - (canvas.left + rect[0] * canvas.scale)) < 1 && Math.abs(box.y - (canvas.top + rect[1] * canvas.scale)) < 1 &&
        Math.abs(box.width - (rect[2] - rect[0]) * canvas.scale) < 1,
        `die 1's element lies over die 1: ${JSON.stringify(box)} for ${rect}`);
  let rolls = 0, scores = 0, problems = [];
  const expectAnnounced = async (before, pattern, what) => {
    const said = (await announced()).slice(before);
    if (said.length !== 1 || !pattern.test(said[0])) problems.push(`${what}: ${JSON.stringify(said)}`);
    return said[0] || '';
  };
  const firstRoll = (await announced()).at(-1);
  if (firstRoll !== `Roll 1: ${diceWords(dumped).join(', ')}`) problems.push(`the first roll: ${firstRoll}`);
  for (let turn = 0; turn < 15; ++turn) {
    dumped = await state();
    // Pick dice 1 and 2 with Space, as a check box is ticked.
    for (const i of [0, 1]) {
      const name = `Die ${i + 1}, ${diceWords(dumped)[i]}`;
      await press('checkbox', name, ' ');
      const ticked = (await named((node) => node.role === 'checkbox' && node.name === name))[0];
      if (!ticked || ticked.checked !== true) problems.push(`${name} not checked: ${JSON.stringify(ticked)}`);
    }
    let before = (await announced()).length;
    await press('button', 'Play: Roll 2');
    dumped = await state();
    ++rolls;
    await expectAnnounced(before, new RegExp(`^Roll 2: ${diceWords(dumped).join(', ')}$`), `turn ${turn + 1}'s second roll`);
    // The first empty row, pressed with the pointer on its element.
    const empty = (await named((node) => node.role === 'button' && / empty$/.test(node.name)))[0];
    const label = empty.name.replace(/, empty$/, '');
    await (await element('button', empty.name)).click();
    await idle(page);
    dumped = await state();
    const row = mainOf(dumped).children.find((w) => w.text.split('\t')[0].trim() === label);
    const tentative = Number(row.text.split('\t')[1]);
    const wouldScore = await named((node) => node.role === 'button' && node.name === `${label}, would score ${tentative}`);
    if (wouldScore.length !== 1) problems.push(`${label} does not say "would score ${tentative}"`);
    before = (await announced()).length;
    await press('button', 'Play: Score');
    ++scores;
    dumped = await state();
    const total = Number(control(dumped, 1023).text.split('\t')[1]);
    const said = (await announced()).slice(before);
    const placed = `${label} scored ${tentative}, total ${total}`;
    if (said[0] !== placed) problems.push(`turn ${turn + 1}'s score: ${JSON.stringify(said)}, not "${placed}"`);
    if (!(await named((node) => node.name === `${label}, scored ${tentative}`)).length)
      problems.push(`${label} does not say "scored ${tentative}"`);
    if (turn < 14) {
      if (said.length !== 2 || said[1] !== `Roll 1: ${diceWords(dumped).join(', ')}`)
        problems.push(`turn ${turn + 2}'s first roll: ${JSON.stringify(said)}`);
    } else {
      const end = new RegExp(`^Game over(\\. New best score: ${total} points| with ${total} points)$`);
      if (said.length !== 2 || !end.test(said[1])) problems.push(`the game's end: ${JSON.stringify(said)}`);
      check(said.length === 2 && end.test(said[1]), `the live region said the game's end: ${said[1]}`);
    }
  }
  check(problems.length === 0, `15 turns played through the accessibility tree, each roll and score said: ${problems.slice(0, 5).join('; ')}`);
  check(mainOf(dumped).children.filter((w) => w.text.includes('\t') && w.id >= 1006 && w.id <= 1021 && w.id !== 1012).length === 15 &&
        (await named((node) => node.name === 'Play: Tap Play Button')).length === 1,
        'every row is scored and the game has ended');
  const updates = () => page.evaluate(() => window.Module.qcePageMirror.updates);
  metric('mirror updates in the accessible game', await updates());
  // Nothing changed, nothing written: a tap beside the screen, the page's
  // focus leaving and coming back.
  const before = await updates();
  await page.mouse.click(2, 2);
  await idle(page);
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await idle(page);
  await page.evaluate(() => window.dispatchEvent(new Event('focus')));
  await idle(page);
  check(await updates() === before, `the mirror was not written again while nothing it shows changed: ${await updates() - before} updates`);
  // The first roll, then each turn's second roll and score, the next turn's
  // first roll and, after the last, the end.
  const lines = (await announced()).length;
  check(lines === 1 + rolls + scores + (scores - 1) + 1, `the live region was given ${lines} lines, no more`);
  await page.close();
}

const site = await serveSite(siteDir);
const {browser, profile} = await launch();
try {
  measureSize();
  await servedAsAGame(site.url);
  await browserGetsCompressed(browser, site.url);
  await pointerGame(browser, site.url);
  await reducedMotion(browser, site.url);
  await layoutAtSizes(browser, site.url);
  await advisorOffThePage(browser, site.url);
  await advisorWithoutWorker(browser, site.url);
  await statisticsAskTheWorker(browser, site.url);
  await keptAcrossReloads(browser, site.url);
  await sameScriptBothWays(browser, site.url);
  await badScriptLine(browser, site.url);
  await tapBesideTheScreen(browser, site.url);
  await scriptedGameAndReload(browser, site.url);
  await dailyGame(browser, site.url);
  await soundSettingSurvivesLeaving(browser, site.url);
  await touchAndKeys(browser, site.url);
  await accessibleGame(browser, site.url);
  await installable(browser, site.url);
  await offlineGame(browser, site);
  await newBuildReplacesCache(browser, site);
  await lighthouseScores(browser, site.url);
} catch (error) {
  console.log(`FAIL ${error.stack || error}`);
  ++failures;
} finally {
  await browser.close();
  site.close();
  rmSync(profile, {recursive: true, force: true});
  rmSync(scratch, {recursive: true, force: true});
}
console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
process.exit(failures ? 1 : 0);
