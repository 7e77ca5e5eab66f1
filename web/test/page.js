// The page in headless chromium (software WebGL), driven through the DevTools protocol:
// a round of the built-in player (frames come, the picture is not blank, the best score is saved),
// the best score after a reload, and a touch swipe through the Arcade fruit of the main menu.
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

// Waits for the game to quit (--quit-after), saves the data folder and returns its report.
async function reportAtExit(page, path) {
  // The report is the run's last act; the page's exit callback does not fire after an ASYNCIFY main.
  await page.waitForFunction(p => FS.analyzePath(p).exists, { timeout: 90000, polling: 200 }, path);
  await sleep(300);
  await page.evaluate(() => new Promise(done => Module.pbSave(done)));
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
    const swipe = await reportAtExit(page, '/tmp/swipe.json');
    check('a swipe through the Arcade fruit loads Arcade', swipe.scene === 3, `scene ${swipe.scene}`);

    check('no errors on the page', errors.length === 0, errors.slice(0, 3).join(' | '));
  } finally {
    await browser.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
