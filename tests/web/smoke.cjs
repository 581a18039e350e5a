// The page in a real browser: serves build/web on 127.0.0.1, opens it in Debian's headless
// Chromium (WebGL 2 on its software rasteriser) and checks that the game reaches Level1
// with no error line but the ones the game prints by design, draws a picture, takes a touch
// drag as a touch, and finds its save file again after a reload.
// Usage: node tests/web/smoke.cjs BUILD_DIR [SCREENSHOT.png]   (puppeteer-core on NODE_PATH)
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const root = path.resolve(process.argv[2] || 'build/web');
const shotPath = process.argv[3] || path.join(root, 'smoke-level1.png');
const firstLevel = 'Level1';
// Error lines the game writes on purpose: each scene load and, once the drag has started the
// battle and its stroke cuts a soldier of the first round, the cut and the kill.
const expectedErrors = [
  /^\[error\] load scene:\w+$/,
  /^\[error\] character OnSliceFinished$/,
  /^\[error\] enemy on sliced$/,
  /^\[error\] .+ ReceiveDeadlyDamage$/,
];
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.png': 'image/png'};

function fail(message) {
  console.error('web smoke: FAILED: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// RGB(A) pixels of an 8-bit PNG, as puppeteer's screenshots are.
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) fail('unexpected PNG format');
      channels = {2: 3, 6: 4}[data[9]];
      if (!channels) fail('unexpected PNG colour type ' + data[9]);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = v & 255;
    }
  }
  return {width, height, channels, pixels: out};
}

// A drawn frame has many colours and no single one covering almost all of it.
function checkNotBlank(png) {
  const counts = new Map();
  const {width, height, channels, pixels} = png;
  for (let i = 0; i < width * height; i += 7) {
    const o = i * channels, key = (pixels[o] >> 3) << 10 | (pixels[o + 1] >> 3) << 5 | pixels[o + 2] >> 3;
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const samples = Math.ceil(width * height / 7), top = Math.max(...counts.values());
  if (counts.size < 64 || top > 0.9 * samples)
    fail(`the screenshot looks blank (${counts.size} colours, the commonest on ${Math.round(100 * top / samples)}%)`);
  return counts.size;
}

async function main() {
  for (const f of ['lightstroke.html', 'lightstroke.js', 'lightstroke.wasm', 'lightstroke.data'])
    if (!fs.existsSync(path.join(root, f))) fail(`${path.join(root, f)} is missing: build the page first`);
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/lightstroke.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ls-web-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--window-size=540,960', '--autoplay-policy=no-user-gesture-required'],
  });
  const lines = [];
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true, isMobile: true});
    page.on('console', (m) => lines.push({type: m.type(), text: m.text()}));
    page.on('pageerror', (e) => lines.push({type: 'error', text: 'page error: ' + e.message}));

    const state = () => page.evaluate(() => typeof Module !== 'undefined' && Module.calledRun ? {
      frames: Module._lightstroke_frames(),
      scene: UTF8ToString(Module._lightstroke_scene()),
      since: Module._lightstroke_scene_since(),
      syncs: Module.lsSyncs,
    } : null);
    const waitFor = async (what, test, seconds) => {
      const end = Date.now() + seconds * 1000;
      for (;;) {
        const s = await state();
        if (s && test(s)) return s;
        if (Date.now() > end) fail(`${what} within ${seconds} s (last state ${JSON.stringify(s)})`);
        await new Promise((r) => setTimeout(r, 50));
      }
    };

    await page.goto(url, {waitUntil: 'load'});
    const atLevel = await waitFor(`the page reaching ${firstLevel}`, (s) => s.scene === firstLevel, 120);
    const firstFrameMs = atLevel.since;

    const gl = await page.evaluate(() => {
      const ctx = Module.ctx;
      return ctx ? {webgl2: typeof WebGL2RenderingContext !== 'undefined' && ctx instanceof WebGL2RenderingContext,
                    version: ctx.getParameter(ctx.VERSION)} : null;
    });
    if (!gl || !gl.webgl2) fail('the page has no WebGL 2 context: ' + JSON.stringify(gl));

    // Frames per second while the level plays, over a few seconds of wall time.
    const a = await state(), t0 = Date.now();
    await new Promise((r) => setTimeout(r, 4000));
    const b = await state(), fps = (b.frames - a.frames) / ((Date.now() - t0) / 1000);
    if (b.frames <= a.frames) fail('the frames stopped in ' + firstLevel);

    const png = await page.screenshot({path: shotPath});
    const colours = checkNotBlank(decodePng(png));

    // A stroke across the screen: it must reach the game as a touch, not as a mouse.
    await page.touchscreen.touchStart(120, 640);
    for (let i = 1; i <= 10; i++) {
      await page.touchscreen.touchMove(120 + i * 30, 640 - i * 25);
      await new Promise((r) => setTimeout(r, 16));
    }
    const touches = await page.evaluate(() => Module._lightstroke_touches());
    await page.touchscreen.touchEnd();
    if (touches !== 1) fail(`the game saw ${touches} touches during a one-finger drag`);
    await waitFor('frames after the drag', (s) => s.frames > b.frames + 10, 20);

    // The save file reached the browser's storage and is there again after a reload.
    await waitFor('the save data written back to the browser', (s) => s.syncs > 0, 20);
    const saved = await page.evaluate(() => FS.readdir('/data').filter((n) => n[0] !== '.'));
    if (!saved.includes('user_data.data')) fail('no save file in /data: ' + saved.join(', '));
    const before = await page.evaluate(() => FS.readFile('/data/user_data.data', {encoding: 'utf8'}));
    await page.reload({waitUntil: 'load'});
    await waitFor('the reloaded page running', (s) => s.frames > 0, 60);
    const after = await page.evaluate(() => {
      try {
        return FS.readFile('/data/user_data.data', {encoding: 'utf8'});
      } catch (e) {
        return null;
      }
    });
    if (after === null) fail('the save file is gone after a reload');
    if (JSON.parse(after).level !== JSON.parse(before).level) fail('the save file changed over a reload');

    const errors = lines.filter((l) => l.type === 'error' && !expectedErrors.some((re) => re.test(l.text)));
    if (errors.length) fail('error lines:\n  ' + errors.map((l) => l.text).join('\n  '));
    const sizes = ['wasm', 'js', 'data'].map((x) => fs.statSync(path.join(root, 'lightstroke.' + x)).size);
    console.log(`web smoke: ok: ${gl.version}; ${firstLevel}'s first frame ${Math.round(firstFrameMs)} ms after ` +
                `the page started loading; ${fps.toFixed(1)} frames/s; screenshot ${shotPath} (${colours} colours); ` +
                `.wasm ${sizes[0]} + .js ${sizes[1]} + .data ${sizes[2]} = ${sizes[0] + sizes[1] + sizes[2]} bytes`);
  } catch (e) {
    if (!process.exitCode) console.error('web smoke: FAILED: ' + e.message);
    process.exitCode = 1;
    console.error('web smoke: the page said:\n' + lines.slice(-40).map((l) => `  ${l.type}: ${l.text}`).join('\n'));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().catch((e) => {
  if (!process.exitCode) console.error('web smoke: FAILED: ' + e.message);
  process.exitCode = 1;
});
