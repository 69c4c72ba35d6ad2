// The game's page in Debian's Chromium on a phone's screen (390 x 844, touch, three device pixels
// a point): it loads, a scripted kick lands where the desktop's headless run lands it, the result
// dialog pays, a reload finds the gold in the profile kept in IndexedDB, and the game fills the
// screen. The scripts are tests/web/scripts, the same language as the headless runs'.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { mkdir, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, gzipSync } from 'node:zlib';
import { launch, PHONE } from './support/browser.mjs';
import { ConsoleLog } from './support/console.mjs';
import { serve } from './support/server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const pageDir = resolve(process.env.LONGSHOT_WEB_DIR ?? join(root, 'build-web'));
const scriptsDir = join(here, 'scripts');
const outDir = resolve(process.env.LONGSHOT_WEB_OUT ?? join(pageDir, 'test-output'));
// The desktop's game, for the landing it gives the same script: $LONGSHOT_DESKTOP_GAME or build/.
const desktopGame = resolve(process.env.LONGSHOT_DESKTOP_GAME ?? join(root, 'build/apps/longshot/longshot'));
// Software WebGL draws a frame in tens of milliseconds (hundreds on a busy 2-core machine): the
// first kick's run of about 900 frames takes one to several minutes.
const RUN_TIMEOUT = 600_000;

let server;
let chromium;

before(async () => {
  assert.ok(existsSync(join(pageDir, 'longshot.wasm')), `no browser build in ${pageDir} (run scripts/web)`);
  await mkdir(outDir, { recursive: true });
  server = await serve(pageDir, { '/scripts/': scriptsDir });
  chromium = await launch();
});

after(async () => {
  await chromium?.close();
  await server?.close();
});

// The run's events: the console lines that are JSON objects with a kind.
function events(log) {
  return log.lines.filter((line) => line.startsWith('{')).map((line) => JSON.parse(line));
}

// Loads the page with a script and waits for the run to end and the profile to reach IndexedDB.
async function runScript(page, log, script, seed = 1) {
  log.clear();
  const started = Date.now();
  await page.goto(`${server.url}?script=/scripts/${script}&events=console&seed=${seed}`, { waitUntil: 'load' });
  const first = await log.waitFor(/^longshot: first frame at/, RUN_TIMEOUT);
  const firstFrameMs = Date.now() - started;
  const end = await log.waitFor(/^longshot: the run is over/, RUN_TIMEOUT);
  // The last write is the one the end of the run asked for.
  const savedAfterEnd = log.lines.length;
  await waitUntil(() => log.lines.slice(savedAfterEnd).some((line) => /^persist: (saved|FAILED)/.test(line)));
  assert.equal(log.find(/^persist: FAILED/), undefined, 'the profile was not written to IndexedDB');
  assert.equal(end, 'longshot: the run is over (exit code 0)', `the script failed:\n${log.lines.join('\n')}`);
  return { firstFrameMs, firstFrameLine: first, events: events(log) };
}

async function waitUntil(check, timeoutMs = 30_000) {
  const deadline = Date.now() + timeoutMs;
  while (!check()) {
    if (Date.now() > deadline) throw new Error('timed out');
    await new Promise((resolvePromise) => setTimeout(resolvePromise, 100));
  }
}

// The desktop's headless run of the same script: its events, one object a line.
async function desktopRun(script, seed) {
  const dir = await mkdtemp(join(tmpdir(), 'longshot-web-desktop-'));
  try {
    const file = join(dir, 'events.jsonl');
    execFileSync(desktopGame, ['--headless', '--seed', String(seed), '--profile', join(dir, 'profile'), '--script',
      join(scriptsDir, script), '--events', file], { stdio: 'ignore' });
    return (await readFile(file, 'utf8')).trim().split('\n').map((line) => JSON.parse(line));
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

// What the screenshot shows: how much of it is the page's own background (the loading cover's
// colour) and how many colours it has, read in the page from the PNG.
async function screenContents(page, png) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let background = 0;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 7) {
      const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
      if (Math.abs(r - 0x0b) + Math.abs(g - 0x1a) + Math.abs(b - 0x2e) < 12) ++background;
      colours.add((r >> 3) * 1024 + (g >> 3) * 32 + (b >> 3));
    }
    return { width: image.width, height: image.height, background: background / (pixels.length / 28), colours: colours.size };
  }, png.toString('base64'));
}

// A new tab on the phone's screen, closed after `body` whatever happens (the tab holds the lock
// on the profile while it is open).
async function inTab(viewport, body) {
  const page = await chromium.browser.newPage();
  try {
    await page.setViewport(viewport);
    return await body(page, new ConsoleLog(page));
  } finally {
    await page.close();
  }
}

