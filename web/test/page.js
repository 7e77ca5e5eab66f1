// Loads the page in headless chromium (software WebGL), lets the built-in player run a round and
// checks that the canvas shows a picture. Prints the time to the first frame and the frame rate.
// Usage: node page.js URL [seconds]      (./web.sh page)
const puppeteer = require('puppeteer-core');
const { PNG } = require('pngjs');

const url = process.argv[2];
const seconds = Number(process.argv[3] || 8);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
let failed = 0, passed = 0;
function check(name, ok, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  if (ok) passed++; else failed++;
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
    page.on('console', m => { if (/^(pulpblade|Aborted)/.test(m.text())) errors.push(m.text()); });
    const t0 = Date.now();
    await page.goto(url);
    await page.waitForFunction('Module.pbFrames > 0', { timeout: 60000 });
    const firstFrameMs = Date.now() - t0;
    const f0 = await page.evaluate('Module.pbFrames');
    await new Promise(r => setTimeout(r, seconds * 1000));
    const f1 = await page.evaluate('Module.pbFrames');
    console.log(`time to first frame ${firstFrameMs} ms, ${((f1 - f0) / seconds).toFixed(1)} frames/s (software WebGL)`);
    check('frames keep coming', f1 > f0, `${f1 - f0} in ${seconds} s`);

    const png = PNG.sync.read(await page.screenshot());
    const seen = new Set();
    let lit = 0;
    for (let i = 0; i < png.data.length; i += 4 * 97) {
      const [r, g, b] = [png.data[i], png.data[i + 1], png.data[i + 2]];
      seen.add((r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
      if (r + g + b > 60) lit++;
    }
    check('the frame is not blank', seen.size > 50 && lit > 100, `${seen.size} colours`);
    check('no errors on the page', errors.length === 0, errors.slice(0, 3).join(' | '));
  } finally {
    await browser.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });
