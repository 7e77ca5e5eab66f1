// The page in headless chromium (software WebGL), driven through the DevTools protocol:
// the loading bar, a round of the built-in player (frames come, the picture is not blank, the best
// score is saved by the game itself), the best score after a reload, a touch swipe through the Arcade
// fruit of the main menu, the canvas filling the window, the Fullscreen button on a phone, the
// message where WebGL2 is missing, addresses with parameters the game does not know or values it
// cannot take, a phone turned upright mid-round, Settings' fullscreen, the capped pixel ratio, the
// manifest and icons, the server's compression and cache headers, and an offline start.
// Prints the time to the first frame and the frame rate.
// Usage: node page.js PAGE-DIR SERVE-SCRIPT  (./web.sh page); it runs the server itself.
const puppeteer = require('puppeteer-core');
const { PNG } = require('pngjs');
const { spawn } = require('child_process');
const http = require('http');
const net = require('net');

const [pageDir, serveScript] = process.argv.slice(2);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
let base = '';
let failed = 0, passed = 0;
function check(name, ok, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail !== undefined ? ': ' + detail : ''}`);
  if (ok) passed++; else failed++;
}
const sleep = ms => new Promise(r => setTimeout(r, ms));

// A free port: other work trees may run this test at the same time.
function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
    s.on('error', reject);
  });
}
async function startServer() {
  const port = Number(process.env.PB_WEB_PORT) || await freePort();
  const server = spawn('/usr/bin/python3', [serveScript, pageDir, String(port)], { stdio: 'inherit' });
  for (let i = 0; i < 100; i++) {
    const up = await new Promise(r => { const c = net.connect(port, '127.0.0.1', () => { c.end(); r(true); }); c.on('error', () => r(false)); });
    if (up) break;
    await sleep(50);
  }
  base = `http://127.0.0.1:${port}`;
  return server;
}
// The headers and size of one file as the server sends it.
function head(path, encoding) {
  return new Promise((resolve, reject) => {
    http.get(`${base}/${path}`, { headers: { 'Accept-Encoding': encoding } }, res => {
      let size = 0;
      res.on('data', d => { size += d.length; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, size }));
    }).on('error', reject);
  });
}

// Opens the page with these URL parameters and waits for its first frame.
async function open(page, query) {
  const t0 = Date.now();
  await page.goto(`${base}/index.html?${query}`);
  await page.waitForFunction('Module.pbFrames > 0', { timeout: 60000 });
  return Date.now() - t0;
}

// Waits for the game to quit (--quit-after) and for the saves it started to reach IndexedDB (the
// store asks for them after each committed write); returns the run's report.
async function reportAtExit(page, path) {
  await page.waitForFunction('window.pbExitStatus !== undefined', { timeout: 90000, polling: 200 });
  await page.waitForFunction('!Module.pbSaving()', { timeout: 10000, polling: 50 });
  return JSON.parse(await page.evaluate(p => FS.readFile(p, { encoding: 'utf8' }), path));
}

const phoneAgent = 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36';
const sideways = { width: 915, height: 412, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };

