// The browser build beside the desktop build on this machine: the game's own CPU time per
// frame (world steps, which draw the frame at their end, and showing it; the rasterisers'
// work in their own threads or processes is not counted) in the Menu, and the time from the
// start of loading to the first Menu frame with the CPU slowed 4x, as a phone's. The web
// build runs in headless Chromium (software WebGL), the desktop build in a window under Xvfb
// (Mesa's llvmpipe).
//   node bench/web/frame_time.mjs [--desktop build/release/app/farm/farm] [--seconds 10]
// Needs tools/web's build (build/web/site) and a desktop build of the game.
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync } from 'node:fs';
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
if (!(seconds > 0 && seconds <= 600)) throw new Error('--seconds takes a number of seconds above 0, at most 600');
if (!existsSync(join(root, 'build/web/site/farm.wasm'))) throw new Error('no web build: run tools/web');
if (!existsSync(desktop)) {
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

async function web() {
  const { server, url } = await serve();
  const browser = await Browser.launch();
  const results = {};
  try {
    // Start-up as on a phone: the CPU slowed 4x, nothing cached.
    const slow = await browser.newPage();
    await slow.emulatePhone();
    await slow.throttleCpu(4);
    await slow.goto(url);
    const line = await slow.waitForLine('First frame of scene "Menu"', { timeoutMs: 120000 });
    results.startMs = Number(line.match(/shown (\d+) ms/)[1]);
    await slow.send('Page.close');

    const page = await browser.newPage();
    await page.emulatePhone();
    await page.goto(url);
    await page.waitForLine('First frame of scene "Menu"', { timeoutMs: 120000 });
    await sleep(2000);
    await frameTimes(page);
    await sleep(seconds * 1000);
    results.menu = await frameTimes(page);
  } finally {
    await browser.close();
    server.kill();
  }
  return results;
}

function desktopMenu() {
  const frames = Math.round(seconds * 60) + 300;
  const data = mkdtempSync(join(tmpdir(), 'farm-bench-'));
  const run = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 2560x1440x24', desktop, '--frames', String(frames)], {
    encoding: 'utf8',
    env: { ...process.env, SDL_AUDIODRIVER: 'dummy', FARM_DATA_DIR: data, FARM_CACHE_DIR: join(data, 'cache') },
  });
  const lines = (run.stdout + run.stderr).split('\n').filter((l) => l.includes("the game's own time"));
  // The first 300 frames hold the splash and the Menu's loading; the rest is the Menu.
  const steady = lines.slice(1);
  if (steady.length === 0) throw new Error('the desktop run printed no frame times:\n' + run.stdout + run.stderr);
  const mean = (re) => steady.reduce((a, l) => a + Number(l.match(re)[1]), 0) / steady.length;
  return { total: mean(/own time ([\d.]+) ms/), step: mean(/world step ([\d.]+) ms/), present: mean(/showing ([\d.]+) ms/) };
}

const w = await web();
const d = desktopMenu();
const f = (x) => x.toFixed(2);
console.log(`start to the first Menu frame, CPU slowed 4x: ${w.startMs} ms (target < 5000 ms)`);
console.log(`Menu, the game's own time per frame: web ${f(w.menu.total)} ms (step ${f(w.menu.step)}, ` +
  `showing ${f(w.menu.present)}) over ${w.menu.frames} frames; desktop ${f(d.total)} ms ` +
  `(step ${f(d.step)}, showing ${f(d.present)}); web/desktop ${f(w.menu.total / d.total)} (target <= 2)`);
