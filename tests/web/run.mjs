// The web build in a real browser: Debian's chromium driven by playwright-core, headless over
// SwiftShader's WebGL 2, in a phone-sized touch context, the site served from 127.0.0.1.
//   node tests/web/run.mjs [--site DIR] [--artifacts DIR] [--port N] [--only NAME]
// Checks go through the game's own events record (window.trapline.events), never pixels. The
// mid-wave screenshot and the frame-time figures are written to the artifacts folder.
import { chromium } from "playwright-core";
import { spawn } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const opt = { site: `${root}/build/web/site`, artifacts: `${root}/build/web/artifacts`, port: "8765", only: "" };
for (let i = 2; i < process.argv.length; i += 2) opt[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
mkdirSync(opt.artifacts, { recursive: true });
const base = `http://127.0.0.1:${opt.port}/`;

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const CHROMIUM_ARGS = ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"];

// --- helpers ---------------------------------------------------------------------------------
class Failure extends Error {}
function check(ok, what) {
  if (!ok) throw new Failure(what);
}

async function waitUntil(what, timeoutMs, probe, stepMs = 250) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > until) throw new Failure(`timed out after ${timeoutMs / 1000} s waiting for ${what}`);
    await new Promise((r) => setTimeout(r, stepMs));
  }
}

// A page that records what it logs: errors fail the test that opened it.
async function openPage(context, query = "") {
  const page = await context.newPage();
  page.errors = [];
  page.on("console", (m) => {
    if (m.type() === "error") page.errors.push(m.text());
  });
  page.on("pageerror", (e) => page.errors.push(e.message));
  await load(page, query);
  return page;
}
async function load(page, query) {
  await page.goto(base + "index.html" + (query ? "?" + query : ""));
  await waitUntil("the game to start", 60000, () =>
    page.evaluate(() => window.trapline && (window.trapline.problem || window.trapline.started)));
  const problem = await page.evaluate(() => window.trapline.problem);
  check(!problem, `the page shows a problem: ${problem}`);
}
const events = (page) => page.evaluate(() => window.trapline.events);
async function waitForEvent(page, what, timeoutMs, match) {
  return waitUntil(`the event ${what}`, timeoutMs, async () => {
    const found = (await events(page)).filter((e) => e.event === what && (!match || match(e)));
    return found.length ? found[found.length - 1] : null;
  });
}
async function tap(page, point) {
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + point[0], box.y + point[1]);
}
const targets = (page, what) => page.evaluate((w) => window.trapline.tapTargets(w), what);
function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}
const readSave = (page, name) =>
  page.evaluate(
    (file) =>
      new Promise((done, fail) => {
        // IDBFS keeps the folder in a database named after the mount point, one record a path.
        const open = indexedDB.open("/data");
        open.onerror = () => fail(open.error);
        open.onsuccess = () => {
          const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/data/" + file);
          get.onerror = () => fail(get.error);
          get.onsuccess = () => done(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
        };
      }),
    name);

// --- the tests -------------------------------------------------------------------------------
const tests = [];
const test = (name, fn) => tests.push({ name, fn });

test("the page loads, shows the game at the device pixel ratio, follows resizes and logs no error", async (browser) => {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context);
  await waitForEvent(page, "scene_loaded", 20000);
  await page.waitForTimeout(3000);
  const fit = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, cw: r.width, ch: r.height, vw: innerWidth, vh: innerHeight, dpr: devicePixelRatio,
      loading: !document.getElementById("loading").hidden };
  });
  check(fit.cw === fit.vw && fit.ch === fit.vh, `the canvas fills the phone's screen (${fit.cw}x${fit.ch} of ${fit.vw}x${fit.vh})`);
  check(fit.w === Math.round(fit.cw * fit.dpr) && fit.h === Math.round(fit.ch * fit.dpr),
    `the canvas is drawn at the device pixel ratio (${fit.w}x${fit.h} for ${fit.cw}x${fit.ch} at ${fit.dpr})`);
  check(!fit.loading, "the loading screen is gone");
  // Turned to landscape: a centred portrait column, redrawn at its new size.
  await page.setViewportSize({ width: 844, height: 390 });
  const turned = await waitUntil("the canvas to follow the turn", 5000, () =>
    page.evaluate(() => {
      const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect();
      return c.height === Math.round(r.height * devicePixelRatio) && r.height === 390
        ? { left: r.left, width: r.width, w: c.width } : null;
    }));
  check(Math.abs(turned.width - (390 * 9) / 16) < 1 && Math.abs(turned.left - (844 - turned.width) / 2) < 1,
    `a centred portrait column in landscape (left ${turned.left}, width ${turned.width})`);
  await page.waitForTimeout(500);
  check(page.errors.length === 0, `no errors logged: ${page.errors.join(" | ")}`);
  await context.close();
});

