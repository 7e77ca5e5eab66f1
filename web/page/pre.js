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
  // The desktop window code names the desktop's video drivers unless this is set.
  Module.preRun.push(function () { ENV.SDL_VIDEODRIVER = 'emscripten'; });
})();

// Saves: the data folder (SDL's pref path) lives on IDBFS. It is read before main starts and written
// back every second (IDBFS writes only the files that changed) and when the page is hidden or left.
(function () {
  if (typeof indexedDB === 'undefined') return;
  var dir = '/libsdl/pulpblade';
  var busy = false;
  function save(done) {
    if (busy || typeof FS === 'undefined' || !Module.pbSavesReady) { if (done) setTimeout(function () { save(done); }, 50); return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('saves: cannot write to the browser storage: ' + err);
      if (done) done(err);
    });
  }
  Module.pbSave = save;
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
  setInterval(function () { save(); }, 1000);
  document.addEventListener('visibilitychange', function () { if (document.hidden) save(); });
  window.addEventListener('pagehide', function () { save(); });
})();
