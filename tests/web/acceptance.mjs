// The browser build end to end, as a player on a phone meets it: tools/web --serve, headless
// Chromium with a phone's screen held sideways (1280 x 720 at pixel ratio 2, touch), the Menu,
// farmer 2 chosen and the way to a level's Play tapped by touches at the buttons' positions,
// the level scene loaded, then a reload that reads farmer 2 back from the browser's storage,
// and a damaged save in that storage that gets the desktop's recovery.
// Screenshots go to $FARM_WEB_SHOTS (build/web/shots). Exit 77 (skipped) without the web build
// or without Chromium.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { get } from 'node:http';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser, findChromium, sleep } from './browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = join(root, 'build/web/site');
const shots = process.env.FARM_WEB_SHOTS || join(root, 'build/web/shots');
const SKIP = 77;

if (!existsSync(join(site, 'farm.wasm'))) {
  console.log('SKIPPED: the web build is absent (no build/web/site/farm.wasm); tools/web builds it');
  process.exit(SKIP);
}
if (!findChromium()) {
  console.log('SKIPPED: no chromium on PATH for the browser test (tools/setup installs it)');
  process.exit(SKIP);
}

let server;
let browser;
function fail(message) {
  console.error('FAILED: ' + message);
  process.exitCode = 1;
}

async function serve() {
  server = spawn(join(root, 'tools/web'), ['--serve', '--port', '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  return new Promise((done, reject) => {
    const timer = setTimeout(() => reject(new Error('tools/web --serve did not start:\n' + output)), 240000);
    const read = (d) => {
      output += d;
      const m = output.match(/Serving .* on (http:\/\/[^ ]+\/)/);
      if (m) {
        clearTimeout(timer);
        done(m[1]);
      }
    };
    server.stdout.on('data', read);
    server.stderr.on('data', read);
    server.on('exit', (code) => reject(new Error(`tools/web --serve ended (${code}):\n${output}`)));
  });
}

/** Bytes the server sends for a file to a browser that takes gzip. */
function servedBytes(url) {
  return new Promise((done, reject) => {
    get(url, { headers: { 'Accept-Encoding': 'gzip' } }, (response) => {
      let bytes = 0;
      response.on('data', (d) => { bytes += d.length; });
      response.on('end', () => done({ bytes, type: response.headers['content-type'], status: response.statusCode }));
    }).on('error', reject);
  });
}

const until = (page, expectation, timeoutMs) => page.until(expectation, timeoutMs);
const tap = (page, path, timeoutMs) => page.tapObject(path, timeoutMs);