test("a touch on a free post and then on an offered card places a trap", async (browser) => {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context, "level=1");
  await waitForEvent(page, "stage", 20000, (e) => e.stage === "TrapPostSelection");
  const sound = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  // Headless chromium lets sound start without a gesture whatever the policy flags say, so only
  // the state after the touches is checked.
  // The level opens with the shop: a tap on its free area closes it.
  await waitUntil("the shop to close", 20000, async () => {
    if ((await events(page)).some((e) => e.event === "shop_closed")) return true;
    const shop = await targets(page, "shop");
    if (shop.length) await tap(page, shop[0]);
    return false;
  }, 500);
  const posts = await waitUntil("a free post", 10000, async () => {
    const p = await targets(page, "posts");
    return p.length ? p : null;
  });
  await tap(page, posts[0]);
  const tapped = await waitForEvent(page, "post_tapped", 5000);
  const offer = await waitForEvent(page, "card_offer", 5000);
  // A second finger on the other card while the first is down is ignored: only the first counts.
  // Until the cards have come in, a touch may miss them: the gesture is made again until a pick.
  const cdp = await context.newCDPSession(page);
  await waitUntil("a card picked by touch", 30000, async () => {
    if ((await events(page)).some((e) => e.event === "card_picked")) return true;
    const cards = await targets(page, "cards");
    if (!cards.length) return false;
    const box = await page.locator("#canvas").boundingBox();
    const at = (p, id) => ({ x: box.x + p[0], y: box.y + p[1], id });
    const first = at(cards[0], 1);
    const second = at(cards[cards.length > 1 ? 1 : 0], 2);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [first] });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [first, second] });
    await page.waitForTimeout(100);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [first] });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    return false;
  }, 1500);
  const placed = await waitForEvent(page, "trap_placed", 5000);
  check((await sound()) === "running", `sound runs after the first touch (${await sound()})`);
  const picked = await waitForEvent(page, "card_picked", 1000);
  check(placed.post === tapped.post, `the trap stands on the tapped post (${placed.post}, tapped ${tapped.post})`);
  check(picked.card === offer.cards[0], `the first finger's card is picked (${picked.card} of ${offer.cards})`);
  const counts = (await events(page)).filter((e) => e.event === "post_tapped" || e.event === "card_picked").length;
  check(counts === 2, `each tap counted once (${counts} post and card events for two taps)`);
  check(page.errors.length === 0, `no errors logged: ${page.errors.join(" | ")}`);
  await context.close();
});

