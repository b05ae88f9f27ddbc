// The browser test of the web build, in Debian's chromium driven by
// puppeteer-core:
//   node test/browser_test.mjs SITE_DIR QUINTROCE_EXECUTABLE
// It plays the game through real pointer, touch and key events on the page
// and compares the canvas with the headless host's screenshots of the same
// script; it prints the site's size, the time to the first frame and the
// cost of an animation frame (measured, never asserted).
import {execFileSync, spawnSync} from 'node:child_process';
import {chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {delimiter, join, resolve} from 'node:path';
import {brotliCompressSync, gzipSync} from 'node:zlib';

import puppeteer from 'puppeteer-core';

import {decodePng} from './png.mjs';
import {serveSite} from './static_server.mjs';

const [siteArg, executableArg] = process.argv.slice(2);
if (!siteArg || !executableArg) {
  console.error('usage: node test/browser_test.mjs SITE_DIR QUINTROCE_EXECUTABLE');
  process.exit(2);
}
const siteDir = resolve(siteArg);
const executable = resolve(executableArg);
const here = new URL('.', import.meta.url).pathname;
const seed = 7;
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
  execFileSync(executable, ['--headless', '--seed', String(seed), '--script', '-'], {
    cwd: dir,
    input: script,
    env: {...process.env, XDG_CONFIG_HOME: join(dir, 'config'), XDG_RUNTIME_DIR: join(dir, 'runtime')},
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

// --- Size of the site -----------------------------------------------------
function measureSize() {
  let raw = 0, gzip = 0, brotli = 0;
  for (const name of readdirSync(siteDir)) {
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
  check(JSON.stringify(box) === JSON.stringify([260, 30, 480, 640]),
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

  let rolled = false;
  for (const line of script.split('\n').map((l) => l.trim())) {
    if (!line || line.startsWith('#')) continue;
    const [command, arg] = line.split(/\s+/);
    if (command === 'tap') {
      const point = await pagePoint(page, controlCentre(await dump(page), Number(arg)));
      const measuring = Number(arg) === 1005 && !rolled;
      const before = measuring && [await page.evaluate(() => window.quintroce.stats()), await page.metrics()];
      const soundsBefore = await soundsStarted(page);
      await page.mouse.click(point.x, point.y);
      await idle(page);
      if (!(arg in startedSounds)) startedSounds[arg] = (await soundsStarted(page)) - soundsBefore;
      if (measuring) {
        rolled = true;
        const after = [await page.evaluate(() => window.quintroce.stats()), await page.metrics()];
        const frames = after[0].frames - before[0].frames;
        metric('animation frames of a roll', frames);
        metric('program time per animation frame', `${((after[0].busyMs - before[0].busyMs) / frames).toFixed(2)} ms`);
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

// A whole game run by ?script= in the page; its dump and screenshot come to
// the page, the best score is in localStorage and still there after a reload.
async function scriptedGameAndReload(browser, url) {
  let game = 'tap 1025\n';
  for (const row of [1006, 1007, 1008, 1009, 1010, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021])
    game += `tap ${row}\ntap 1005\n`;
  // Script time stands still until a `wait`, which counts from the start:
  // the celebration of the new best score, which runs until a tap, must
  // have begun (the last Play and its sound) by then, also in real time.
  const probe = runHeadless(game.slice(0, game.lastIndexOf('tap 1005\n')) + 'dump probe.json\n', 'probe');
  const lastPlayMs = JSON.parse(readFileSync(join(probe, 'probe.json'), 'utf8')).time_ms;
  const script = game + `wait ${Math.ceil(lastPlayMs * 1.5) + 4000}\ntap 1025\ndump\nscreenshot end.png\n`;
  const headless = runHeadless(script.replace('dump\n', 'dump result.json\n'), 'whole');
  const expected = JSON.parse(readFileSync(join(headless, 'result.json'), 'utf8'));
  const best = expected.store['HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE'].HighScore;

  const page = await newPage(browser);
  await page.goto(`${url}?seed=${seed}&script=${encodeURIComponent(script)}`);
  const status = await page.evaluate(() => window.quintroce.ended);
  check(status === 0, `the script ran to its end in the page, status ${status}`);
  const result = await page.evaluate(() => ({
    output: window.quintroce.output,
    png: window.quintroce.files['end.png'] ? Array.from(window.quintroce.files['end.png']) : null,
    stored: localStorage.getItem('quintroce/registry.reg'),
  }));
  const dumped = result.output.length ? JSON.parse(result.output[result.output.length - 1]) : null;
  const stored = dumped && dumped.store['HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE'];
  check(stored && stored.HighScore === best && best > 0,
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

const site = await serveSite(siteDir);
const {browser, profile} = await launch();
try {
  measureSize();
  await pointerGame(browser, site.url);
  await sameScriptBothWays(browser, site.url);
  await badScriptLine(browser, site.url);
  await tapBesideTheScreen(browser, site.url);
  await scriptedGameAndReload(browser, site.url);
  await soundSettingSurvivesLeaving(browser, site.url);
  await touchAndKeys(browser, site.url);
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