async function main() {
  mkdirSync(shots, { recursive: true });
  const url = await serve();
  console.log('web: serving on ' + url);

  // What a phone downloads, compressed as served.
  let download = 0;
  for (const file of ['farm.wasm', 'farm.data', 'farm.js', 'index.html', 'farm_page.js']) {
    const r = await servedBytes(url + file);
    if (r.status !== 200) throw new Error(`${file}: HTTP ${r.status}`);
    download += r.bytes;
    if (file === 'farm.wasm' && r.type !== 'application/wasm') throw new Error(`farm.wasm served as ${r.type}`);
  }
  console.log(`web: the download is ${(download / 1e6).toFixed(2)} MB as served`);
  if (download >= 10e6) throw new Error(`the download is ${download} bytes, over 10 MB`);

  browser = await Browser.launch();
  const page = await browser.newPage();
  await page.emulatePhone({ width: 1280, height: 720, pixelRatio: 2 });
  await page.goto(url);
  await page.waitForLine('First frame of scene "Menu"', { timeoutMs: 90000 });
  await until(page, 'expect-scene Menu');
  await page.screenshot(join(shots, 'menu.png'));

  // A first run asks for consent to ads before anything else.
  await tap(page, 'ConsentForm/Window/Agree');
  await until(page, 'expect-menu MAIN_MENU');
  await until(page, 'expect-popup none');

  await tap(page, 'Canvas/Screens/StartMenu/FarmerSelectionButton');
  await until(page, 'expect-menu FARMER_SELECTION_MENU');
  await tap(page, 'Canvas/Screens/FarmerSelection/NextButton');
  await tap(page, 'Canvas/Screens/FarmerSelection/NextButton');
  await until(page, 'expect-text Canvas/Screens/FarmerSelection/FarmerName Teodor');
  await page.screenshot(join(shots, 'farmer.png'));
  const stored = page.waitForLine(/Stored in the browser: \/farm\/data\//, { timeoutMs: 20000 });
  await tap(page, 'Canvas/Screens/FarmerSelection/SelectButton');
  await until(page, 'expect-menu MAP_SELECTION');
  await until(page, 'expect-field PlayerData.currentlySelectedFarmer 2');
  await stored;

  await tap(page, 'Canvas/Screens/MapSelection/SelectButton');
  await until(page, 'expect-menu LEVEL_SELECTION');
  await page.screenshot(join(shots, 'levels.png'));
  const since = page.console.length;
  await tap(page, 'Canvas/Screens/LevelSelection/PlayButton');
  const scene = await page.waitForLine(/Scene "[^"]+" (loaded|cannot be loaded)/, { timeoutMs: 60000, since });
  let levelMissing = null;
  if (/cannot be loaded: no scene of that name is registered/.test(scene)) {
    // The build has no level scenes authored yet: what follows is still checked, and the
    // test ends as skipped, not passed.
    levelMissing = scene.replace(/^[a-z]+: /, '');
    console.log('web: ' + levelMissing);
  } else {
    if (/cannot be loaded/.test(scene) || /Scene "(Menu|Splash)" loaded/.test(scene))
      throw new Error('Play did not load a level scene: ' + scene);
    const name = scene.match(/Scene "([^"]+)"/)[1];
    await page.waitForLine(`First frame of scene "${name}"`, { timeoutMs: 60000, since });
    console.log(`web: the level scene "${name}" is on screen`);
    await sleep(1000);
    await page.screenshot(join(shots, 'level.png'));
  }

  // The choice survives a reload: it is read back from the browser's storage.
  const beforeReload = page.console.length;
  await page.reload();
  await page.waitForLine('First frame of scene "Menu"', { timeoutMs: 90000, since: beforeReload });
  await page.waitForLine(/Path \/farm\/data\//, { timeoutMs: 5000, since: beforeReload });
  await until(page, 'expect-field PlayerData.currentlySelectedFarmer 2');
  await page.screenshot(join(shots, 'reloaded.png'));
  console.log('web: farmer 2 was read back from the browser\'s storage after a reload');

  // A damaged save in the browser's storage meets the desktop's recovery: the bytes are kept
  // aside under a new name, stored, and the game starts from a fresh record.
  const save = '/farm/data/GameState.Gd';
  const damaged = [0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x7a];
  await page.evaluate(`new Promise((done, failed) => {
    FS.writeFile(${JSON.stringify(save)}, new Uint8Array(${JSON.stringify(damaged)}));
    FS.syncfs(false, (error) => (error ? failed(new Error(String(error))) : done(true)));
  })`);
  const beforeDamage = page.console.length;
  await page.reload();
  const recovery = await page.waitForLine(`Save file ${save} cannot be read`, { timeoutMs: 90000, since: beforeDamage });
  const aside = `${save}.damaged-1`;
  if (!recovery.includes(`kept it as ${aside} and started from the default data`))
    throw new Error('the damaged save was not kept aside: ' + recovery);
  await page.waitForLine('First frame of scene "Menu"', { timeoutMs: 90000, since: beforeDamage });
  await page.waitForLine(`Stored in the browser: ${aside}`, { timeoutMs: 20000, since: beforeDamage });
  await page.waitForLine(`Stored in the browser: ${save}`, { timeoutMs: 20000, since: beforeDamage });
  const kept = await page.evaluate(`Array.from(FS.readFile(${JSON.stringify(aside)}))`);
  if (JSON.stringify(kept) !== JSON.stringify(damaged)) throw new Error(`${aside} holds ${kept}, not the damaged bytes`);
  await until(page, 'expect-field PlayerData.currentlySelectedFarmer 0');
  // Both files outlive another reload: they are in IndexedDB, not only in memory.
  const beforeLast = page.console.length;
  await page.reload();
  await page.waitForLine('First frame of scene "Menu"', { timeoutMs: 90000, since: beforeLast });
  const after = page.console.slice(beforeLast).find((l) => l.includes('cannot be read'));
  if (after) throw new Error('the fresh save did not read back: ' + after);
  const files = await page.evaluate(`FS.readdir('/farm/data').filter((f) => f.startsWith('GameState.Gd')).sort()`);
  if (JSON.stringify(files) !== JSON.stringify(['GameState.Gd', 'GameState.Gd.damaged-1']))
    throw new Error('the stored save files after a reload are ' + files.join(', '));
  await page.screenshot(join(shots, 'damaged-save.png'));
  console.log(`web: a damaged save was kept as ${aside} and the game started from a fresh record`);
  if (levelMissing) {
    console.log('SKIPPED: all else passed, but this build has no level scene to play (' + levelMissing + ')');
    process.exitCode = SKIP;
  }
}

main().then(() => {
  if (!process.exitCode) console.log('web acceptance: passed (screenshots in ' + shots + ')');
}).catch((error) => fail(error.message)).finally(async () => {
  if (browser) await browser.close();
  if (server) server.kill('SIGTERM');
});