test("the bot wins level 1 in the page, and a reload continues at level 2 with the money earned", async (browser) => {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context, "autoplay&seed=3&bot-player=exact");
  await waitForEvent(page, "level_start", 60000, (e) => e.level === 1);
  // Mid-wave: the frame times over 30 s measured in the page, and a screenshot.
  await page.waitForTimeout(8000);
  const from = await page.evaluate(() => window.trapline.frameTimes.length);
  await page.waitForTimeout(12000);
  await page.screenshot({ path: `${opt.artifacts}/level1-mid-wave.png` });
  await page.waitForTimeout(18000);
  const times = await page.evaluate((n) => window.trapline.frameTimes.slice(n), from);
  const sorted = [...times].sort((a, b) => a - b);
  const figures = { frames: times.length, seconds: times.reduce((a, b) => a + b, 0) / 1000,
    median_ms: percentile(sorted, 50), p99_ms: percentile(sorted, 99) };
  writeFileSync(`${opt.artifacts}/frame-times.json`, JSON.stringify(figures, null, 2) + "\n");
  console.log(`   frame times over ${figures.seconds.toFixed(1)} s mid-wave: median ${figures.median_ms.toFixed(1)} ms, ` +
    `p99 ${figures.p99_ms.toFixed(1)} ms (${figures.frames} frames)`);
  const end = await waitForEvent(page, "level_end", 300000, (e) => e.level === 1);
  check(end.result === "win", `level 1 ends in a win (${end.result})`);
  const claimed = await waitForEvent(page, "reward_claimed", 60000);
  await waitForEvent(page, "scene_loaded", 60000, (e) => e.index === 2);
  const saved = await waitUntil("the save in IndexedDB", 10000, async () => {
    const text = await readSave(page, "Saved General Data.json");
    return text && text.length ? text : null;
  });
  check(page.errors.length === 0, `no errors logged: ${page.errors.join(" | ")}`);

  await load(page, ""); // the plain game, as a player coming back
  const shop = await waitForEvent(page, "shop_shown", 30000);
  const scene = (await events(page)).find((e) => e.event === "scene_loaded" && e.index > 0);
  check(scene && scene.index === 2, `the reload continues at level 2 (scene ${scene && scene.index})`);
  check(shop.balance === claimed.balance, `with the money earned (${shop.balance}, earned ${claimed.balance})`);
  check(saved.length > 0, "the save was read back from IndexedDB");
  check(page.errors.length === 0, `no errors logged after the reload: ${page.errors.join(" | ")}`);
  await context.close();
});

test("the page's query passes on the test options only, never a file or folder", async (browser) => {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context,
    "autoplay&level=1&data-dir=/tmp/x&events=/tmp/e&replay=/etc/passwd&assets=/&seed=4%20--events%20/tmp/y&bot-player=casual");
  const args = await page.evaluate(() => Module.arguments);
  check(JSON.stringify(args.slice(2)) === JSON.stringify(["--autoplay", "--level", "1", "--bot-player", "casual"]),
    `the program's options (${args.join(" ")})`);
  check(page.errors.length === 0, `no errors logged: ${page.errors.join(" | ")}`);
  await context.close();
});

test("the page says in plain words when the browser cannot play or the download fails", async (browser) => {
  const cases = [
    { name: "no WebGL 2", init: () => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : real.call(this, kind, ...rest);
      };
    }, says: /WebGL 2/ },
    { name: "no WebAssembly", init: () => { delete window.WebAssembly; }, says: /WebAssembly/ },
    { name: "the program missing on the server", route: "**/trapline.wasm", says: /could not be downloaded/ },
  ];
  for (const c of cases) {
    const context = await browser.newContext(PHONE);
    if (c.init) await context.addInitScript(c.init);
    if (c.route) await context.route(c.route, (r) => r.fulfill({ status: 404, body: "" }));
    const page = await context.newPage();
    await page.goto(base + "index.html");
    const text = await waitUntil(`the page to say why (${c.name})`, 20000, () =>
      page.evaluate(() => !document.getElementById("problem").hidden && document.getElementById("problem-text").textContent));
    check(c.says.test(text), `${c.name}: the page says "${text}"`);
    await context.close();
  }
});

test("a hidden tab pauses the game", async (browser) => {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context, "level=1&autoplay");
  await waitForEvent(page, "level_start", 30000);
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await waitForEvent(page, "pause", 5000);
  check(page.errors.length === 0, `no errors logged: ${page.errors.join(" | ")}`);
  await context.close();
});

