// The WebAssembly smoke program in Debian's Chromium on a phone-sized screen: WebGL 2 draws,
// SDL2_mixer decodes Vorbis and plays, Bullet steps in double precision, and the SQLite file in
// IndexedDB outlives a reload.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, PHONE } from './support/browser.mjs';
import { ConsoleLog } from './support/console.mjs';
import { serve } from './support/server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const buildDir = resolve(process.env.LONGSHOT_WEB_SMOKE_DIR ?? join(here, '../../build-web/smoke'));
const outDir = resolve(process.env.LONGSHOT_WEB_OUT ?? join(buildDir, 'test-output'));
const TIMEOUT = 60_000;

let server;
let chromium;

before(async () => {
  assert.ok(existsSync(join(buildDir, 'web-smoke.wasm')), `no smoke build in ${buildDir} (run scripts/web)`);
  await mkdir(outDir, { recursive: true });
  server = await serve(buildDir);
  chromium = await launch();
});

after(async () => {
  await chromium?.close();
  await server?.close();
});

// Reads "web-smoke: NAME ok|FAILED DETAIL" into { ok, detail }.
function check(log, name) {
  const line = log.find(new RegExp(`^web-smoke: ${name} (ok|FAILED)`));
  assert.ok(line, `no outcome of the ${name} check; console:\n${log.lines.join('\n')}`);
  const [, outcome, detail] = line.match(/^web-smoke: \S+ (ok|FAILED) ?(.*)$/);
  return { ok: outcome === 'ok', detail };
}

async function loadAndRun(page, log, reload) {
  log.clear();
  const started = performance.now();
  if (reload) await page.reload({ waitUntil: 'load' });
  else await page.goto(server.url, { waitUntil: 'load' });
  await log.waitFor(/^web-smoke: done/, TIMEOUT);
  await log.waitFor(/^persist: (saved|FAILED)/, TIMEOUT);
  return performance.now() - started;
}

test('the smoke program runs its checks in the browser and keeps its database across a reload', async (t) => {
  const page = await chromium.browser.newPage();
  await page.setViewport(PHONE);
  const log = new ConsoleLog(page);

  const firstMs = await loadAndRun(page, log, false);
  t.diagnostic(`first load to done: ${firstMs.toFixed(0)} ms`);
  for (const name of ['gl', 'audio', 'physics', 'store']) {
    const { ok, detail } = check(log, name);
    t.diagnostic(`${name}: ${detail}`);
    assert.ok(ok, `${name} check failed: ${detail}`);
  }
  assert.match(check(log, 'gl').detail, /WebGL 2/, 'the context is not WebGL 2');
  assert.match(check(log, 'physics').detail, /scalar=8-byte/, 'Bullet is not built in double precision');
  assert.match(check(log, 'store').detail, /loads=1 /, 'a fresh browser profile already had a database');
  assert.ok(log.find(/^persist: loaded/), 'the persistent folder was not loaded before main');
  assert.ok(log.find(/^persist: saved/), `the database was not saved: ${log.find(/^persist: FAILED/)}`);
  assert.equal(log.find(/^web-smoke: done/), 'web-smoke: done failed=0');
  assert.deepEqual(log.errors, [], 'the page wrote errors');
  assert.equal(log.find(/streaming compile failed/), undefined, 'the wasm was not compiled while downloading');
  t.diagnostic(log.find(/^web-smoke: main at/));
  t.diagnostic(log.find(/^web-smoke: frames/));
  const renderer = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl2');
    const info = gl?.getExtension('WEBGL_debug_renderer_info');
    return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : String(gl);
  });
  t.diagnostic(`WebGL 2 renderer: ${renderer}`);

  const screenshot = join(outDir, 'smoke.png');
  await page.screenshot({ path: screenshot });
  t.diagnostic(`screenshot: ${screenshot}`);

  const reloadMs = await loadAndRun(page, log, true);
  t.diagnostic(`reload to done: ${reloadMs.toFixed(0)} ms; store: ${check(log, 'store').detail}`);
  assert.match(check(log, 'store').detail, /loads=2 /, 'the database did not outlive the reload');
  assert.deepEqual(log.errors, [], 'the reloaded page wrote errors');
  await page.close();
});
