// The page in a real headless Chromium, on a phone-sized touch screen: it loads and shows the title,
// a touch on Play, on level 1 and on its Play starts the level, a touch on a group uses a move,
// the browser's Back closes a popup, and a reload after the page was hidden keeps the lives.
// Usage: node web/test/page-test.mjs WEB_BUILD PLAYWRIGHT_PREFIX [SHOTS_FOLDER]
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { serve } from '../serve.mjs';
import { decodePng } from './png.mjs';

const [webBuild, playwrightPrefix, shotsArg] = process.argv.slice(2);
const shots = shotsArg || path.join(webBuild, 'page-test');
fs.mkdirSync(shots, { recursive: true });
const { chromium } = createRequire(path.resolve(playwrightPrefix) + '/')('playwright-core');

const kLoadMs = 90000;   // the first load compiles 3 MB of wasm on a slow machine
const kStepMs = 30000;   // a screen change takes a second or two
const kWholeMs = 300000; // the whole test, whatever happens
let passed = 0, failed = 0;
const stepTimes = [];

const guard = setTimeout(() => {
  console.log('FAIL the page test did not finish within ' + kWholeMs / 1000 + ' s');
  console.log(`web-page: ${passed} passed, ${failed + 1} failed`);
  process.exit(1);
}, kWholeMs);

const server = await serve(webBuild, 0, '127.0.0.1');
const url = `http://127.0.0.1:${server.address().port}/tapfall.html`;
const browser = await chromium.launch({
  executablePath: process.env.TAPFALL_CHROMIUM || '/usr/bin/chromium',
  headless: true,
  timeout: 60000,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-gpu-sandbox'],
});
const context = await browser.newContext({
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
});
const page = await context.newPage();
const consoleLines = [];
page.on('console', (m) => consoleLines.push(m.text()));
page.on('pageerror', (e) => consoleLines.push('page error: ' + e.message));

const describe = () => page.evaluate(() => {
  try {
    return JSON.parse(Module.UTF8ToString(Module._tapfall_describe()));
  } catch (e) {
    return null;
  }
});

async function waitFor(what, test, timeout = kStepMs) {
  const start = Date.now();
  let last = null;
  for (;;) {
    last = await describe();
    if (last && test(last)) return last;
    if (Date.now() - start > timeout)
      throw new Error(`${what}: not within ${timeout / 1000} s; the screen: ${JSON.stringify(last)}`);
    await page.waitForTimeout(100);
  }
}

// A touch where the game would put the player's finger on the named object.
async function touch(name) {
  const spot = await page.evaluate((n) => {
    const ptr = Module.ccall('tapfall_find', 'number', ['string'], [n]);
    const at = JSON.parse(Module.UTF8ToString(ptr));
    if (!at) return null;
    const r = Module.canvas.getBoundingClientRect();
    return { x: r.left + at.x * r.width / at.width, y: r.top + at.y * r.height / at.height };
  }, name);
  if (!spot) throw new Error(`'${name}' is not on the screen: ${JSON.stringify(await describe())}`);
  await page.touchscreen.tap(spot.x, spot.y);
}

async function shot(name) {
  const file = path.join(shots, name + '.png');
  const png = await page.screenshot({ path: file });
  return decodePng(png);
}

// How many distinct colours a screenshot has in the middle of the screen: a drawn screen has many.
function colours(img) {
  const seen = new Set();
  for (let y = Math.floor(img.height * 0.2); y < img.height * 0.8; y += 4)
    for (let x = Math.floor(img.width * 0.1); x < img.width * 0.9; x += 4) {
      const i = (y * img.width + x) * 4;
      seen.add((img.pixels[i] >> 3) << 10 | (img.pixels[i + 1] >> 3) << 5 | img.pixels[i + 2] >> 3);
    }
  return seen.size;
}

function differing(a, b) {
  let n = 0;
  for (let i = 0; i < a.pixels.length; i += 16) if (Math.abs(a.pixels[i] - b.pixels[i]) > 8) ++n;
  return n / (a.pixels.length / 16);
}

async function check(name, body) {
  const start = Date.now();
  try {
    await body();
    ++passed;
    stepTimes.push(`${name} ${Date.now() - start} ms`);
    console.log(`ok   ${name}`);
  } catch (e) {
    ++failed;
    console.log(`FAIL ${name}: ${e.message}`);
    try {
      await shot('failed-' + name.replace(/\W+/g, '-'));
    } catch {}
    throw e;
  }
}

