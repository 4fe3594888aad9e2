// The browser build beside the desktop build on this machine: the game's own CPU time per
// frame (world steps, which draw the frame at their end, and showing it; the rasterisers'
// work in their own threads or processes is not counted) in the Menu and in a level (the
// first level of the first map, reached by touches at the buttons in the browser and by
// clicks at the same points in the desktop's window, the player left standing), and the time
// from the start of loading to the first Menu frame with the CPU slowed 4x, as a phone's. The
// web build runs in headless Chromium (software WebGL), the desktop build in a window under
// Xvfb (Mesa's llvmpipe); the clicks go through xdotool.
//   node bench/web/frame_time.mjs [--desktop build/release/app/farm/farm] [--seconds 10]
//   node bench/web/frame_time.mjs --start-only [--runs 3]   the start alone, each run and the median
// Needs tools/web's build (build/web/site) and, but for --start-only, a desktop build of the game.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser, sleep } from '../../tests/web/browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const desktop = resolve(option('--desktop', join(root, 'build/release/app/farm/farm')));
const seconds = Number(option('--seconds', '10'));
const startOnly = args.includes('--start-only');
const runs = Number(option('--runs', '1'));
if (!(seconds > 0 && seconds <= 600)) throw new Error('--seconds takes a number of seconds above 0, at most 600');
if (!(Number.isInteger(runs) && runs >= 1 && runs <= 50)) throw new Error('--runs takes a whole number from 1 to 50');
if (!existsSync(join(root, 'build/web/site/farm.wasm'))) throw new Error('no web build: run tools/web');
if (!startOnly && !existsSync(desktop)) {
  throw new Error(`no desktop build at ${desktop} ` +
    '(cmake --preset release && cmake --build --preset release --target farm)');
}

function serve() {
  const server = spawn('python3', [join(root, 'tools/web_serve.py'), join(root, 'build/web/site'), '--port', '0'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((done) => {
    server.stdout.on('data', (d) => {
      const m = String(d).match(/on (http:\/\/[^ ]+\/)/);
      if (m) done({ server, url: m[1] });
    });
  });
}

const frameTimes = (page) =>
  page.evaluate(`Module.ccall('farm_web_frame_times', 'string', ['number'], [1])`).then((text) => {
    const [frames, stepMs, presentMs] = text.split(' ').map(Number);
    return { frames, step: stepMs / frames, present: presentMs / frames, total: (stepMs + presentMs) / frames };
  });

// Start-up as on a phone: the CPU slowed 4x, nothing cached (a browser of its own each time).
async function startMs(url) {
  const browser = await Browser.launch();
  try {
    const slow = await browser.newPage();
    await slow.emulatePhone();
    await slow.throttleCpu(4);
    await slow.goto(url);
    const line = await slow.waitForLine('First frame of scene "Menu"', { timeoutMs: 120000 });
    return Number(line.match(/shown (\d+) ms/)[1]);
  } finally {
    await browser.close();
  }
}

async function web() {
  const { server, url } = await serve();
  const results = {};
  let browser = null;
  try {
    results.starts = [];
    for (let i = 0; i < runs; ++i) results.starts.push(await startMs(url));
    results.startMs = [...results.starts].sort((a, b) => a - b)[Math.floor(runs / 2)];
    if (startOnly) return results;
    browser = await Browser.launch();

    const page = await browser.newPage();
    await page.emulatePhone();
    await page.goto(url);
    await page.waitForLine('First frame of scene "Menu"', { timeoutMs: 120000 });
    await sleep(2000);
    await frameTimes(page);
    await sleep(seconds * 1000);
    results.menu = await frameTimes(page);

    // To the first level of the first map; the desktop run clicks where these taps went.
    results.taps = [];
    const tap = async (path) => {
      const at = await page.locate(path);
      results.taps.push({ path, ...at });
      await page.tap(at.x, at.y);
    };
    await tap('ConsentForm/Window/Agree');
    await page.until('expect-menu MAIN_MENU');
    await page.until('expect-popup none');
    await tap('Canvas/Screens/StartMenu/MapSelectionButton');
    await page.until('expect-menu MAP_SELECTION');
    await tap('Canvas/Screens/MapSelection/SelectButton');
    await page.until('expect-menu LEVEL_SELECTION');
    const since = page.console.length;
    await tap('Canvas/Screens/LevelSelection/PlayButton');
    const loaded = await page.waitForLine(/Scene "[^"]+" (loaded|cannot be loaded)/, { timeoutMs: 60000, since });
    if (/cannot be loaded/.test(loaded)) throw new Error('Play gave no level: ' + loaded);
    results.level = loaded.match(/Scene "([^"]+)"/)[1];
    await page.waitForLine(`First frame of scene "${results.level}"`, { timeoutMs: 60000, since });
    await sleep(2000);
    await frameTimes(page);
    await sleep(seconds * 1000);
    results.levelFrames = await frameTimes(page);
  } finally {
    if (browser) await browser.close();
    server.kill();
  }
  return results;
}

const frameLine = /own time ([\d.]+) ms a frame \(world step ([\d.]+) ms, showing ([\d.]+) ms\)/;
function meanOf(lines) {
  if (lines.length === 0) return null;
  const mean = (i) => lines.reduce((a, l) => a + Number(l.match(frameLine)[i]), 0) / lines.length;
  return { total: mean(1), step: mean(2), present: mean(3) };
}

function desktopMenu() {
  const frames = Math.round(seconds * 60) + 300;
  const data = mkdtempSync(join(tmpdir(), 'farm-bench-'));
  const run = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 2560x1440x24', desktop, '--frames', String(frames)], {
    encoding: 'utf8',
    env: { ...process.env, SDL_AUDIODRIVER: 'dummy', FARM_DATA_DIR: data, FARM_CACHE_DIR: join(data, 'cache') },
  });
  rmSync(data, { recursive: true, force: true });
  const lines = (run.stdout + run.stderr).split('\n').filter((l) => frameLine.test(l));
  // The first 300 frames hold the splash and the Menu's loading; the rest is the Menu.
  const menu = meanOf(lines.slice(1));
  if (!menu) throw new Error('the desktop run printed no frame times:\n' + run.stdout + run.stderr);
  return menu;
}

