// Updates: the service worker is asked for a new build when the page loads and whenever it
// shows again; a new build waits until the game is between levels (the game calls
// Module.quorvinTakeUpdate then), the saves are copied out, and the page starts again on it.
(function () {
  'use strict';
  Module.quorvinUpdateWaiting = false;
  Module.quorvinTakeUpdate = function () {};
  // Offline play and "add to home screen": only where the page is a secure context (https or
  // localhost); on a plain http address in the local network the game runs without them.
  if (typeof window === 'undefined' || !('serviceWorker' in navigator) || !window.isSecureContext) return;
  var registration = null;
  var takingOver = false;

  // A worker installed while another build controls the page is an update.
  function watch(worker) {
    if (!worker) return;
    var settle = function () {
      if (worker.state !== 'installed' || !navigator.serviceWorker.controller || Module.quorvinUpdateWaiting) return;
      Module.quorvinUpdateWaiting = true;
      if (Module.quorvinNotice) Module.quorvinNotice('\u65b0\u7248\u672c\u5df2\u4e0b\u8f7d\uff0c\u672c\u5173\u7ed3\u675f\u540e\u66f4\u65b0');  // 新版本已下载，本关结束后更新
    };
    worker.addEventListener('statechange', settle);
    settle();
  }
  function check() {
    if (registration) registration.update().catch(function (e) { console.warn('service worker: no update check: ' + e); });
  }
  function register() {
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then(function (r) {
      registration = r;
      watch(r.waiting);
      watch(r.installing);
      r.addEventListener('updatefound', function () { watch(r.installing); });
      check();
    }).catch(function (e) { console.warn('service worker: ' + e); });
  }
  // The worker's install copies every file of the build: it waits until the page has them all (the
  // engine, then the packs), so that each comes from the HTTP cache rather than a second download
  // competing with the first.
  function whenAllArrived(then) {
    var packs = Module.quorvinPacks || [];
    var arrived = Module.quorvinPacksArrived || {};
    var done = document.readyState === 'complete' && Module.quorvinFirstFrameMs !== undefined &&
      packs.every(function (p) { return arrived[p.name]; });
    if (done) then(); else setTimeout(function () { whenAllArrived(then); }, 250);
  }
  whenAllArrived(register);
  document.addEventListener('visibilitychange', function () { if (!document.hidden) check(); });

  Module.quorvinTakeUpdate = function () {
    if (takingOver || !registration || !registration.waiting) return;
    takingOver = true;
    if (Module.quorvinNotice) Module.quorvinNotice('\u6b63\u5728\u66f4\u65b0\u5230\u65b0\u7248\u672c\u2026');  // 正在更新到新版本…
    Module.quorvinSyncData(function () { registration.waiting.postMessage('take-over'); });
  };
  navigator.serviceWorker.addEventListener('controllerchange', function () { if (takingOver) location.reload(); });
})();
