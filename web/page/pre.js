// The page (index.html) has put the game's options from the address into Module.arguments.
(function () {
  Module.preRun = Module.preRun || [];
  // No art cache: the page's own files are in memory and gone at the next load, so caching the art
  // there would only cost memory and time (the game keeps none without a HOME).
  Module.preRun.push(function () { ENV.HOME = undefined; });
})();

// Saves: the data folder (SDL's pref path) lives on IDBFS. It is read before main starts and written
// back after each write the store commits (the game calls Module.pbSave) and when the page is hidden
// or left. IDBFS copies only the files that changed; a save asked for during one runs after it.
(function () {
  if (typeof indexedDB === 'undefined') return;
  var dir = '/libsdl/pulpblade';
  var busy = false, again = [];
  function save(done, tries) {
    if (typeof FS === 'undefined' || !Module.pbSavesReady) { if (done) setTimeout(function () { save(done); }, 50); return; }
    if (busy && !tries) { again.push(done || null); return; }
    busy = true;
    FS.syncfs(false, function (err) {
      // A file listed at the start of a copy may be gone when it is read (SQLite removes its -wal
      // file on closing): the next copy lists the folder again.
      if (err && (tries || 0) < 3) { setTimeout(function () { save(done, (tries || 0) + 1); }, 0); return; }
      busy = false;
      if (err) console.warn('saves: cannot write to the browser storage: ' + err);
      if (done) done(err);
      if (again.length) {
        var waiting = again; again = [];
        save(function (e) { waiting.forEach(function (d) { if (d) d(e); }); });
      }
    });
  }
  Module.pbSave = save;
  Module.pbSaving = function () { return busy || again.length > 0; };
  Module.preRun.push(function () {
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
    addRunDependency('pb-saves');
    FS.syncfs(true, function (err) {
      if (err) console.warn('saves: cannot read the browser storage: ' + err);
      Module.pbSavesReady = true;
      removeRunDependency('pb-saves');
    });
  });
  document.addEventListener('visibilitychange', function () { if (document.hidden) save(); });
  window.addEventListener('pagehide', function () { save(); });
})();

// Links from the game (SDL_OpenURL calls window.open): https only, or a file beside the page (the
// licences), in a new tab that gets no handle back to this page.
(function () {
  if (typeof window === 'undefined' || !window.open) return;
  var open = window.open.bind(window);
  window.open = function (url) {
    var text = String(url);
    if (/^[a-z][a-z.-]*\.html$/.test(text)) text = new URL(text, location.href).href;
    else if (!/^https:\/\/[^\s]+$/i.test(text)) { console.warn('links: refused ' + text.slice(0, 80)); return null; }
    open(text, '_blank', 'noopener,noreferrer');
    return null;
  };
})();

// A phone held upright (the "turn sideways" notice covers the game) or a hidden page: the round
// pauses as it does when the window loses focus (the same blur event SDL turns into a focus loss),
// then the loop stops drawing and the sound stops until the game can be seen again. The focus comes
// back only after a frame has run with its loss, so the game sees both.
(function () {
  if (typeof document === 'undefined' || typeof matchMedia === 'undefined') return;
  var upright = matchMedia('(orientation: portrait) and (pointer: coarse)');
  var held = false;
  function audio(run) {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var ctx = AL.contexts[id] && AL.contexts[id].audioCtx;
      if (ctx) (run ? ctx.resume() : ctx.suspend()).catch(function () {});
    }
  }
  function update() {
    if (!Module.pbFrames) return;  // not playing yet: nothing to pause
    var hold = document.hidden || upright.matches;
    if (hold === held) return;
    held = hold;
    Module.pbHeld = hold;
    if (hold) {
      window.dispatchEvent(new FocusEvent('blur'));
      Module.pbStopAfterFrame = true;  // this frame delivers the focus loss, then the loop stops
      audio(false);
    } else {
      Module.pbStopAfterFrame = false;
      var frames = Module.pbFrames;
      Module.pbStopped = false;
      (function focusAfterAFrame() {
        if (held) return;
        if (Module.pbFrames > frames) window.dispatchEvent(new FocusEvent('focus'));
        else requestAnimationFrame(focusAfterAFrame);
      })();
      audio(true);
    }
  }
  Module.pbHoldCheck = update;
  if (upright.addEventListener) upright.addEventListener('change', update); else upright.addListener(update);
  document.addEventListener('visibilitychange', update);
})();

// Phones: at most 2 canvas pixels per CSS pixel, and no more than a 2560x1440 screen's worth in all:
// at a device pixel ratio of 3 the frame would cost more than twice as much for little to see. SDL
// sizes the canvas from devicePixelRatio; the whole picture, UI included, is drawn at that size.
(function () {
  if (typeof window === 'undefined') return;
  var own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
            Object.getOwnPropertyDescriptor(Object.getPrototypeOf(window), 'devicePixelRatio') ||
            (typeof Window !== 'undefined' && Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio'));
  if (!own || !own.get || !own.configurable) return;
  var budget = 2560 * 1440;
  function real() { return own.get.call(window) || 1; }
  Module.pbRealPixelRatio = real;
  Object.defineProperty(window, 'devicePixelRatio', {
    configurable: true,
    get: function () {
      var ratio = Math.min(real(), 2), css = Math.max(1, innerWidth * innerHeight);
      if (css * ratio * ratio > budget) ratio = Math.sqrt(budget / css);
      return Math.max(1, ratio);
    }
  });
})();
