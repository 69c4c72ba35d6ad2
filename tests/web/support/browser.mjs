// Starts Debian's Chromium headless for the browser tests through puppeteer-core, with WebGL on
// its software renderer (SwiftShader) and sound allowed without a tap.
import { mkdtemp, rm } from 'node:fs/promises';
import { accessSync, constants } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';

// The browser to drive: $LONGSHOT_CHROMIUM, else chromium on the PATH.
export function findChromium() {
  if (process.env.LONGSHOT_CHROMIUM) return process.env.LONGSHOT_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    const candidate = join(dir, 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  throw new Error('no chromium on the PATH (install it with scripts/deps --web, or set LONGSHOT_CHROMIUM)');
}

// A phone held upright: the viewport of a 390 x 844 screen at three device pixels a point.
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Launches the browser with a new empty profile; resolves to { browser, close }.
export async function launch() {
  const profile = await mkdtemp(join(tmpdir(), 'longshot-chromium-'));
  const args = [
    // This machine has no network: no background connections, no updates, no sign-in.
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    '--no-first-run',
    // WebGL 2 on the CPU.
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium refuses to start as root with its sandbox on; users never run it as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args,
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}
