// The page in headless chromium (software WebGL), driven through the DevTools protocol:
// the loading bar, a round of the built-in player (frames come, the picture is not blank, the best
// score is saved by the game itself), the best score after a reload, a touch swipe through the Arcade
// fruit of the main menu, the canvas filling the window, the Fullscreen button on a phone and the
// message where WebGL2 is missing.
// Prints the time to the first frame and the frame rate. Usage: node page.js BASE-URL  (./web.sh page)
const puppeteer = require('puppeteer-core');
const { PNG } = require('pngjs');

const base = process.argv[2].replace(/\/$/, '');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
let failed = 0, passed = 0;
function check(name, ok, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail !== undefined ? ': ' + detail : ''}`);
  if (ok) passed++; else failed++;
}
const sleep = ms => new Promise(r => setTimeout(r, ms));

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

(async () => {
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
    check('the share button opens the share sheet with the store link',
          shared !== null && /https:\/\/\S+/.test(shared.text), shared ? shared.text : 'nothing shared');
    await sharer.close();

    // A phone held sideways: the game fills its screen and offers a Fullscreen button.
    const phone = await browser.newPage();
    phone.on('pageerror', e => errors.push(e.message));
    await phone.emulate({
      userAgent: 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36',
      viewport: { width: 915, height: 412, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true },
    });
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

    check('no errors on the page', errors.length === 0, errors.slice(0, 3).join(' | '));
  } finally {
    await browser.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
