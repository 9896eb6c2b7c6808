// The page's start-up and frame costs in headless Chromium on a phone-sized screen, over several
// fresh loads: when the runtime was ready, the first frame was on screen and the title was drawn
// with all its art (ms after navigation), the longest frame of the first five seconds, and in
// level 1 the frames a second and the main thread's script time a frame.
//   node bench/web_startup.mjs [WEB_BUILD=build-web] [PLAYWRIGHT_PREFIX: the page-test-* folder in ~/.cache/tapfall-web] [RUNS=5]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { serve } from '../web/serve.mjs';

const cache = path.join(os.homedir(), '.cache/tapfall-web');
const [webBuild = 'build-web',
       prefix = path.join(cache, fs.readdirSync(cache).find((f) => f.startsWith('page-test-')) || 'page-test'),
       runsText = '5'] = process.argv.slice(2);
const { chromium } = createRequire(path.resolve(prefix) + '/')('playwright-core');
const server = await serve(webBuild, 0);
const url = `http://127.0.0.1:${server.address().port}/tapfall.html?timing=1`;
const browser = await chromium.launch({
  executablePath: process.env.TAPFALL_CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
});
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const rows = [];
for (let run = 0; run < Number(runsText); ++run) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  // Frame lengths from the first animation frame on, measured inside the page.
  await page.addInitScript(() => {
    window.__frames = [];
    let last = 0;
    const tick = (t) => {
      if (last) window.__frames.push([t, t - last]);
      last = t;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const row = {};
  page.on('console', async (m) => {
    const text = m.text();
    const stamp = /tapfall timing: (first frame|scene art ready)/.exec(text);
    if (stamp && !row[stamp[1]]) row[stamp[1]] = await page.evaluate(() => performance.now()).catch(() => NaN);
  });
  await page.goto(url);
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun);
  row.ready = await page.evaluate(() => performance.now());
  await page.waitForTimeout(5000);
  row.longest = await page.evaluate(() => Math.max(...window.__frames.filter(([t]) => t < 5000).map(([, d]) => d)));
  // Level 1, after its tutorial is skipped: frames and script time over five seconds of play.
  const touch = async (name) => {
    const p = await page.evaluate((n) => {
      const at = JSON.parse(Module.UTF8ToString(Module.ccall('tapfall_find', 'number', ['string'], [n])));
      const r = Module.canvas.getBoundingClientRect();
      return at && { x: r.left + at.x * r.width / at.width, y: r.top + at.y * r.height / at.height };
    }, name);
    if (p) await page.touchscreen.tap(p.x, p.y);
  };
  for (const [name, wait] of [['PlayButton', 2500], ['Level 1', 1500], ['PlayButton', 5000], ['SkipButton', 1500]]) {
    await touch(name);
    await page.waitForTimeout(wait);
  }
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const frames0 = await page.evaluate(() => window.__frames.length), script0 = await metric('ScriptDuration');
  for (let k = 0; k < 5; ++k) {
    await touch(`cell ${k % 7},${(3 * k) % 7}`);  // a few taps, so the board has work to do
    await page.waitForTimeout(1000);
  }
  const frames = (await page.evaluate(() => window.__frames.length)) - frames0;
  row.fps = frames / 5;
  row.cpuPerFrame = ((await metric('ScriptDuration')) - script0) * 1000 / Math.max(1, frames);
  rows.push(row);
  console.log(`run ${run + 1}: ready ${row.ready.toFixed(0)} ms, first frame ${row['first frame']?.toFixed(0)} ms, ` +
              `title drawn ${row['scene art ready']?.toFixed(0)} ms, longest start-up frame ${row.longest.toFixed(0)} ms, ` +
              `in play ${row.fps.toFixed(1)} fps at ${row.cpuPerFrame.toFixed(2)} ms script a frame`);
  await context.close();
}
const pick = (k) => median(rows.map((r) => r[k]));
console.log(`median: ready ${pick('ready').toFixed(0)} ms, first frame ${pick('first frame').toFixed(0)} ms, ` +
            `title drawn ${pick('scene art ready').toFixed(0)} ms, longest start-up frame ${pick('longest').toFixed(0)} ms, ` +
            `${pick('fps').toFixed(1)} fps, ${pick('cpuPerFrame').toFixed(2)} ms script a frame`);
await browser.close();
server.close();
