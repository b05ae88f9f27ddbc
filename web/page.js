// Starts the game in this page. The query string is its command line:
//   ?seed=N  ?screen=WxH (default 204x270)  ?scale=N  ?script=TEXT (the lines
//   of an automation script, URL-encoded)  ?with-history (a script's run
//   keeps the game in progress and the history, as a player's does)
//   ?daily (today's daily game) or ?daily=YYYY-MM-DD
// window.quintroce is the page's side of the automation interface: what the
// program printed (a dump without a file), the files its script wrote (dump
// FILE, screenshot FILE) once it has ended, the state dump on call, and a
// promise for the moment the program is idle with its screen drawn.
(function () {
  'use strict';
  var query = new URLSearchParams(window.location.search);
  var args = [];
  ['seed', 'screen', 'scale'].forEach(function (name) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  });
  // The page's screen is just large enough for what the game shows on it:
  // the main window (204x190) with the advisor's strip below it, and the
  // About box (200x226) centred over them. The handheld's 240x320 would
  // leave a border that costs the game a sixth of a phone's width.
  if (!query.has('screen')) args.push('--screen', '204x270');
  // The daily game: a link to the page with ?daily opens the day's game.
  if (query.has('daily')) args.push(query.get('daily') ? '--daily=' + query.get('daily') : '--daily');
  var script = query.get('script');
  if (script !== null) args.push('--script', '/run/script.txt');
  if (query.has('with-history')) args.push('--with-history');

  var dataHome = '/data';
  var started, ended;
  var whenStarted = new Promise(function (resolve) { started = resolve; });
  var api = window.quintroce = {
    output: [],       // lines on standard output
    errors: [],       // lines on standard error
    files: {},        // name: Uint8Array, for every file the run wrote
    exitStatus: null,
    firstFrameMs: null,  // from navigation to the first frame on the canvas
    shared: null,     // the last text copied to the clipboard or shared (the key C)
    ended: new Promise(function (resolve) { ended = resolve; }),

    // Rejects once the program has ended.
    whenIdle: function () {
      var idle = whenStarted.then(function (page) {
        return new Promise(function (resolve) {
          page.idleWaiters.push(resolve);
          page.settle();
        });
      });
      var end = api.ended.then(function () { throw new Error('the program has ended'); });
      return Promise.race([idle, end]);
    },

    // null once the program has ended.
    dump: function () {
      if (api.exitStatus !== null) return null;
      var pointer = Module._win_page_dump();
      var text = Module.UTF8ToString(pointer);
      Module._free(pointer);
      return JSON.parse(text);
    },

    // The screen as the program drew it: RGBA bytes, row after row, at the
    // canvas's size (null once the program has ended).
    screen: function () {
      if (api.exitStatus !== null) return null;
      var canvas = Module.canvas, pointer = Module._win_page_screen();
      return Module.HEAPU8.slice(pointer, pointer + canvas.width * canvas.height * 4);
    },

    // Time in the program and frames drawn, to measure the cost of a frame.
    stats: function () {
      var page = Module.qcePage;
      return page ? {busyMs: page.busyMs, frames: page.framesDrawn} : {busyMs: 0, frames: 0};
    }
  };

  function collectFiles(FS) {
    try {
      FS.readdir('/run').forEach(function (name) {
        if (name === '.' || name === '..' || name === 'script.txt') return;
        api.files[name] = FS.readFile('/run/' + name);
      });
    } catch (e) {}
  }

  function showEnded() {
    var list = document.getElementById('files');
    Object.keys(api.files).forEach(function (name) {
      var type = /\.png$/i.test(name) ? 'image/png' : 'application/octet-stream';
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([api.files[name]], {type: type}));
      link.download = name;
      link.textContent = name;
      var item = document.createElement('li');
      item.appendChild(link);
      list.appendChild(item);
    });
    if (api.exitStatus !== 0 && api.errors.length) {
      var message = document.createElement('pre');
      message.textContent = api.errors.join('\n');
      list.parentNode.insertBefore(message, list);
    }
    document.getElementById('ended').hidden = false;
  }

  var Module = window.Module = {
    // The name under which the layer's host shows its state to the page.
    pageObjectName: 'qcePage',
    arguments: args,
    canvas: document.getElementById('screen'),
    print: function (line) { api.output.push(line); console.log(line); },
    printErr: function (line) { api.errors.push(line); console.error(line); },
    preRun: [function () {
      var FS = Module.FS;
      FS.mkdir('/run');
      FS.chdir('/run');
      if (script !== null) FS.writeFile('/run/script.txt', script);
      // The program's per-user data (the history) lives in IndexedDB
      // (Emscripten's IDBFS, database "/data"), read in before the program
      // starts; a file's flush (FlushFileBuffers) writes it back.
      Module.ENV.XDG_DATA_HOME = dataHome;
      FS.mkdir(dataHome);
      FS.mount(FS.filesystems.IDBFS, {}, dataHome);
      Module.addRunDependency('data');
      FS.syncfs(true, function (error) {
        if (error) console.warn('QuintroCE keeps no history in this browser: ' + error);
        Module.removeRunDependency('data');
      });
    }],
    onPageStart: function (page) {
      page.canvas.style.visibility = 'visible';
      // The page's name shows above the screen where there is room for it,
      // and is only read out where the screen would cut through it (a phone
      // turned sideways).
      var heading = document.querySelector('header');
      var fitHeading = function () {
        heading.classList.toggle('covered',
                                 heading.getBoundingClientRect().bottom > page.canvas.getBoundingClientRect().top);
      };
      fitHeading();
      window.addEventListener('resize', function () { requestAnimationFrame(fitHeading); });
      started(page);
    },
    onFirstFrame: function (ms) { api.firstFrameMs = ms; },
    onShareText: function (line) { api.shared = line; },
    onExit: function (status) {
      collectFiles(Module.FS);
      api.exitStatus = status;
      showEnded();
      ended(status);
    }
  };

  // The offline copy of the site (sw.js), once the page has what it needs.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (error) {
        console.warn('QuintroCE works online only here: ' + error.message);
      });
    });
  }
})();
