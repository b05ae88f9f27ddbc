// The advisor's table off the page's thread. This worker runs an instance
// of the program of its own (quintroce.js, never its main()), whose cache
// folder is kept in the page's IndexedDB (Emscripten's IDBFS, database
// "/cache"): there it reads the table as the desktop reads its cache file
// (the same file: format version, rules' fingerprint and checksum), or it
// solves the table in its one thread and keeps the file there (the file's
// flush writes IndexedDB). It then sends the table to the page
// (web/advisor_table.js) and is done.
'use strict';
var cache = '/cache';
var Module = self.Module = {
  noInitialRun: true,
  print: function (line) { console.log(line); },
  printErr: function (line) { console.error(line); },
  preRun: [function () {
    var FS = Module.FS;
    Module.ENV.XDG_CACHE_HOME = cache;
    FS.mkdir(cache);
    FS.mount(FS.filesystems.IDBFS, {}, cache);
    Module.addRunDependency('advisor-cache');
    FS.syncfs(true, function (error) {
      if (error) console.warn('The advisor\'s table cannot be read from this browser\'s storage: ' + error);
      Module.removeRunDependency('advisor-cache');
    });
  }],
  onRuntimeInitialized: function () { Module._quintroce_advisor_worker_table(); },
  // Called by the program once the table is in its memory, then once the
  // row means are; the page hears "kept" once both are in the browser's
  // storage under their final names (a file's flush comes before its
  // rename).
  onAdvisorTable: function (address) {
    var heap = Module.HEAPU8, parts = new Float64Array(heap.buffer, address, 6);
    var copy = function (at, count, bytesEach) { return heap.slice(at, at + count * bytesEach).buffer; };
    var values = copy(parts[0], parts[1], 8), highest = copy(parts[2], parts[3], 2);
    self.postMessage({table: {values: values, highest: highest, solved: parts[4] === 1, solveMs: parts[5]}},
                     [values, highest]);
  },
  onAdvisorRowMeans: function (address) {
    var heap = new Float64Array(Module.HEAPU8.buffer), at = address >> 3;
    var means = Array.from(heap.subarray(at, at + heap[at] + 2));
    Module.FS.syncfs(false, function (error) {
      if (error) console.warn('The advisor\'s table cannot be kept in this browser\'s storage: ' + error);
      self.postMessage({means: means, kept: !error});
    });
  }
};
importScripts('quintroce.js');
