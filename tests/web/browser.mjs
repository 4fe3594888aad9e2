// Headless Chromium driven over its DevTools protocol (through a pipe, so no port is taken),
// for the browser build's tests and benchmark: a page with a phone's screen and touch, its
// console, touches at points, screenshots and calls into the page.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

/** Chromium's program: $FARM_CHROMIUM, else chromium or chromium-browser on PATH; null if none. */
export function findChromium() {
  if (process.env.FARM_CHROMIUM) return process.env.FARM_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // next
    }
  }
  return null;
}

export class Browser {
  /** Starts Chromium headless with software WebGL 2; `cpuThrottle` above 1 slows the page's CPU. */
  static async launch({ program = findChromium(), extraFlags = [] } = {}) {
    if (!program) throw new Error('no chromium found on PATH (set FARM_CHROMIUM)');
    const profile = mkdtempSync(join(tmpdir(), 'farm-chromium-'));
    const flags = [
      '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
      '--disable-dev-shm-usage', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
      '--ignore-gpu-blocklist', '--no-first-run', '--no-default-browser-check',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-quic', '--disable-extensions', '--mute-audio', '--autoplay-policy=no-user-gesture-required',
      '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
      '--disable-backgrounding-occluded-windows',
      ...extraFlags,
    ];
    // Chromium's sandbox cannot start as root; users' runs keep it.
    if (process.getuid?.() === 0) flags.push('--no-sandbox');
    const child = spawn(program, [...flags, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child, profile);
    await browser.send('Target.setDiscoverTargets', { discover: true });
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.stderr = '';
    child.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-4000); });
    let buffered = '';
    child.stdio[4].on('data', (data) => {
      buffered += data.toString('utf8');
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        this.receive(message);
      }
    });
    this.exited = new Promise((resolve) => child.on('exit', resolve));
    this.exited.then(() => {
      for (const { reject } of this.waiting.values()) reject(new Error('chromium ended: ' + this.stderr));
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiter = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (!waiter) return;
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  /** A new tab, as a Page. */
  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId);
    await page.start();
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
    } catch {
      // already gone
    }
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    await this.exited;
    try {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    } catch {
      // a helper process still writing; the folder is in the temporary area
    }
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    this.watchers = [];
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled') {
        const text = m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
        this.line(`${m.params.type}: ${text}`);
      } else if (m.method === 'Runtime.exceptionThrown') {
        const d = m.params.exceptionDetails;
        this.line(`exception: ${d.exception?.description || d.text}`);
      }
    });
  }

  line(text) {
    this.console.push(text);
    if (process.env.FARM_WEB_VERBOSE) console.log('  page| ' + text);
    for (const w of this.watchers.slice()) w(text);
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async start() {
    await this.send('Runtime.enable');
    await this.send('Page.enable');
  }

  /** A phone held sideways: `width` x `height` CSS pixels at `pixelRatio`, with touch. */
  async emulatePhone({ width = 1280, height = 720, pixelRatio = 2 } = {}) {
    await this.send('Emulation.setDeviceMetricsOverride', {
      width, height, deviceScaleFactor: pixelRatio, mobile: true,
      screenOrientation: { type: 'landscapePrimary', angle: 90 },
    });
    await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await this.send('Emulation.setEmitTouchEventsForMouse', { enabled: false });
  }

  async throttleCpu(rate) {
    await this.send('Emulation.setCPUThrottlingRate', { rate });
  }

  async goto(url) {
    await this.send('Page.navigate', { url });
  }

  async reload() {
    await this.send('Page.reload', { ignoreCache: false });
  }

  /** Resolves with the first console line (from now on, or already seen after `since`) matching. */
  waitForLine(pattern, { timeoutMs = 30000, since = this.console.length } = {}) {
    const match = (t) => (typeof pattern === 'string' ? t.includes(pattern) : pattern.test(t));
    const seen = this.console.slice(since).find(match);
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.watchers = this.watchers.filter((w) => w !== watch);
        reject(new Error(`no console line like ${pattern} within ${timeoutMs} ms; the last lines:\n  ` +
          this.console.slice(-15).join('\n  ')));
      }, timeoutMs);
      const watch = (t) => {
        if (!match(t)) return;
        clearTimeout(timer);
        this.watchers = this.watchers.filter((w) => w !== watch);
        resolve(t);
      };
      this.watchers.push(watch);
    });
  }

  /** The value of a JavaScript expression in the page (awaited when it is a promise). */
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  /** Calls one of the game's exported functions taking and giving a string. */
  game(name, argument) {
    return this.evaluate(`Module.ccall(${JSON.stringify(name)}, 'string', ['string'], [${JSON.stringify(argument)}])`);
  }

  /** One finger down and up at a CSS point, as a phone's touch screen reports it. */
  async tap(x, y) {
    const point = { x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 };
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await new Promise((r) => setTimeout(r, 80));
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  /** Polls one of the game's script expectations ("expect-menu MAIN_MENU") until it holds. */
  async until(expectation, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    let why = '';
    while (Date.now() < end) {
      why = await this.game('farm_web_check', expectation);
      if (why === '') return;
      await sleep(100);
    }
    throw new Error(`${expectation}: ${why}`);
  }

  /** The middle of the interface object at PATH in CSS pixels, once it is on screen and on top. */
  async locate(path, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    let where = '';
    while (Date.now() < end) {
      where = await this.game('farm_web_locate', path);
      if (!where.startsWith('no:')) {
        const [x, y] = where.split(' ').map(Number);
        return { x, y };
      }
      await sleep(100);
    }
    throw new Error(`cannot find ${path} on screen: ${where}`);
  }

  /** Taps the middle of the interface object at PATH once it is on screen and on top. */
  async tapObject(path, timeoutMs = 20000) {
    const { x, y } = await this.locate(path, timeoutMs);
    await this.tap(x, y);
  }

  async screenshot(path) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(path, Buffer.from(data, 'base64'));
  }
}

export function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}