(async () => {
  let server = await startServer();
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: 'new',
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--window-size=1280,720', '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    const errors = [];
    page.on('pageerror', e => errors.push(e.message));
    page.on('console', m => { if (/^(pulpblade:|Aborted|saves:)/.test(m.text())) errors.push(m.text()); });

    // A round of the built-in player.
    const firstFrameMs = await open(page, 'scene=3&autoplay&seed=7&quit-after=14&report=/tmp/round.json');
    const bar = await page.evaluate('window.pbLoadProgress');
    check('the loading bar fills up while the files download',
          bar.length > 2 && bar[bar.length - 1] === 1 && bar.every((v, i) => i === 0 || v >= bar[i - 1]),
          `${bar.length} steps, last ${bar[bar.length - 1]}`);
    const fits = await page.evaluate(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cw: r.width, ch: r.height, iw: innerWidth, ih: innerHeight,
               touch: getComputedStyle(c).touchAction, select: getComputedStyle(document.body).userSelect };
    });
    check('the canvas fills the window', fits.cw === fits.iw && fits.ch === fits.ih && fits.w === fits.iw &&
          fits.h === fits.ih, `${fits.w}x${fits.h} pixels in ${fits.cw}x${fits.ch}, window ${fits.iw}x${fits.ih}`);
    check('no browser gestures or text selection on the canvas', fits.touch === 'none' && fits.select === 'none',
          `touch-action ${fits.touch}, user-select ${fits.select}`);
    const f0 = await page.evaluate('Module.pbFrames');
    await sleep(8000);
    const f1 = await page.evaluate('Module.pbFrames');
    console.log(`time to first frame ${firstFrameMs} ms, ${((f1 - f0) / 8).toFixed(1)} frames/s (software WebGL)`);
    check('frames keep coming', f1 > f0, `${f1 - f0} in 8 s`);
    const png = PNG.sync.read(await page.screenshot());
    const colours = new Set();
    for (let i = 0; i < png.data.length; i += 4 * 97)
      colours.add((png.data[i] >> 4) << 8 | (png.data[i + 1] >> 4) << 4 | (png.data[i + 2] >> 4));
    check('the frame is not blank', colours.size > 50, `${colours.size} colours`);
    const round = await reportAtExit(page, '/tmp/round.json');
    const best = round.store.highestArcadeModeScore;
    check('the round saved a best score', best > 0, best);

    // The best score survives a reload.
    await open(page, 'scene=1&quit-after=1&report=/tmp/menu.json');
    const menu = await reportAtExit(page, '/tmp/menu.json');
    check('the best score survives a reload', menu.store.highestArcadeModeScore === best,
          `${menu.store.highestArcadeModeScore} after ${best}`);

    // A finger swipe through the Arcade fruit (the middle one) starts Arcade.
    await open(page, 'scene=1&quit-after=7&report=/tmp/swipe.json');
    await sleep(1500);
    const cdp = await page.target().createCDPSession();
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    await touch('touchStart', 540, 280);
    for (let i = 1; i <= 12; i++) { await touch('touchMove', 540 + i * 17, 280 + i * 17); await sleep(16); }
    await touch('touchEnd');
    const scrolled = await page.evaluate('window.scrollX + window.scrollY');
    const swipe = await reportAtExit(page, '/tmp/swipe.json');
    check('a swipe through the Arcade fruit loads Arcade', swipe.scene === 3, `scene ${swipe.scene}`);
    check('a swipe does not scroll the page', scrolled === 0, scrolled);
    const desktopButton = await page.evaluate(() => getComputedStyle(document.getElementById('fullscreen')).display);
    check('no Fullscreen button with a mouse', desktopButton === 'none', desktopButton);

    // Links leave in a new tab with no handle back, and only over https.
    const refused = await page.evaluate(() => [window.open('javascript:alert(1)'), window.open('http://example.invalid/')]);
    const tab = browser.waitForTarget(t => t.url().startsWith('https://example.invalid/'), { timeout: 5000 })
      .catch(() => null);
    const handle = await page.evaluate(() => window.open('https://example.invalid/x'));
    const opened = await tab;
    check('links open only https, in a new tab without a handle back',
          refused.every(r => r === null) && handle === null && opened !== null &&
          opened._getTargetInfo().canAccessOpener === false,
          `new tab: ${opened ? opened.url() : 'none'}, refused ${JSON.stringify(refused)}`);
    if (opened) { const p = await opened.page(); if (p) await p.close(); }

    // The menu's share button hands the store link to the browser's share sheet.
    const sharer = await browser.newPage();
    await sharer.setViewport({ width: 1280, height: 720 });
    sharer.on('pageerror', e => errors.push(e.message));
    await sharer.evaluateOnNewDocument(() => {
      navigator.share = data => { window.pbShared = data; return Promise.resolve(); };
    });
    await open(sharer, 'scene=1&quit-after=6');
    await sleep(2500);
    await sharer.mouse.click(760, 610);  // the share button of the 1280x720 menu
    const shared = await sharer.waitForFunction('window.pbShared', { timeout: 3000 })
      .then(h => h.jsonValue(), () => null);
    check("the share button offers the page's own address", shared !== null &&
          shared.text.endsWith(`${base}/index.html`), shared ? shared.text : 'nothing shared');
    await sharer.close();

    // A phone held sideways: the game fills its screen and offers a Fullscreen button.
    const phone = await browser.newPage();
    phone.on('pageerror', e => errors.push(e.message));
    await phone.emulate({ userAgent: phoneAgent, viewport: sideways });
    await open(phone, 'scene=1&quit-after=3');
    await sleep(500);
    const onPhone = await phone.evaluate(() => {
      const c = document.getElementById('canvas');
      return { button: getComputedStyle(document.getElementById('fullscreen')).display, w: c.width, h: c.height,
               iw: innerWidth, ih: innerHeight };
    });
    check('a Fullscreen button on a phone', onPhone.button === 'block', onPhone.button);
    await phone.tap('#fullscreen svg');
    const full = await phone.waitForFunction('document.fullscreenElement !== null', { timeout: 3000 })
      .then(() => true, () => false);
    check('a tap on it goes fullscreen', full);
    check('the game fills a phone held sideways', onPhone.w === onPhone.iw && onPhone.h === onPhone.ih,
          `${onPhone.w}x${onPhone.h} in ${onPhone.iw}x${onPhone.ih}`);
    await phone.close();

    // A browser without WebGL2 gets a message, and the game is not loaded.
    const old = await browser.newPage();
    await old.evaluateOnNewDocument(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === 'webgl2' ? null : get.call(this, type, ...rest);
      };
    });
    await old.goto(`${base}/index.html?scene=1`);
    await sleep(1000);
    const noGl = await old.evaluate(() => ({
      text: document.getElementById('status').textContent,
      shown: getComputedStyle(document.getElementById('loading')).display !== 'none',
      loaded: typeof Module !== 'undefined' || !!document.querySelector('script[src="pulpblade.js"]'),
    }));
    check('a clear message where WebGL2 is missing', noGl.shown && /needs WebGL2/.test(noGl.text) && !noGl.loaded,
          noGl.text);
    await old.close();

    // Parameters the game does not know (added by social networks and the like) are left out.
    await open(page, 'fbclid=IwAR0abc&x=1&utm_source=feed&scene=1&quit-after=2&report=/tmp/unknown.json');
    const unknown = await reportAtExit(page, '/tmp/unknown.json');
    check('unknown URL parameters are ignored and the game starts', unknown.scene === 1, `scene ${unknown.scene}`);

    // A value the game cannot take, or a file outside /tmp: a message on the page, never a black one.
    for (const query of ['autoplay=yes', 'scene=9', 'seed=--headless', 'report=/libsdl/pulpblade/settings.db', 'no-spots=1']) {
      const bad = await browser.newPage();
      await bad.goto(`${base}/index.html?${query}`);
      const said = await bad.waitForFunction('window.pbFailed', { timeout: 30000 }).then(h => h.jsonValue(), () => null);
      const shown = await bad.evaluate(() => getComputedStyle(document.getElementById('loading')).display !== 'none' &&
                                             document.getElementById('status').textContent);
      check(`?${query} shows a clear message`, said !== null && shown === said && /cannot/.test(said), said);
      await bad.close();
    }

    // A phone turned upright mid-round: the round pauses as on a lost focus, nothing is drawn and
    // the sound stops until it is turned back.
    const upright = await browser.newPage();
    upright.on('pageerror', e => errors.push(e.message));
    await upright.emulate({ userAgent: phoneAgent, viewport: sideways });
    await open(upright, 'scene=3&autoplay&seed=7&quit-after=16&report=/tmp/upright.json');
    await upright.waitForFunction('Module.pbFrames > 0 && performance.now() - Module.pbFirstFrameMs > 6000',
                                  { timeout: 30000, polling: 200 });
    await upright.setViewport({ ...sideways, width: 412, height: 915, isLandscape: false });
    await sleep(800);
    const held = await upright.evaluate(async () => {
      const before = Module.pbFrames;
      await new Promise(r => setTimeout(r, 1500));
      const states = typeof AL !== 'undefined' ? Object.values(AL.contexts).filter(Boolean).map(c => c.audioCtx.state) : [];
      return { drawn: Module.pbFrames - before, notice: getComputedStyle(document.getElementById('rotate')).display, states };
    });
    check('upright: the notice shows and no frames are drawn', held.notice === 'flex' && held.drawn === 0,
          `notice ${held.notice}, ${held.drawn} frames in 1.5 s`);
    check('upright: the sound stops', held.states.length > 0 && held.states.every(x => x === 'suspended'),
          JSON.stringify(held.states));
    await upright.setViewport(sideways);
    const back = await upright.waitForFunction(n => Module.pbFrames > n + 10, { timeout: 5000 }, await upright.evaluate('Module.pbFrames'))
      .then(() => true, () => false);
    check('sideways again: frames come again', back);
    const paused = await reportAtExit(upright, '/tmp/upright.json');
    check('the round was paused, not lost', paused.timeScale === 0 && paused.gameIsRunning !== false &&
          paused.fruitMissed < 3, `timeScale ${paused.timeScale}, running ${paused.gameIsRunning}, missed ${paused.fruitMissed}`);
    await upright.close();

    // A phone at a device pixel ratio of 3 draws at 2.
    const sharp = await browser.newPage();
    await sharp.emulate({ userAgent: phoneAgent, viewport: { ...sideways, deviceScaleFactor: 3 } });
    await open(sharp, 'scene=1&quit-after=3');
    await sleep(500);
    const dpr = await sharp.evaluate(() => { const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, real: Module.pbRealPixelRatio(), iw: innerWidth, ih: innerHeight }; });
    check('a phone at pixel ratio 3 renders at 2', dpr.real === 3 && dpr.w === dpr.iw * 2 && dpr.h === dpr.ih * 2,
          `${dpr.w}x${dpr.h} for ${dpr.iw}x${dpr.ih} CSS pixels at ${dpr.real}`);
    await sharp.close();

    // Settings' Fullscreen: the page's own, at once, the canvas filling the screen.
    const settings = await browser.newPage();
    await settings.setViewport({ width: 1280, height: 720 });
    await open(settings, 'scene=1&quit-after=12');
    await sleep(2500);
    await settings.mouse.click(60, 60);  // the gear, top left
    await sleep(1200);
    await settings.mouse.click(840, 446);  // FULLSCREEN's switch, the fifth row
    const wentFull = await settings.waitForFunction('document.fullscreenElement !== null', { timeout: 3000 })
      .then(() => true, () => false);
    await sleep(500);
    const filled = await settings.evaluate(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cw: r.width, ch: r.height, iw: innerWidth, ih: innerHeight }; });
    check('Settings\' Fullscreen makes the page fullscreen at once', wentFull);
    check('fullscreen: the canvas fills the viewport', filled.cw === filled.iw && filled.ch === filled.ih &&
          filled.w === filled.iw && filled.h === filled.ih, JSON.stringify(filled));
    await settings.close();

    // About lists the licences, which open beside the page.
    const about = await browser.newPage();
    await about.setViewport({ width: 1280, height: 720 });
    await open(about, 'scene=1&quit-after=10');
    await sleep(2500);
    await about.mouse.click(880, 614);  // the "i", last of the bottom row (no Rate without an address)
    await sleep(1200);
    const licenceTab = browser.waitForTarget(t => t.url() === `${base}/licences.html`, { timeout: 5000 }).catch(() => null);
    await about.mouse.click(640, 616);  // LICENCES, at the foot of the panel
    const licences = await licenceTab;
    let licenceText = '';
    if (licences) { const p = await licences.page(); licenceText = await p.evaluate(() => document.body.innerText); await p.close(); }
    check('About opens the licences beside the page', ['DejaVu', 'SDL2', 'FreeType', 'Bullet', 'SQLite', 'Emscripten']
          .every(n => licenceText.includes(n)) && !/OpenAL Soft|libepoxy/.test(licenceText.slice(0, 2000)),
          licences ? `${licenceText.length} characters` : 'no tab');
    await about.close();

    // Installable: the manifest with the game's icons, a real favicon, an apple-touch-icon, a theme colour.
    const installable = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const manifest = link ? await (await fetch(link.href)).json() : null;
      const icons = manifest ? await Promise.all(manifest.icons.map(async i => {
        const r = await fetch(new URL(i.src, link.href)); const b = await createImageBitmap(await r.blob());
        return `${i.sizes}=${b.width}x${b.height}`; })) : [];
      const touch = document.querySelector('link[rel=apple-touch-icon]'), fav = document.querySelector('link[rel=icon]');
      return { name: manifest && manifest.name, display: manifest && manifest.display, icons,
               touch: touch && (await fetch(touch.href)).ok, favicon: fav && fav.href,
               theme: (document.querySelector('meta[name=theme-color]') || {}).content };
    });
    check('a manifest with the game\'s icons', installable.name === 'Pulp Blade' &&
          installable.icons.join() === '192x192=192x192,512x512=512x512' && installable.touch &&
          /\.png$/.test(installable.favicon) && !!installable.theme, JSON.stringify(installable));

    // Delivery: compressed copies with their encoding, hashed files cached for good, the page never.
    const built = await page.evaluate(() => [...document.scripts].map(s => s.textContent).join('').match(/pulpblade\.[0-9a-f]{16}\.wasm/)[0]);
    const br = await head(built, 'gzip, deflate, br'), gz = await head(built, 'gzip'), plain = await head(built, '');
    const index = await head('index.html', 'br'), sw = await head('sw.js', 'gzip');
    check('the .wasm goes out compressed (brotli, else gzip) and cached for good',
          br.headers['content-encoding'] === 'br' && gz.headers['content-encoding'] === 'gzip' && !plain.headers['content-encoding'] &&
          br.size < gz.size && gz.size < plain.size && br.headers['content-type'] === 'application/wasm' &&
          /immutable/.test(br.headers['cache-control']), `br ${br.size}, gzip ${gz.size}, plain ${plain.size}, ${br.headers['cache-control']}`);
    check('the page and the service worker are never cached without asking',
          index.headers['cache-control'] === 'no-cache' && sw.headers['cache-control'] === 'no-cache' && index.status === 200,
          `${index.headers['cache-control']}, ${sw.headers['cache-control']}`);

    // Offline: after a first visit the service worker starts the game with no server at all.
    await page.goto(`${base}/index.html?scene=1&quit-after=2`);
    await page.waitForFunction('navigator.serviceWorker && navigator.serviceWorker.ready.then(r => !!r.active)', { timeout: 30000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    server.kill(); server = null;
    await sleep(500);
    const offline = await open(page, 'scene=1&quit-after=30').then(() => true, e => e.message);
    check('offline after a first visit, the game still starts', offline === true, offline);

    check('no errors on the page', errors.length === 0, errors.slice(0, 3).join(' | '));
  } finally {
    await browser.close();
    if (server) server.kill();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
