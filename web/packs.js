// The assets the start-up scene does not need arrive after the engine starts: the page preloads
// a small boot pack, then, from the first frame on, fetches each pack web/assemble.py lists in
// Module.quorvinPacks (in order: the rest, then the tune) and writes its files under /assets a
// few at a time, so that no task runs long. Module.quorvinPacksArrived[name] tells the engine a
// pack is in place (src/app/hosts/BrowserHost.cpp). A failed or stalled fetch says so on the
// page and is tried again until it succeeds.
(function () {
  'use strict';
  var packs = Module.quorvinPacks || [];
  var arrived = Module.quorvinPacksArrived = {};
  if (typeof window === 'undefined' || packs.length === 0) return;

  var ROOT = '/assets/';
  var SLICE_MS = 8;          // the longest a writing task runs
  var STALLED_MS = 30000;    // a fetch still unanswered after this counts as failed
  var RETRY_MS = [1000, 2000, 4000, 8000];
  // 游戏资源下载失败，正在重试……
  var FAILED = '\u6e38\u620f\u8d44\u6e90\u4e0b\u8f7d\u5931\u8d25\uff0c\u6b63\u5728\u91cd\u8bd5\u2026\u2026';
  var failures = 0;

  function fetchPack(pack) {
    var abort = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var timer = setTimeout(function () { if (abort) abort.abort(); }, STALLED_MS);
    return fetch(pack.url, abort ? { signal: abort.signal } : {})
      .then(function (response) {
        if (!response.ok) throw new Error(pack.url + ': HTTP ' + response.status);
        return response.arrayBuffer();
      })
      .then(function (buffer) {
        if (buffer.byteLength !== pack.size) {
          throw new Error(pack.url + ': ' + buffer.byteLength + ' bytes, expected ' + pack.size);
        }
        return new Uint8Array(buffer);
      })
      .finally(function () { clearTimeout(timer); });
  }

  // Writes the pack's files a slice at a time, yielding to the page between slices.
  function writeFiles(pack, bytes, done) {
    var index = 0;
    var offset = 0;
    (function slice() {
      var until = performance.now() + SLICE_MS;
      do {
        var file = pack.files[index];
        var path = ROOT + file[0];
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, bytes.subarray(offset, offset + file[1]));
        offset += file[1];
        index += 1;
      } while (index < pack.files.length && performance.now() < until);
      if (index < pack.files.length) setTimeout(slice, 0);
      else done();
    })();
  }

  function noticeShown() {
    var notice = document.getElementById('notice');
    return notice && notice.textContent === FAILED;
  }

  function load(at) {
    if (at >= packs.length) return;
    var pack = packs[at];
    fetchPack(pack).then(function (bytes) {
      if (failures > 0 && noticeShown() && Module.quorvinNotice) Module.quorvinNotice('', 0);
      failures = 0;
      writeFiles(pack, bytes, function () {
        arrived[pack.name] = true;
        load(at + 1);
      });
    }, function (error) {
      console.warn('quorvin: the asset pack ' + pack.name + ' did not arrive (' + error.message + '); trying again');
      if (Module.quorvinNotice) Module.quorvinNotice(FAILED, 0);
      setTimeout(function () { load(at); }, RETRY_MS[Math.min(failures, RETRY_MS.length - 1)]);
      failures += 1;
    });
  }

  // After the first frame: the engine's own files have arrived, and the loading screen shows.
  var firstFrame = Module.quorvinFirstFrame;
  Module.quorvinFirstFrame = function () {
    if (firstFrame) firstFrame();
    load(0);
  };
})();