test("the pause menu's sound switch works by touch and is saved", async (browser) => {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context, "level=1&autoplay");
  await waitForEvent(page, "level_start", 30000);
  const widget = (path) => page.evaluate((p) => window.trapline.widgetPoint(p), path);
  const shown = (path) => waitUntil(path, 10000, async () => {
    const p = await widget(path);
    return p.length ? p : null;
  });
  await tap(page, await shown("Canvas/Menus/PauseButton"));
  await waitForEvent(page, "pause", 5000);
  const prefs = () => page.evaluate(() => {
    const name = FS.readdir("/data").find((n) => /pref/i.test(n));
    return name ? FS.readFile("/data/" + name, { encoding: "utf8" }) : "";
  });
  const before = await prefs();
  await tap(page, await shown("Canvas/Menus/PauseMenu/SoundSwitches/Sound"));
  const after = await waitUntil("the switch to be saved", 5000, async () => {
    const text = await prefs();
    return text !== before && /SoundActivity/.test(text) ? text : null;
  });
  check(/SoundActivity/.test(after), "the sound switch is kept in the preferences");
  await tap(page, await shown("Canvas/Menus/PauseMenu/Resume"));
  await waitForEvent(page, "resume", 5000);
  check(page.errors.length === 0, `no errors logged: ${page.errors.join(" | ")}`);
  await context.close();
});

test("a damaged save in IndexedDB is kept aside and the game starts from the defaults", async (browser) => {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context);
  await waitForEvent(page, "scene_loaded", 20000, (e) => e.index > 0);
  await page.evaluate(() => new Promise((done) => {
    FS.writeFile("/data/Saved General Data.json", "{\"m_levelCount\": 7, broken");
    FS.syncfs(false, done);
  }));
  await load(page, "");
  const scene = await waitForEvent(page, "scene_loaded", 20000, (e) => e.index > 0);
  check(scene.index === 1, `the game starts from level 1 (scene ${scene.index})`);
  await waitForEvent(page, "save_corrupt", 5000);
  const kept = await page.evaluate(() => FS.readdir("/data").filter((n) => n.includes(".corrupt")));
  check(kept.length >= 1, `the damaged file is kept aside (${kept})`);
  await context.close();
});

test("without IndexedDB the game plays without saving and says so once", async (browser) => {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    Object.defineProperty(window, "indexedDB", { configurable: true, get: () => undefined });
  });
  const page = await openPage(context, "level=1&autoplay");
  await waitForEvent(page, "level_start", 30000);
  const state = await page.evaluate(() => ({ saving: window.trapline.saving, notice: document.getElementById("notice").textContent }));
  check(!state.saving && /cannot keep saves/.test(state.notice), `the page says saving is off (${state.notice})`);
  await waitForEvent(page, "spawn", 20000);
  await context.close();
});

// --- the run ---------------------------------------------------------------------------------
const server = spawn("python3", ["-m", "http.server", opt.port, "--bind", "127.0.0.1", "--directory", opt.site],
  { stdio: "ignore" });
let failed = 0;
try {
  await waitUntil("the web server", 10000, async () => {
    try {
      return (await fetch(base + "index.html")).ok;
    } catch {
      return false;
    }
  });
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", args: CHROMIUM_ARGS });
  for (const t of tests) {
    if (opt.only && !t.name.includes(opt.only)) continue;
    const start = Date.now();
    try {
      await t.fn(browser);
      console.log(`ok   ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${t.name} (${((Date.now() - start) / 1000).toFixed(1)} s): ${e instanceof Failure ? e.message : e.stack}`);
    }
  }
  await browser.close();
} finally {
  server.kill();
}
console.log(failed ? `${failed} browser test(s) failed` : "all browser tests passed");
process.exit(failed ? 1 : 0);