let titleShot, livesBefore, soundBefore;
try {
  await check('the page loads and shows the title', async () => {
    const t0 = Date.now();
    await page.goto(url, { timeout: kLoadMs });
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module._tapfall_describe && Module.calledRun,
                               null, { timeout: kLoadMs });
    await waitFor('the title', (d) => d.scene === 'Title', kLoadMs);
    soundBefore = await page.evaluate(() =>
      Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'no audio context');
    stepTimes.push(`title scene ${Date.now() - t0} ms after navigation`);
    // The art is rasterised over the first frames: give them a moment, then look.
    await page.waitForTimeout(1500);
    titleShot = await shot('1-title');
    if (colours(titleShot) < 20) throw new Error(`the title looks blank (${colours(titleShot)} colours)`);
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    if (manifest.name !== 'Tapfall' || !manifest.icons.length) throw new Error('no usable web app manifest');
    const quit = await page.evaluate(() => JSON.parse(Module.UTF8ToString(
      Module.ccall('tapfall_find', 'number', ['string'], ['QuitButton']))));
    if (quit) throw new Error('the title shows a Quit button on a page');
  });

  await check('Play opens the map, the sound runs; Back closes the level popup', async () => {
    await touch('PlayButton');
    await waitFor('the map', (d) => d.scene === 'Map');
    // Phones let sound start only after a touch (headless Chromium lets it start before; the sound
    // must be running after the first touch all the same).
    await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext &&
                               Module.SDL2.audioContext.state === 'running', null, { timeout: kStepMs })
      .catch(async () => {
        throw new Error('the sound did not start with the first touch: ' + await page.evaluate(() =>
          Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'no audio context'));
      });
    await page.waitForTimeout(1500);
    await touch('Level 1');
    await waitFor('the level popup', (d) => d.popups.length > 0);
    await page.waitForTimeout(800);
    await shot('2-level-popup');
    await page.goBack();
    await waitFor('Back closing the popup', (d) => d.popups.length === 0);
    await page.waitForTimeout(800);
  });

  let movesBefore = 0;
  await check('level 1 starts from its popup', async () => {
    await touch('Level 1');
    await waitFor('the level popup', (d) => d.popups.length > 0);
    await page.waitForTimeout(800);
    await touch('PlayButton');
    const d = await waitFor('level 1', (s) => s.scene === 'Level' && s.texts.MovesText);
    livesBefore = d.life;
    // A new player meets level 1's tutorial; Skip leaves the board to the test.
    await waitFor('the tutorial of level 1', (s) => s.tutorial.active && s.texts.SkipLabel);
    await page.waitForTimeout(500);
    await touch('SkipButton');
    const after = await waitFor('the tutorial skipped', (s) => !s.tutorial.active);
    await page.waitForTimeout(1500);
    movesBefore = Number((await describe()).texts.MovesText);
    if (!(movesBefore > 0)) throw new Error(`no moves shown: ${JSON.stringify(after)}`);
  });

  await check('a touch on a group uses a move, scores and changes the board', async () => {
    const before = await shot('3-level');
    if (colours(before) < 20) throw new Error('the level looks blank');
    // The board as drawn: the colour of each cell's piece, read beside its centre (the middle holds
    // the piece's sign). The pieces are dealt at random: find two touching pieces of one colour.
    const cells = await page.evaluate(() => {
      const out = [];
      const r = Module.canvas.getBoundingClientRect();
      for (let row = 0; row < 12; ++row)
        for (let column = 0; column < 12; ++column) {
          const at = JSON.parse(Module.UTF8ToString(
            Module.ccall('tapfall_find', 'number', ['string'], [`cell ${row},${column}`])));
          if (at) out.push({ row, column, x: at.x, y: at.y, scale: r.width / at.width });
        }
      return out;
    });
    if (cells.length < 4) throw new Error(`only ${cells.length} cells on the board`);
    const scale = before.width / (await page.evaluate(() => Module.canvas.getBoundingClientRect().width));
    const pitch = Math.min(...cells.slice(1).map((c) => Math.hypot(c.x - cells[0].x, c.y - cells[0].y)));
    const colourAt = (c) => {
      const px = Math.round(c.x * c.scale * scale - pitch * c.scale * scale * 0.3), py = Math.round(c.y * c.scale * scale);
      let rgb = [0, 0, 0];
      for (let dy = -2; dy <= 2; ++dy)
        for (let dx = -2; dx <= 2; ++dx) {
          const i = ((py + dy) * before.width + px + dx) * 4;
          rgb = rgb.map((v, k) => v + before.pixels[i + k] / 25);
        }
      return rgb;
    };
    const key = new Map(cells.map((c) => [`${c.row},${c.column}`, { ...c, rgb: colourAt(c) }]));
    const same = (a, b) => a.rgb.every((v, k) => Math.abs(v - b.rgb[k]) < 24);
    let pick = null;
    for (const c of key.values()) {
      const right = key.get(`${c.row},${c.column + 1}`), below = key.get(`${c.row + 1},${c.column}`);
      if (right && same(c, right)) pick = c;
      else if (below && same(c, below)) pick = c;
      if (pick) break;
    }
    if (!pick) throw new Error('no two touching pieces of one colour found in the picture of the board');
    await touch(`cell ${pick.row},${pick.column}`);
    const d = await waitFor('the group cleared and scored',
                            (s) => Number(s.texts.MovesText) === movesBefore - 1 && Number(s.texts.ScoreText) > 0);
    await page.waitForTimeout(2000);
    const after = await shot('4-after-tap');
    const changed = differing(before, after);
    if (changed < 0.002)
      throw new Error(`the board looks the same after the tap (${(changed * 100).toFixed(2)}% changed)`);
    console.log(`     cell ${pick.row},${pick.column}: moves ${movesBefore} -> ${d.texts.MovesText}, ` +
                `score ${d.texts.ScoreText}, ${(changed * 100).toFixed(1)}% of the screen changed`);
  });

  await check('the sounds are made; hidden, then reloaded, the page keeps the lives', async () => {
    const prefs = () => page.evaluate(() => {
      try {
        return Module.FS.readFile('/home/web_user/.local/share/tapfall/prefs.json', { encoding: 'utf8' });
      } catch (e) {
        return 'no prefs.json: ' + e;
      }
    });
    // Every sound has been made, a piece a frame, and kept for the next visit.
    await page.waitForFunction(() => {
      try {
        return Module.FS.stat('/home/web_user/.cache/tapfall/sounds.cache').size > 1000000;
      } catch (e) {
        return false;
      }
    }, null, { timeout: kStepMs }).catch(() => {
      throw new Error('the sounds were not all made (no sounds.cache)');
    });
    const writes = await page.evaluate(() => Module.savesWritten);
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction((n) => Module.savesWritten > n, writes, { timeout: kStepMs });
    await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', null, { timeout: kStepMs })
      .catch(() => {
        throw new Error('the sound goes on while the page is hidden');
      });
    const kept = await prefs();
    await page.reload({ timeout: kLoadMs });
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module._tapfall_describe && Module.calledRun,
                               null, { timeout: kLoadMs });
    await waitFor('the title after the reload', (s) => s.scene === 'Title', kLoadMs);
    const loaded = await prefs();
    await page.waitForTimeout(1500);
    await touch('PlayButton');
    await waitFor('the map after the reload', (s) => s.scene === 'Map' && s.texts.LifeText);
    // The bar shows its lives once the map has started and counted the clock.
    await page.waitForTimeout(2000);
    const d = await describe();
    if (livesBefore >= 5) throw new Error(`starting the level took no life (${livesBefore})`);
    if (Number(d.texts.LifeText) !== livesBefore)
      throw new Error(`lives on the map after the reload: ${d.texts.LifeText}, before it: ${livesBefore}; ` +
                      `the settings kept: ${kept}; read after the reload: ${loaded}`);
    await shot('5-map-after-reload');
  });
} catch (e) {
  if (consoleLines.length) console.log('the page said:\n  ' + consoleLines.slice(-20).join('\n  '));
} finally {
  clearTimeout(guard);
  await browser.close().catch(() => {});
  server.close();
}
for (const t of stepTimes) console.log(`  time: ${t}`);
console.log(`  sound before the first touch: ${soundBefore}`);
console.log(`web-page: ${passed} passed, ${failed} failed`);
process.exit(failed || passed === 0 ? 1 : 0);