test('the page runs a scripted kick, pays for it, and keeps the gold across a reload', (t) => inTab(PHONE, async (page, log) => {

  // The first launch: the tutorial's kick, its landing and the result dialog's pay.
  const first = await runScript(page, log, 'first-kick.txt');
  t.diagnostic(`time to the first frame on loopback: ${first.firstFrameMs} ms (${first.firstFrameLine})`);
  const flight = log.find(/^longshot: flight of/);
  assert.ok(flight, 'no flight times: the ball never flew');
  t.diagnostic(flight);
  assert.ok(log.find(/^persist: loaded/), 'the persistent folder was not loaded before main');
  assert.deepEqual(log.errors, [], 'the page wrote errors');
  const window = log.find(/"text":"window /);
  assert.match(window, /WebGL 2\.0/, 'the game did not draw with WebGL 2');
  t.diagnostic(JSON.parse(window).text);

  const landings = first.events.filter((e) => e.kind === 'land');
  assert.equal(landings.length, 1, 'one kick, one landing');
  const paid = first.events.filter((e) => e.kind === 'gold' && e.source === 'kick');
  assert.equal(paid.length, 1, 'the result dialog paid the kick once');
  assert.ok(paid[0].delta > 0, `the kick paid ${paid[0].delta}`);
  const balance = paid[0].balance;

  // The same script and seed land the ball where the desktop's headless game lands it.
  if (existsSync(desktopGame)) {
    const desktop = await desktopRun('first-kick.txt', 1);
    const desktopLanding = desktop.find((e) => e.kind === 'land');
    assert.deepEqual(landings[0], desktopLanding, 'the browser and the desktop land the ball apart');
    assert.deepEqual(paid[0], desktop.find((e) => e.kind === 'gold' && e.source === 'kick'));
  } else {
    t.diagnostic(`no desktop game at ${desktopGame}: the landing is not compared`);
  }

  // The game fills the phone's screen: the canvas covers the viewport, the loading cover has
  // gone, and what shows is the game's picture, not the page's background.
  const box = await page.evaluate(() => {
    const rect = document.getElementById('canvas').getBoundingClientRect();
    const canvas = document.getElementById('canvas');
    return {
      rect: [rect.left, rect.top, rect.width, rect.height],
      drawable: [canvas.width, canvas.height],
      loading: document.getElementById('loading').hidden,
      notice: document.getElementById('notice').hidden,
      rotate: getComputedStyle(document.getElementById('rotate')).display,
    };
  });
  assert.deepEqual(box.rect, [0, 0, PHONE.width, PHONE.height]);
  assert.deepEqual(box, { ...box, loading: true, notice: true, rotate: 'none' });
  t.diagnostic(`drawable ${box.drawable.join('x')} for a ${PHONE.width}x${PHONE.height} screen at ${PHONE.deviceScaleFactor}x`);
  const png = await page.screenshot({ path: join(outDir, 'after-first-kick.png') });
  const shown = await screenContents(page, png);
  assert.deepEqual([shown.width, shown.height], [PHONE.width * PHONE.deviceScaleFactor, PHONE.height * PHONE.deviceScaleFactor]);
  assert.ok(shown.background < 0.02, `${(100 * shown.background).toFixed(1)}% of the screen is the page's background`);
  assert.ok(shown.colours > 200, `only ${shown.colours} colours on the screen`);

  // The reload: the profile comes back from IndexedDB, and the upgrade is paid from the balance
  // the first run left.
  const second = await runScript(page, log, 'after-reload.txt');
  assert.deepEqual(log.errors, [], 'the reloaded page wrote errors');
  assert.equal(second.events.filter((e) => e.kind === 'gold' && e.source === 'init').length, 0,
               'the reloaded game started a new profile');
  const upgrade = second.events.find((e) => e.kind === 'gold' && e.source === 'upgrade');
  assert.ok(upgrade, 'the upgrade was not bought after the reload');
  assert.equal(upgrade.balance, balance + upgrade.delta, 'the upgrade was not paid from the kept balance');
  await page.screenshot({ path: join(outDir, 'after-reload.png') });

  // A second tab on the same profile is turned away while this one is open.
  await inTab(PHONE, async (other, otherLog) => {
    await other.goto(server.url, { waitUntil: 'load' });
    const refused = await otherLog.waitFor(/^longshot: /, RUN_TIMEOUT);
    assert.match(refused, /already open in another tab/);
    assert.equal(otherLog.find(/^persist: loaded/), undefined, 'the second tab read the profile');
  });
}));

test('a phone on its side is asked to turn upright', () =>
  inTab({ ...PHONE, width: PHONE.height, height: PHONE.width }, async (page, log) => {
    await page.goto(server.url, { waitUntil: 'load' });
    await log.waitFor(/^longshot: first frame at/, RUN_TIMEOUT);
    const rotate = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
    assert.equal(rotate, 'flex', 'the page does not ask to turn the phone');
    await page.screenshot({ path: join(outDir, 'landscape.png') });
  }));

test('a bad address parameter is named on the page and nothing starts', () =>
  inTab(PHONE, async (page, log) => {
    await page.goto(`${server.url}?seed=banana&utm_source=mail`, { waitUntil: 'load' });
    const failed = await log.waitFor(/^longshot: seed/, RUN_TIMEOUT);
    assert.equal(failed, 'longshot: seed=banana: seed takes a whole number from 0 to 4294967295');
    const notice = await page.evaluate(() => document.getElementById('notice').hidden ? '' :
      document.querySelector('#notice .text').textContent);
    assert.match(notice, /^seed=banana: seed takes a whole number/);
    assert.equal(log.find(/^longshot: first frame/), undefined, 'the game started anyway');
    await page.screenshot({ path: join(outDir, 'bad-seed.png') });
  }));

// The sizes a server sends: the module, the data and their scripts, compressed.
test('download size', (t) => {
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  for (const file of ['longshot.wasm', 'longshot.data', 'longshot.js', 'longshot.data.js', 'page.js', 'index.html']) {
    const bytes = readFileSync(join(pageDir, file));
    raw += bytes.length;
    gzip += gzipSync(bytes, { level: 9 }).length;
    brotli += brotliCompressSync(bytes).length;
  }
  const mb = (n) => (n / 1048576).toFixed(2);
  t.diagnostic(`download: ${mb(raw)} MB raw, ${mb(gzip)} MB gzip, ${mb(brotli)} MB brotli`);
  assert.ok(gzip < raw);
});
