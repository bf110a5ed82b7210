// Runs before the game's main(): arguments from the page address, the saves' persistent storage,
// and the sound's first-touch unlock. The game itself is the C++ build; this is only the page.
(function () {
  'use strict';
  var DATA_DIR = '/data';

  // ?reset&platform=android&log-level=warning becomes --reset --platform android --log-level warning.
  var args = ['--data-dir', DATA_DIR, '--assets', '/assets'];
  var query = new URLSearchParams(typeof location !== 'undefined' ? location.search : '');
  query.forEach(function (value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  Module.arguments = (Module.arguments || []).concat(args);

  // The data dir lives in IndexedDB: loaded before main() (so the start-up scene opens the saved
  // store), written back after each committed save. Copies never overlap: a request during a copy
  // runs once that copy ends. quorvinSyncData(done) calls done once a copy that began after the
  // request has ended.
  var syncing = false;
  var again = false;
  var queued = [];
  Module.quorvinSavesReady = false;
  Module.quorvinSyncData = function (done) {
    if (done) queued.push(done);
    if (!Module.quorvinSavesReady) { flush(queued.splice(0)); return; }
    if (syncing) { again = true; return; }
    syncing = true;
    var waiting = queued.splice(0);
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('quorvin: saving to the page storage failed: ' + error);
      Module.quorvinLastSync = performance.now();
      flush(waiting);
      if (again || queued.length) { again = false; Module.quorvinSyncData(); }
    });
  };
  function flush(callbacks) { callbacks.forEach(function (f) { f(); }); }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency('quorvin-saves');
    FS.syncfs(true, function (error) {
      // Without storage (a private window may refuse it) the game still plays, saving for this visit.
      if (error) console.warn('quorvin: the page storage could not be read; progress lasts this visit only: ' + error);
      Module.quorvinSavesReady = true;
      removeRunDependency('quorvin-saves');
    });
  });

  if (typeof window !== 'undefined') {
    // Records written by the services (analytics, attribution) go with the next copy; leaving
    // the page and a slow timer make sure there is one.
    window.addEventListener('pagehide', function () { Module.quorvinSyncData(); });
    setInterval(function () { Module.quorvinSyncData(); }, 15000);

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