/** The desktop game in a window on its own Xvfb display, clicked through to the level. */
async function desktopLevel(taps, level) {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '2560x1440x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const data = mkdtempSync(join(tmpdir(), 'farm-bench-'));
  let game;
  try {
    const display = await new Promise((done, failed) => {
      let text = '';
      const timer = setTimeout(() => failed(new Error('Xvfb gave no display')), 20000);
      xvfb.stdio[3].on('data', (d) => {
        text += d;
        if (text.includes('\n')) {
          clearTimeout(timer);
          done(':' + text.trim());
        }
      });
    });
    const env = { ...process.env, DISPLAY: display, SDL_AUDIODRIVER: 'dummy', FARM_DATA_DIR: data,
      FARM_CACHE_DIR: join(data, 'cache') };
    game = spawn(desktop, ['--frames', '10000000'], { env, stdio: ['ignore', 'pipe', 'pipe'] });
    const lines = [];
    const watchers = [];
    const take = (d) => {
      for (const l of String(d).split('\n')) {
        if (l === '') continue;
        lines.push(l);
        for (const w of watchers.slice()) w();
      }
    };
    game.stdout.on('data', take);
    game.stderr.on('data', take);
    const waitFor = (test, timeoutMs, what) => new Promise((done, failed) => {
      const check = () => {
        const i = lines.findIndex(test);
        if (i < 0) return false;
        watchers.splice(watchers.indexOf(check), 1);
        clearTimeout(timer);
        done(i);
        return true;
      };
      const timer = setTimeout(() => failed(new Error(`the desktop game did not say ${what}; its last lines:\n  ` +
        lines.slice(-10).join('\n  '))), timeoutMs);
      watchers.push(check);
      check();
    });
    await waitFor((l) => l.includes('Scene "Menu" loaded'), 60000, 'it loaded the Menu');
    await sleep(3000);
    const window = spawnSync('xdotool', ['search', '--sync', '--name', '^Farm'], { env, encoding: 'utf8', timeout: 20000 })
      .stdout.trim().split('\n')[0];
    if (!window) throw new Error('xdotool found no window of the game (tools/setup installs xdotool)');
    for (const t of taps) {
      await sleep(2000);
      const click = spawnSync('xdotool', ['mousemove', '--window', window, String(Math.round(t.x)), String(Math.round(t.y)),
        'click', '1'], { env, encoding: 'utf8' });
      if (click.status !== 0) throw new Error(`xdotool could not click ${t.path}: ${click.stderr}`);
    }
    const shown = await waitFor((l) => l.includes(`Scene "${level}" loaded`), 60000,
      `it showed the level "${level}" after the clicks at ${taps.map((t) => t.path).join(', ')}`);
    // Each line covers 300 frames: the first after the level loaded holds its loading. The
    // lines that follow it, for at least the seconds asked (a slow machine may need longer).
    const start = Date.now();
    const levelLines = () => lines.slice(shown).filter((l) => frameLine.test(l));
    await waitFor(() => levelLines().length >= 2, 300000, 'how long its level frames took');
    await sleep(Math.max(0, seconds * 1000 - (Date.now() - start)));
    const count = levelLines().length;
    await waitFor(() => levelLines().length > count, 300000, 'how long its level frames took');
    return meanOf(lines.slice(shown).filter((l) => frameLine.test(l)).slice(1));
  } finally {
    if (game) game.kill('SIGKILL');
    xvfb.kill();
    rmSync(data, { recursive: true, force: true });
  }
}

const w = await web();
const startLine = `start to the first Menu frame, CPU slowed 4x: ${w.startMs} ms (target < 5000 ms)` +
  (runs > 1 ? `, the median of ${w.starts.join(', ')} ms` : '');
if (startOnly) {
  console.log(startLine);
  process.exit(0);
}
const d = desktopMenu();
const dl = await desktopLevel(w.taps, w.level);
const f = (x) => x.toFixed(2);
const compare = (what, web, desk) =>
  console.log(`${what}, the game's own time per frame: web ${f(web.total)} ms (step ${f(web.step)}, ` +
    `showing ${f(web.present)})${web.frames ? ` over ${web.frames} frames` : ''}; desktop ${f(desk.total)} ms ` +
    `(step ${f(desk.step)}, showing ${f(desk.present)}); web/desktop ${f(web.total / desk.total)} (target <= 2)`);
console.log(startLine);
compare('Menu', w.menu, d);
compare(`Level "${w.level}"`, w.levelFrames, dl);
