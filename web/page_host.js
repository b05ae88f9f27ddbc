// The page's half of the web host (win/src/host/web/): the canvas, the queue
// of pointer, key and focus events, the waits that unwind to the browser,
// Web Audio and localStorage. Linked into quintroce.js with --js-library.

mergeInto(LibraryManager.library, {
  $QcePage: {
    canvas: null,
    context: null,
    width: 0,
    height: 0,
    scale: 0,
    insetProbe: null,
    queue: [],
    resume: null,      // ends the current qce_wait
    woken: false,      // qce_wake() came while the program was not waiting
    idle: false,       // waiting for a message with nothing to do
    frameRequested: false,
    framesDrawn: 0,
    busyMs: 0,         // time spent in the program, between waits
    busySince: 0,
    idleWaiters: [],
    pointer: null,     // the id of the pointer that holds the stylus down
    focused: true,
    audio: null,
    playing: null,

    push: function(type, a, b) {
      QcePage.queue.push([type, a | 0, b | 0]);
      if (QcePage.resume) QcePage.resume();
    },

    // The point of a pointer event in screen pixels: the canvas shows each
    // screen pixel as a square of whole device pixels.
    point: function(event) {
      var rect = QcePage.canvas.getBoundingClientRect();
      return [Math.floor((event.clientX - rect.left) * QcePage.width / rect.width),
              Math.floor((event.clientY - rect.top) * QcePage.height / rect.height)];
    },

    // The page's safe area, in CSS pixels from each edge: what a notch or a
    // rounded corner leaves of the page (env(safe-area-inset-*), 0 where
    // the browser knows none), read through an element of no size.
    insets: function() {
      if (!QcePage.insetProbe) {
        var probe = QcePage.insetProbe = document.createElement('div');
        probe.setAttribute('aria-hidden', 'true');
        probe.style.cssText = 'position:fixed;top:0;left:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
            'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) ' +
            'env(safe-area-inset-left)';
        document.body.appendChild(probe);
      }
      var style = getComputedStyle(QcePage.insetProbe);
      return {top: parseFloat(style.paddingTop) || 0, right: parseFloat(style.paddingRight) || 0,
              bottom: parseFloat(style.paddingBottom) || 0, left: parseFloat(style.paddingLeft) || 0};
    },

    // The largest whole factor of device pixels that fits the page's safe
    // area (or the one asked for), centred in it on whole device pixels
    // with black around it. The layout viewport is what is fitted, so a
    // pinch zoom enlarges the page rather than making the screen smaller.
    layout: function() {
      var ratio = window.devicePixelRatio || 1;
      var root = document.documentElement, inset = QcePage.insets();
      var left = Math.round(inset.left * ratio), top = Math.round(inset.top * ratio);
      var wide = Math.floor((root.clientWidth - inset.left - inset.right) * ratio);
      var high = Math.floor((root.clientHeight - inset.top - inset.bottom) * ratio);
      var factor = QcePage.scale ||
          Math.max(1, Math.min(Math.floor(wide / QcePage.width), Math.floor(high / QcePage.height)));
      var style = QcePage.canvas.style;
      style.width = (QcePage.width * factor / ratio) + 'px';
      style.height = (QcePage.height * factor / ratio) + 'px';
      style.left = ((left + Math.max(0, Math.floor((wide - QcePage.width * factor) / 2))) / ratio) + 'px';
      style.top = ((top + Math.max(0, Math.floor((high - QcePage.height * factor) / 2))) / ratio) + 'px';
    },

    // Browsers allow sound only from a gesture: the first tap or key starts it.
    startAudio: function() {
      if (QcePage.audio) return;
      try {
        var Context = window.AudioContext || window.webkitAudioContext;
        QcePage.audio = new Context();
        QcePage.audio.resume();
      } catch (e) {
        QcePage.audio = null;
      }
    },

    setFocus: function(focused) {
      if (focused === QcePage.focused) return;
      QcePage.focused = focused;
      QcePage.push(7, focused ? 1 : 0, 0);
    },

    virtualKey: function(event) {
      var names = {
        Enter: 0x0d, Escape: 0x1b, Tab: 0x09, ' ': 0x20, Backspace: 0x08, Delete: 0x2e,
        ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, Home: 0x24, End: 0x23,
        F1: 0x70, Shift: 0x10, Control: 0x11
      };
      var key = event.key;
      if (key in names) return names[key];
      if (/^[a-zA-Z0-9]$/.test(key)) return key.toUpperCase().charCodeAt(0);
      return 0;
    },

    // A printable character the key types, as a code point, or 0.
    typed: function(event) {
      if (event.ctrlKey || event.metaKey || event.altKey) return 0;
      var chars = Array.from(event.key);
      return chars.length === 1 && event.key.length <= 2 ? chars[0].codePointAt(0) : 0;
    },

    // The host hands over the parts of the screen that changed since the
    // last frame (qce_take_frame): {the RGBA frame's address, their count,
    // then x, y, width, height of each}; only those are put on the canvas.
    draw: function() {
      QcePage.frameRequested = false;
      var started = performance.now();
      var taken = _qce_take_frame() >> 2, count = taken ? HEAP32[taken + 1] : 0;
      if (count) {
        var bytes = new Uint8ClampedArray(HEAPU8.buffer, HEAPU32[taken], QcePage.width * QcePage.height * 4);
        var image = new ImageData(bytes, QcePage.width, QcePage.height);
        for (var i = 0, at = taken + 2; i < count; ++i, at += 4)
          QcePage.context.putImageData(image, 0, 0, HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]);
      }
      QcePage.busyMs += performance.now() - started;
      if (count && QcePage.framesDrawn++ === 0 && Module['onFirstFrame']) Module['onFirstFrame'](performance.now());
      QcePage.settle();
    },

    // Hands idleness to whoever waits for it (the page's whenIdle): the
    // program waits for a message and what it drew is on the canvas.
    settle: function() {
      if (!QcePage.idle || QcePage.frameRequested || QcePage.queue.length) return;
      var waiters = QcePage.idleWaiters;
      QcePage.idleWaiters = [];
      waiters.forEach(function(resolve) { resolve(); });
    },

    listen: function() {
      var canvas = QcePage.canvas;
      canvas.addEventListener('pointerdown', function(event) {
        QcePage.startAudio();
        if (!event.isPrimary || event.button !== 0 || QcePage.pointer !== null) return;
        event.preventDefault();
        canvas.focus();
        try { canvas.setPointerCapture(event.pointerId); } catch (e) {}
        QcePage.pointer = event.pointerId;
        var p = QcePage.point(event);
        QcePage.push(1, p[0], p[1]);
      });
      // A press on the page around the screen is a tap beside it (the host
      // gives it to no control); its release and moves are not followed.
      window.addEventListener('pointerdown', function(event) {
        if (event.target === canvas) return;
        QcePage.startAudio();
        if (!event.isPrimary || event.button !== 0 || QcePage.pointer !== null) return;
        var p = QcePage.point(event);
        QcePage.push(1, p[0], p[1]);
      });
      canvas.addEventListener('pointermove', function(event) {
        if (event.pointerId !== QcePage.pointer) return;
        var p = QcePage.point(event);
        QcePage.push(2, p[0], p[1]);
      });
      var release = function(type) {
        return function(event) {
          if (event.pointerId !== QcePage.pointer) return;
          QcePage.pointer = null;
          var p = QcePage.point(event);
          QcePage.push(type, p[0], p[1]);
        };
      };
      canvas.addEventListener('pointerup', release(3));
      canvas.addEventListener('pointercancel', release(4));
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });

      window.addEventListener('keydown', function(event) {
        QcePage.startAudio();
        var vk = QcePage.virtualKey(event), c = QcePage.typed(event);
        if (!vk && !c) return;
        // The game's keys are its own, not the browser's (Tab, space, Backspace).
        if (!event.ctrlKey && !event.metaKey && !event.altKey) event.preventDefault();
        QcePage.push(5, vk, c);
      });
      window.addEventListener('keyup', function(event) {
        var vk = QcePage.virtualKey(event);
        if (vk) QcePage.push(6, vk, 0);
      });
      window.addEventListener('blur', function() { QcePage.setFocus(false); });
      window.addEventListener('focus', function() { QcePage.setFocus(document.visibilityState === 'visible'); });
      document.addEventListener('visibilitychange', function() {
        QcePage.setFocus(document.visibilityState === 'visible');
      });
      window.addEventListener('pagehide', function(event) {
        if (!event.persisted) QcePage.push(8, 0, 0);
      });
      window.addEventListener('resize', QcePage.layout);
    }
  },

  qce_page_start__deps: ['$QcePage'],
  qce_page_start: function(width, height, scale) {
    var canvas = Module['canvas'] || document.getElementById('screen');
    QcePage.canvas = canvas;
    QcePage.width = canvas.width = width;
    QcePage.height = canvas.height = height;
    QcePage.scale = scale;
    QcePage.context = canvas.getContext('2d', {alpha: false});
    QcePage.busySince = performance.now();
    QcePage.layout();
    QcePage.listen();
    Module['qcePage'] = QcePage;
    if (Module['onPageStart']) Module['onPageStart'](QcePage);
  },

  qce_next_event__deps: ['$QcePage'],
  qce_next_event: function(out) {
    var event = QcePage.queue.shift();
    if (!event) return 0;
    HEAP32[out >> 2] = event[0];
    HEAP32[(out >> 2) + 1] = event[1];
    HEAP32[(out >> 2) + 2] = event[2];
    return 1;
  },

  qce_sleep__deps: ['$QcePage', '$Asyncify', '$callUserCallback'],
  qce_sleep: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      QcePage.busyMs += performance.now() - QcePage.busySince;
      setTimeout(function() {
        QcePage.busySince = performance.now();
        callUserCallback(wakeUp);
      }, ms);
    });
  },

  qce_wait__deps: ['$QcePage', '$Asyncify', '$callUserCallback'],
  qce_wait: function(timeout) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (QcePage.queue.length || QcePage.woken) {
        QcePage.woken = false;
        return wakeUp();
      }
      var now = performance.now();
      QcePage.busyMs += now - QcePage.busySince;
      var timer = 0;
      QcePage.idle = timeout < 0;
      QcePage.resume = function() {
        if (timer) clearTimeout(timer);
        QcePage.resume = null;
        QcePage.idle = false;
        QcePage.busySince = performance.now();
        // The program may end before it waits again (ExitStatus).
        callUserCallback(wakeUp);
      };
      if (timeout >= 0) timer = setTimeout(QcePage.resume, timeout);
      QcePage.settle();
    });
  },

  qce_wake__deps: ['$QcePage'],
  qce_wake: function() {
    if (QcePage.resume) QcePage.resume();
    else QcePage.woken = true;
  },

  qce_present__deps: ['$QcePage'],
  qce_present: function() {
    if (QcePage.frameRequested) return;
    QcePage.frameRequested = true;
    requestAnimationFrame(QcePage.draw);
  },

  qce_set_title: function(title) {
    document.title = UTF8ToString(title);
  },

  // A phone shares through its share sheet; elsewhere, and where sharing is
  // refused, the text goes to the clipboard. Both need the tap or key that
  // copied, which is still being handled. The page keeps the last text
  // (window.quintroce.shared) for tests.
  qce_share_text: function(text) {
    var line = UTF8ToString(text);
    if (window.quintroce) window.quintroce.shared = line;
    var phone = typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches;
    var toClipboard = function() {
      if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(line).catch(function() {});
    };
    if (phone && navigator.share) navigator.share({text: line}).catch(toClipboard);
    else toClipboard();
  },

  // Asked at every use, so a change of the system's setting counts at once.
  qce_reduced_motion: function() {
    try {
      return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  qce_play__deps: ['$QcePage', 'qce_stop'],
  qce_play: function(samples, count, rate) {
    _qce_stop();
    var audio = QcePage.audio;
    if (!audio || audio.state === 'closed') return;
    try {
      var buffer = audio.createBuffer(1, count, rate);
      var data = buffer.getChannelData(0);
      for (var i = 0; i < count; ++i) data[i] = HEAP16[(samples >> 1) + i] / 32768;
      var source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(audio.destination);
      source.start();
      QcePage.playing = source;
    } catch (e) {
      QcePage.playing = null;  // no sound device: the game stays silent
    }
  },

  qce_stop__deps: ['$QcePage'],
  qce_stop: function() {
    if (!QcePage.playing) return;
    try { QcePage.playing.stop(); } catch (e) {}
    QcePage.playing = null;
  },

  qce_storage_get__deps: ['malloc'],
  qce_storage_get: function(key, length, state) {
    var value;
    try {
      value = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
      HEAP32[state >> 2] = 2;
      return 0;
    }
    HEAP32[state >> 2] = 0;
    if (value === null) return 0;
    var bytes = lengthBytesUTF8(value);
    var copy = _malloc(bytes + 1);
    if (!copy) {
      HEAP32[state >> 2] = 2;
      return 0;
    }
    stringToUTF8(value, copy, bytes + 1);
    HEAP32[length >> 2] = bytes;
    return copy;
  },

  qce_storage_set: function(key, bytes, length) {
    try {
      var text = new TextDecoder().decode(HEAPU8.subarray(bytes, bytes + length));
      window.localStorage.setItem(UTF8ToString(key), text);
      return 0;
    } catch (e) {
      return e && e.name === 'QuotaExceededError' ? 1 : 2;
    }
  }
});
