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
