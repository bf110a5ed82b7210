// Runs before the game's main(): arguments from the page address and the sound's first-touch
// unlock (the saves are web/saves.js). The game itself is the C++ build; this is only the page.
(function () {
  'use strict';
  var DATA_DIR = Module.quorvinDataDir = '/data';

  // ?reset&platform=android&log-level=warning becomes --reset --platform android --log-level warning.
  var args = ['--data-dir', DATA_DIR, '--assets', '/assets'];
  var query = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  query.forEach(function (value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  Module.arguments = (Module.arguments || []).concat(args);

  if (typeof window !== 'undefined') {
    // Browsers start sound only after a touch or a click: resume it on the first one.
    var unlock = function () {
      var context = typeof SDL2 !== 'undefined' && SDL2.audioContext;
      if (context && context.state === 'suspended' && !document.hidden) context.resume();
    };
    ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
      window.addEventListener(type, unlock, { capture: true, passive: true });
    });
  }
})();
