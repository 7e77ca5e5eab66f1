// URL parameters mirror the command line: ?scene=3&seed=7&autoplay  ->  --scene 3 --seed 7 --autoplay
(function () {
  var args = [];
  if (typeof location !== 'undefined') {
    new URLSearchParams(location.search).forEach(function (value, key) {
      if (!/^[a-z][a-z-]*$/.test(key)) return;
      if (value === '') args.push('--' + key);
      else args.push('--' + key, value);
    });
  }
  Module.arguments = args;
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

// Links from the game (SDL_OpenURL calls window.open): https only, in a new tab that gets no handle
// back to this page.
(function () {
  if (typeof window === 'undefined' || !window.open) return;
  var open = window.open.bind(window);
  window.open = function (url) {
    var text = String(url);
    if (!/^https:\/\/[^\s]+$/i.test(text)) { console.warn('links: refused ' + text.slice(0, 80)); return null; }
    open(text, '_blank', 'noopener,noreferrer');
    return null;
  };
})();
