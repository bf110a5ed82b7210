// The saves in the page: the data dir is an IndexedDB-backed folder, loaded before main() (so the
// start-up scene opens the saved store) and written back after each committed save.
// One tab writes: the page takes the "quorvin-saves" lock before it reads the folder and keeps it
// while it lives, so a second tab waits (saying so) until the first is gone, then reads the
// first's last copy: an older copy never lands on a newer one.
// A save that cannot be kept (no storage, a refused or failed write) is said on the page, once
// until saving works again; the game plays on either way.
(function () {
  'use strict';
  var DATA_DIR = Module.quorvinDataDir;  // set by web/pre.js
  var LOCK = 'quorvin-saves';
  // A copy the browser never answers (IndexedDB does not report an aborted transaction to the
  // folder's code) counts as failed after this long, so later saves are not held up behind it.
  var SYNC_DEADLINE_MS = 10000;
  var TEXT = {
    // 无法使用本地存储：本次进度在关闭页面后不会保留
    noStorage: '\u65e0\u6cd5\u4f7f\u7528\u672c\u5730\u5b58\u50a8\uff1a\u672c\u6b21\u8fdb\u5ea6\u5728\u5173\u95ed\u9875\u9762\u540e\u4e0d\u4f1a\u4fdd\u7559',
    // 存档失败：进度可能无法保留
    writeFailed: '\u5b58\u6863\u5931\u8d25\uff1a\u8fdb\u5ea6\u53ef\u80fd\u65e0\u6cd5\u4fdd\u7559',
    // 游戏已在另一个标签页中打开，关闭那个标签页后将在这里继续
    openElsewhere: '\u6e38\u620f\u5df2\u5728\u53e6\u4e00\u4e2a\u6807\u7b7e\u9875\u4e2d\u6253\u5f00\uff0c\u5173\u95ed\u90a3\u4e2a\u6807\u7b7e\u9875\u540e\u5c06\u5728\u8fd9\u91cc\u7ee7\u7eed',
    // 此浏览器无法防止两个标签页同时存档
    noLocks: '\u6b64\u6d4f\u89c8\u5668\u65e0\u6cd5\u9632\u6b62\u4e24\u4e2a\u6807\u7b7e\u9875\u540c\u65f6\u5b58\u6863',
  };

  function notice(text, seconds) {
    if (Module.quorvinNotice) Module.quorvinNotice(text, seconds);
  }

  // The state of saving, for the page and its tests: 'waiting' (another tab has the saves),
  // 'ok', or 'failed' with Module.quorvinSaveError.
  Module.quorvinSaveState = 'loading';
  function failed(reading, error) {
    console.warn(reading ? 'quorvin: the page storage could not be read; progress lasts this visit only: ' + error
      : 'quorvin: saving to the page storage failed: ' + error);
    Module.quorvinSaveError = String(error);
    if (Module.quorvinSaveState !== 'failed') notice(reading ? TEXT.noStorage : TEXT.writeFailed);
    Module.quorvinSaveState = 'failed';
  }

  // Copies never overlap: a request during a copy runs once that copy ends. quorvinSyncData(done)
  // calls done once a copy that began after the request has ended.
  var syncing = false;
  var again = false;
  var queued = [];
  var copies = 0;
  Module.quorvinSavesReady = false;
  var stored = true;  // false where there is no IndexedDB at all
  Module.quorvinSyncData = function (done) {
    if (done) queued.push(done);
    if (!Module.quorvinSavesReady || !stored) { flush(queued.splice(0)); return; }
    if (syncing) { again = true; return; }
    syncing = true;
    var waiting = queued.splice(0);
    var copy = ++copies;
    var ended = function (error) {
      if (copy !== copies || !syncing) return;  // answered after its deadline: already counted
      clearTimeout(deadline);
      syncing = false;
      if (error) failed(false, error);
      else Module.quorvinSaveState = 'ok';
      Module.quorvinLastSync = performance.now();
      flush(waiting);
      if (again || queued.length) { again = false; Module.quorvinSyncData(); }
    };
    var deadline = setTimeout(function () { ended('no answer from IndexedDB in ' + SYNC_DEADLINE_MS / 1000 + ' s'); },
      SYNC_DEADLINE_MS);
    try {
      FS.syncfs(false, ended);
    } catch (e) {
      ended(e);
    }
  };
  function flush(callbacks) { callbacks.forEach(function (f) { f(); }); }

  // Reads the folder once this tab holds the saves, then lets main() run.
  function load(done) {
    try {
      FS.syncfs(true, function (error) {
        if (error) failed(true, error);
        else Module.quorvinSaveState = 'ok';
        done();
      });
    } catch (e) {
      failed(true, e);
      done();
    }
  }

  // Calls start() once this tab may write; without Web Locks at once, saying so.
  function holdSaves(start) {
    var locks = typeof navigator !== 'undefined' && navigator.locks;
    if (!locks || !locks.request) {
      notice(TEXT.noLocks);
      start();
      return;
    }
    var holding = function () {
      start();
      return new Promise(function () {});  // held until the page goes away
    };
    locks.request(LOCK, { ifAvailable: true }, function (lock) {
      if (lock) return holding();
      Module.quorvinSaveState = 'waiting';
      notice(TEXT.openElsewhere, 0);
      return locks.request(LOCK, function () {
        notice('', 0);
        return holding();
      });
    }).catch(function (e) {
      console.warn('quorvin: the saves lock failed, saving without it: ' + e);
      start();
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA_DIR);
    // The folder's own code stops the whole game where IndexedDB is missing: keep it in memory.
    stored = typeof indexedDB !== 'undefined' && indexedDB !== null;
    if (!stored) {
      failed(true, 'this browser has no IndexedDB');
      Module.quorvinSavesReady = true;
      return;
    }
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency('quorvin-saves');
    holdSaves(function () {
      load(function () {
        Module.quorvinSavesReady = true;
        removeRunDependency('quorvin-saves');
      });
    });
  });

  if (typeof window !== 'undefined') {
    // Ask the browser to keep the saves when it is short of space (it may say no: then they
    // are kept as long as the browser keeps any site's data).
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (kept) {
        Module.quorvinStoragePersisted = kept;
        if (!kept) console.log('quorvin: the browser may clear the saves when it runs short of space');
      }, function () { Module.quorvinStoragePersisted = false; });
    }
    // Records written by the services (analytics, attribution) go with the next copy; leaving
    // the page and a slow timer make sure there is one.
    window.addEventListener('pagehide', function () { Module.quorvinSyncData(); });
    setInterval(function () { Module.quorvinSyncData(); }, 15000);
  }
})();
