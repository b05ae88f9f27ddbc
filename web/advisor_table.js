// The page's side of the advisor's table (advisor/table_ready_web.cpp): a
// worker (advisor_worker.js) gets the table off the page's thread, and the
// page hands it to the program, which the wait for a message then wakes.
// Linked into quintroce.js with --js-library.

mergeInto(LibraryManager.library, {
  advisor_page_table_wanted__deps: ['win_page_wake', 'malloc', 'free'],
  advisor_page_table_wanted: function() {
    var asked = performance.now();
    var worker, kept;  // kept: whether the worker kept what it sent, once it says
    var noWorker = function(why) {
      err('The advisor works on the page\'s thread here: ' + why);
      if (worker) worker.terminate();
      if (ABORT || runtimeExited) return;
      _quintroce_advisor_no_worker();
      _win_page_wake();
    };
    try {
      worker = new Worker('advisor_worker.js');
    } catch (e) {
      return noWorker(e.message);
    }
    worker.onmessage = function(event) {
      if (ABORT || runtimeExited) return worker.terminate();  // the program has ended meanwhile
      var data = event.data;
      if (data.table) {
        var table = data.table, arrived = performance.now(), onThread = 0;
        var values = new Float64Array(table.values), highest = new Int16Array(table.highest);
        var valuesAt = _quintroce_advisor_incoming(0, values.length);
        var highestAt = _quintroce_advisor_incoming(1, highest.length);
        if (!valuesAt || !highestAt) return noWorker('its worker sent a table of another size');
        HEAP16.set(highest, highestAt >> 1);
        // The values in parts, a task each, so that a slow phone's page
        // never stops long for them; HEAPF64 is taken anew each time, as
        // the program may grow the heap in between (the table stays put).
        var part = 1 << 19;
        var copy = function(from) {
          if (ABORT || runtimeExited) return;
          var started = performance.now();
          HEAPF64.set(values.subarray(from, from + part), (valuesAt >> 3) + from);
          if (from + part < values.length) {
            onThread += performance.now() - started;
            return setTimeout(copy, 0, from + part);
          }
          if (!_quintroce_advisor_adopt()) return noWorker('its worker sent no whole table');
          var now = performance.now();
          onThread += now - started;
          Module['advisorTable'] = {solved: table.solved, solveMs: table.solveMs, readyMs: now - asked,
                                    adoptMs: onThread};
          if (kept !== undefined) Module['advisorTable'].kept = kept;
          _win_page_wake();
        };
        // Making room (the heap grows by the table) is a task of its own.
        onThread += performance.now() - arrived;
        setTimeout(copy, 0, 0);
        return;
      }
      // The row means, and the worker is done.
      worker.terminate();
      var means = _malloc(data.means.length * 8);
      HEAPF64.set(data.means, means >> 3);
      _quintroce_advisor_adopt_means(means, data.means.length);
      _free(means);
      kept = data.kept;
      if (Module['advisorTable']) Module['advisorTable'].kept = kept;
    };
    worker.onerror = function(event) {
      noWorker('its worker failed (' + (event.message || 'unknown error') + ')');
    };
  },

  advisor_page_worker_done: function(parts) {
    Module['onAdvisorTable'](parts);
  },

  advisor_page_worker_means: function(means) {
    Module['onAdvisorRowMeans'](means);
  }
});
