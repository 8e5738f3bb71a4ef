// The page around the game: checks the browser can run it, downloads the program and its data
// with a progress bar, mounts the saves on IndexedDB, turns the page's query into the program's
// test options, and keeps the game's events record for scripts (window.trapline.events).
"use strict";

(function () {
  const DATA_FOLDER = "/data";
  const FRAME_TIMES_KEPT = 36000; // ten minutes at 60 frames a second

  const $ = (id) => document.getElementById(id);
  const trapline = (window.trapline = {
    events: [],       // the events record's lines, as objects, in order
    frameTimes: [],   // milliseconds between the game's frames, the latest last
    saving: true,     // false once IndexedDB turned out to be unavailable
    started: false,
    problem: null,
  });

  function showProblem(text) {
    trapline.problem = text;
    $("loading").hidden = true;
    $("problem-text").textContent = text;
    $("problem").hidden = false;
  }

  let noticeTimer = 0;
  function showNotice(text) {
    const n = $("notice");
    n.textContent = text;
    n.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => (n.hidden = true), 8000);
  }

  // --- can this browser play? -----------------------------------------------------------------
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    showProblem("This browser cannot run Trapline: it has no WebAssembly. " +
      "A recent Chrome, Edge, Firefox or Safari can play it.");
    return;
  }
  if (!document.createElement("canvas").getContext("webgl2")) {
    showProblem("This browser cannot draw Trapline: WebGL 2 is not available or is switched off. " +
      "A recent Chrome, Edge, Firefox or Safari with graphics acceleration can play it.");
    return;
  }

  // --- the page's query: the program's test options, nothing else -----------------------------
  // Flags take no value; the others take a value of the given form. Options naming files or
  // folders (--data-dir, --events, --record, --replay, --assets, --screenshot) are never taken.
  const FLAGS = new Set(["autoplay", "autoplay-shop", "autoplay-pause", "verbose"]);
  const VALUES = {
    seed: /^[0-9]{1,19}$/,
    level: /^[1-9][0-9]{0,3}$/,
    "bot-player": /^(exact|casual)$/,
    consent: /^(accept|decline)$/,
    call: /^[A-Za-z0-9_ /]{1,120}\.[A-Za-z0-9_]{1,60}$/,
  };
  function optionsFromQuery(search) {
    const args = [];
    for (const [name, value] of new URLSearchParams(search)) {
      if (FLAGS.has(name) && (value === "" || value === "1" || value === "true")) {
        args.push("--" + name);
      } else if (Object.prototype.hasOwnProperty.call(VALUES, name) && VALUES[name].test(value)) {
        args.push("--" + name, value);
      } else {
        console.warn(`trapline: the page option "${name}" is not one it takes; it is left out`);
      }
    }
    return args;
  }

  // --- saves on IndexedDB -----------------------------------------------------------------------
  let syncing = false;
  let syncAgain = false;
  function savingUnavailable(why) {
    if (!trapline.saving) return;
    trapline.saving = false;
    console.warn("trapline: saving is not available:", why);
    showNotice("This browser window cannot keep saves (private mode or full storage): " +
      "the game plays, but its progress is lost when the page closes.");
  }
  function syncSaves() {
    if (!trapline.saving || typeof FS === "undefined") return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) savingUnavailable(err);
      if (syncAgain) {
        syncAgain = false;
        syncSaves();
      }
    });
  }
  function mountSaves() {
    FS.mkdir(DATA_FOLDER);
    try {
      if (!window.indexedDB) throw new Error("no IndexedDB");
      FS.mount(IDBFS, {}, DATA_FOLDER);
    } catch (e) {
      savingUnavailable(e);
      return;
    }
    addRunDependency("trapline-saves");
    FS.syncfs(true, (err) => {
      if (err) savingUnavailable(err);
      removeRunDependency("trapline-saves");
    });
  }
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") syncSaves();
  });
  window.addEventListener("pagehide", syncSaves);

  // --- sound starts at the first touch ----------------------------------------------------------
  function resumeSound() {
    const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === "suspended") ctx.resume();
  }
  for (const type of ["pointerdown", "touchend", "keydown"])
    document.addEventListener(type, resumeSound, { capture: true, passive: true });

  // No page scroll, pinch-zoom or double-tap zoom anywhere on the page (the canvas has
  // touch-action: none; Safari needs the gesture events stopped too).
  for (const type of ["gesturestart", "gesturechange", "dblclick"])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  document.addEventListener("touchmove", (e) => e.preventDefault(), { passive: false });

  // --- download with progress -------------------------------------------------------------------
  async function download(url, expected, progress) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    const total = Number(response.headers.get("Content-Length")) || expected || 0;
    if (!response.body || !response.body.getReader) {
      const buffer = await response.arrayBuffer();
      progress(buffer.byteLength, buffer.byteLength);
      return buffer;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      progress(received, total);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const c of chunks) {
      bytes.set(c, at);
      at += c.length;
    }
    return bytes.buffer;
  }

  async function start() {
    let sizes = {};
    try {
      sizes = await (await fetch("sizes.json", { cache: "no-cache" })).json();
    } catch (e) {
      // The progress bar then follows each download's own length.
    }
    const files = ["trapline.wasm", "trapline.data"];
    const got = {};
    const expected = {};
    for (const f of files) expected[f] = sizes[f] || 0;
    const update = () => {
      let have = 0;
      let want = 0;
      for (const f of files) {
        have += got[f] || 0;
        want += expected[f] || 0;
      }
      const share = want > 0 ? Math.min(1, have / want) : 0;
      $("fill").style.width = (share * 100).toFixed(1) + "%";
      $("status").textContent = `Loading… ${(have / 1048576).toFixed(1)} of ${(want / 1048576).toFixed(1)} MB`;
    };
    update();
    const [wasm, data] = await Promise.all(files.map((f) =>
      download(f, expected[f], (have, total) => {
        got[f] = have;
        if (total) expected[f] = total;
        update();
      })));
    $("status").textContent = "Starting…";

    const canvas = $("canvas");
    const rect = canvas.getBoundingClientRect();
    const args = ["--size", `${Math.max(1, Math.round(rect.width))}x${Math.max(1, Math.round(rect.height))}`];
    args.push(...optionsFromQuery(location.search));

    window.Module = {
      canvas,
      arguments: args,
      wasmBinary: wasm,
      getPreloadedPackage: (name) => (name.endsWith("trapline.data") ? data : null),
      preRun: [mountSaves],
      print: (text) => console.log(text),
      printErr: (text) => (/^trapline: /.test(text) ? console.error(text) : console.log(text)),
      onGameEvent: (line) => {
        try {
          trapline.events.push(JSON.parse(line));
        } catch (e) {
          console.error("trapline: an events line is not JSON:", line);
        }
      },
      onGameFrame: (ms) => {
        trapline.frameTimes.push(ms);
        if (trapline.frameTimes.length > FRAME_TIMES_KEPT) trapline.frameTimes.splice(0, FRAME_TIMES_KEPT / 10);
      },
      onGameStarted: () => {
        trapline.started = true;
        $("loading").hidden = true;
      },
      onGameFailed: () =>
        showProblem("Trapline could not start. The page's console says why; reloading may help."),
      onGameFault: () => showProblem("Trapline stopped on an error. Reload the page to play on from the last save."),
      syncSaves,
      onRuntimeInitialized: () => {
        // What the built-in bot would tap now, in page pixels of the canvas (for tests).
        const kinds = { posts: 0, cards: 1, consent: 2, shop: 3 };
        trapline.tapTargets = (what) => JSON.parse(Module.UTF8ToString(Module._trapline_tap_targets(kinds[what] ?? -1)));
        trapline.widgetPoint = (path) => JSON.parse(Module.ccall("trapline_widget_point", "string", ["string"], [path]));
      },
      onAbort: (what) => showProblem("Trapline stopped: " + what + ". Reload the page to try again."),
    };
    const script = document.createElement("script");
    script.src = "trapline.js";
    script.onerror = () => showProblem("Trapline could not be loaded: trapline.js is missing on the server.");
    document.body.appendChild(script);
  }

  window.addEventListener("error", (e) => {
    if (!trapline.started) showProblem("Trapline could not start: " + (e.message || "an error in the page") + ".");
  });
  start().catch((e) => showProblem("Trapline could not be downloaded (" + e.message + "). Check the connection and reload."));
})();
