// Where the browser build's start goes: the page loaded as on a phone (the CPU slowed 4x,
// nothing cached) to the first Menu frame, with Chromium's sampling profiler running. Prints
// the console's lines with their times since the navigation began, and the functions that took
// the most time of their own (the module's names need a build linked with --profiling-funcs:
// FARM_WEB_PROFILING=1 tools/web).
//   node bench/web/start_profile.mjs [--throttle 4] [--top 40] [--profile out.cpuprofile]
import { spawn } from 'node:child_process';
import { existsSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser } from '../../tests/web/browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const throttle = Number(option('--throttle', '4'));
const top = Number(option('--top', '40'));
const out = option('--profile', '');
if (!(throttle >= 1 && throttle <= 20)) throw new Error('--throttle takes a rate from 1 to 20');
if (!existsSync(join(root, 'build/web/site/farm.wasm'))) throw new Error('no web build: run tools/web');

const server = spawn('python3', [join(root, 'tools/web_serve.py'), join(root, 'build/web/site'), '--port', '0'],
  { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise((done) => {
  server.stdout.on('data', (d) => {
    const m = String(d).match(/on (http:\/\/[^ ]+\/)/);
    if (m) done(m[1]);
  });
});
const browser = await Browser.launch();
try {
  const page = await browser.newPage();
  const lines = [];
  browser.listeners.push((m) => {
    if (m.sessionId === page.sessionId && m.method === 'Runtime.consoleAPICalled') {
      const text = m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
      lines.push({ at: m.params.timestamp, text });
    }
  });
  await page.emulatePhone();
  await page.throttleCpu(throttle);
  await page.send('Profiler.enable');
  await page.send('Profiler.setSamplingInterval', { interval: 500 });
  await page.send('Profiler.start');
  const began = Date.now();
  await page.goto(url);
  await page.waitForLine('First frame of scene "Menu"', { timeoutMs: 180000 });
  const { profile } = await page.send('Profiler.stop');
  if (out) writeFileSync(out, JSON.stringify(profile));

  for (const l of lines) console.log(`${String(Math.round(l.at - began)).padStart(7)} ms  ${l.text}`);

  // Time of its own per function, from the samples.
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  let total = 0;
  for (let i = 0; i < profile.samples.length; ++i) {
    const dt = (profile.timeDeltas[i + 1] ?? 0) / 1000;
    const n = byId.get(profile.samples[i]);
    const f = n.callFrame;
    const key = `${f.functionName || '(anonymous)'}  ${f.url ? f.url.split('/').pop() : ''}`;
    self.set(key, (self.get(key) ?? 0) + dt);
    total += dt;
  }
  // What the main thread did when: the leading functions of each half second.
  const buckets = [];
  let t = 0;
  for (let i = 0; i < profile.samples.length; ++i) {
    const dt = (profile.timeDeltas[i + 1] ?? 0) / 1000;
    const f = byId.get(profile.samples[i]).callFrame;
    const b = Math.floor(t / 500);
    t += (profile.timeDeltas[i] ?? 0) / 1000;
    if (b < 0) continue;
    buckets[b] = buckets[b] ?? new Map();
    const key = f.functionName || '(anonymous)';
    buckets[b].set(key, (buckets[b].get(key) ?? 0) + dt);
  }
  console.log('\nthe main thread by half seconds since the profiler started:');
  buckets.forEach((m, b) => {
    const lead = [...m.entries()].sort((x, y) => y[1] - x[1]).slice(0, 4)
      .map(([k, ms]) => `${k} ${Math.round(ms)}`).join(', ');
    console.log(`${String(b * 500).padStart(7)} ms  ${lead}`);
  });
  console.log(`\nprofiled ${Math.round(total)} ms; the functions with the most time of their own:`);
  [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, top)
    .forEach(([k, ms]) => console.log(`${ms.toFixed(0).padStart(7)} ms  ${k}`));
} finally {
  await browser.close();
  server.kill();
}
