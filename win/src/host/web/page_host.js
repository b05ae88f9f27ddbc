// The page's half of the web host (win/src/host/web/): the canvas, the queue
// of pointer, key and focus events, the waits that unwind to the browser,
// Web Audio and localStorage. Linked into the program's script with
// --js-library (web/web.cmake).

mergeInto(LibraryManager.library, {
  $WinPage: {
    canvas: null,
    context: null,
    width: 0,
    height: 0,
    scale: 0,
    insetProbe: null,
    queue: [],
    resume: null,      // ends the current win_page_wait
    woken: false,      // win_page_wake() came while the program was not waiting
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
    buffers: {},       // Web Audio's copy of each sound played, by its samples
    motionQuery: null,
    image: null,       // the frame as the canvas reads it, over the heap
    imageAddress: 0,

    push: function(type, a, b) {
      WinPage.queue.push([type, a | 0, b | 0]);
      if (WinPage.resume) WinPage.resume();
    },

    // The point of a pointer event in screen pixels: the canvas shows each
    // screen pixel as a square of whole device pixels.
    point: function(event) {
      var rect = WinPage.canvas.getBoundingClientRect();
      return [Math.floor((event.clientX - rect.left) * WinPage.width / rect.width),
              Math.floor((event.clientY - rect.top) * WinPage.height / rect.height)];
    },

    // The page's safe area, in CSS pixels from each edge: what a notch or a
    // rounded corner leaves of the page (env(safe-area-inset-*), 0 where
    // the browser knows none), read through an element of no size.
    insets: function() {
      if (!WinPage.insetProbe) {
        var probe = WinPage.insetProbe = document.createElement('div');
        probe.setAttribute('aria-hidden', 'true');
        probe.style.cssText = 'position:fixed;top:0;left:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
            'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) ' +
            'env(safe-area-inset-left)';
        document.body.appendChild(probe);
      }
      var style = getComputedStyle(WinPage.insetProbe);
      return {top: parseFloat(style.paddingTop) || 0, right: parseFloat(style.paddingRight) || 0,
              bottom: parseFloat(style.paddingBottom) || 0, left: parseFloat(style.paddingLeft) || 0};
    },

    // The largest whole factor of device pixels that fits the page's safe
    // area (or the one asked for), centred in it on whole device pixels
    // with black around it. The layout viewport is what is fitted, so a
    // pinch zoom enlarges the page rather than making the screen smaller.
    layout: function() {
      var ratio = window.devicePixelRatio || 1;
      var root = document.documentElement, inset = WinPage.insets();
      var left = Math.round(inset.left * ratio), top = Math.round(inset.top * ratio);
      var wide = Math.floor((root.clientWidth - inset.left - inset.right) * ratio);
      var high = Math.floor((root.clientHeight - inset.top - inset.bottom) * ratio);
      var factor = WinPage.scale ||
          Math.max(1, Math.min(Math.floor(wide / WinPage.width), Math.floor(high / WinPage.height)));
      var style = WinPage.canvas.style;
      style.width = (WinPage.width * factor / ratio) + 'px';
      style.height = (WinPage.height * factor / ratio) + 'px';
      style.left = ((left + Math.max(0, Math.floor((wide - WinPage.width * factor) / 2))) / ratio) + 'px';
      style.top = ((top + Math.max(0, Math.floor((high - WinPage.height * factor) / 2))) / ratio) + 'px';
    },

    // Browsers allow sound only from a gesture: the first tap or key starts it.
    startAudio: function() {
      if (WinPage.audio) return;
      try {
        var Context = window.AudioContext || window.webkitAudioContext;
        WinPage.audio = new Context();
        WinPage.audio.resume();
      } catch (e) {
        WinPage.audio = null;
      }
    },

    setFocus: function(focused) {
      if (focused === WinPage.focused) return;
      WinPage.focused = focused;
      WinPage.push(7, focused ? 1 : 0, 0);
    },

    virtualKey: function(event) {
      var key = event.key;
      if (key in PageKeys) return PageKeys[key];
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
    // last frame (win_page_take_frame): {the RGBA frame's address, their
    // count, then x, y, width, height of each}; only those are put on the
    // canvas.
    draw: function() {
      WinPage.frameRequested = false;
      var started = performance.now();
      var taken = _win_page_take_frame() >> 2, count = taken ? HEAP32[taken + 1] : 0;
      if (count) {
        // The frame's view is made again only when the frame or the heap
        // under it moves (the heap grows).
        var image = WinPage.image, address = HEAPU32[taken];
        if (!image || image.data.buffer !== HEAPU8.buffer || WinPage.imageAddress !== address ||
            image.width !== WinPage.width || image.height !== WinPage.height) {
          var bytes = new Uint8ClampedArray(HEAPU8.buffer, address, WinPage.width * WinPage.height * 4);
          image = WinPage.image = new ImageData(bytes, WinPage.width, WinPage.height);
          WinPage.imageAddress = address;
        }
        for (var i = 0, at = taken + 2; i < count; ++i, at += 4)
          WinPage.context.putImageData(image, 0, 0, HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]);
      }
      WinPage.busyMs += performance.now() - started;
      if (count && WinPage.framesDrawn++ === 0 && Module['onFirstFrame']) Module['onFirstFrame'](performance.now());
      WinPage.settle();
    },

    // Hands idleness to whoever waits for it (the page's whenIdle): the
    // program waits for a message and what it drew is on the canvas.
    settle: function() {
      if (!WinPage.idle || WinPage.frameRequested || WinPage.queue.length) return;
      var waiters = WinPage.idleWaiters;
      WinPage.idleWaiters = [];
      waiters.forEach(function(resolve) { resolve(); });
    },

    listen: function() {
      var canvas = WinPage.canvas;
      canvas.addEventListener('pointerdown', function(event) {
        WinPage.startAudio();
        if (!event.isPrimary || event.button !== 0 || WinPage.pointer !== null) return;
        event.preventDefault();
        canvas.focus();
        try { canvas.setPointerCapture(event.pointerId); } catch (e) {}
        WinPage.pointer = event.pointerId;
        var p = WinPage.point(event);
        WinPage.push(1, p[0], p[1]);
      });
      // A press on the page around the screen is a tap beside it (the host
      // gives it to no control); its release and moves are not followed.
      window.addEventListener('pointerdown', function(event) {
        if (event.target === canvas) return;
        WinPage.startAudio();
        if (!event.isPrimary || event.button !== 0 || WinPage.pointer !== null) return;
        var p = WinPage.point(event);
        WinPage.push(1, p[0], p[1]);
      });
      canvas.addEventListener('pointermove', function(event) {
        if (event.pointerId !== WinPage.pointer) return;
        var p = WinPage.point(event);
        WinPage.push(2, p[0], p[1]);
      });
      var release = function(type) {
        return function(event) {
          if (event.pointerId !== WinPage.pointer) return;
          WinPage.pointer = null;
          var p = WinPage.point(event);
          WinPage.push(type, p[0], p[1]);
        };
      };
      canvas.addEventListener('pointerup', release(3));
      canvas.addEventListener('pointercancel', release(4));
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });

      window.addEventListener('keydown', function(event) {
        WinPage.startAudio();
        var vk = WinPage.virtualKey(event), c = WinPage.typed(event);
        if (!vk && !c) return;
        // The game's keys are its own, not the browser's (Tab, space, Backspace).
        if (!event.ctrlKey && !event.metaKey && !event.altKey) event.preventDefault();
        WinPage.push(5, vk, c);
      });
      window.addEventListener('keyup', function(event) {
        var vk = WinPage.virtualKey(event);
        if (vk) WinPage.push(6, vk, 0);
      });
      window.addEventListener('blur', function() { WinPage.setFocus(false); });
      window.addEventListener('focus', function() { WinPage.setFocus(document.visibilityState === 'visible'); });
      document.addEventListener('visibilitychange', function() {
        WinPage.setFocus(document.visibilityState === 'visible');
      });
      window.addEventListener('pagehide', function(event) {
        if (!event.persisted) WinPage.push(8, 0, 0);
      });
      window.addEventListener('resize', WinPage.layout);
    }
  },

  win_page_start__deps: ['$WinPage', '$PageKeys'],
  win_page_start: function(width, height, scale) {
    var canvas = Module['canvas'] || document.getElementById('screen');
    WinPage.canvas = canvas;
    WinPage.width = canvas.width = width;
    WinPage.height = canvas.height = height;
    WinPage.scale = scale;
    WinPage.context = canvas.getContext('2d', {alpha: false});
    WinPage.busySince = performance.now();
    WinPage.layout();
    WinPage.listen();
    // Shown to the page under the name it gives (its tests read it).
    Module[Module['pageObjectName'] || 'winPage'] = WinPage;
    if (Module['onPageStart']) Module['onPageStart'](WinPage);
  },

  win_page_next_event__deps: ['$WinPage'],
  win_page_next_event: function(out) {
    var event = WinPage.queue.shift();
    if (!event) return 0;
    HEAP32[out >> 2] = event[0];
    HEAP32[(out >> 2) + 1] = event[1];
    HEAP32[(out >> 2) + 2] = event[2];
    return 1;
  },

  win_page_sleep__deps: ['$WinPage', '$Asyncify', '$callUserCallback'],
  win_page_sleep: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      WinPage.busyMs += performance.now() - WinPage.busySince;
      setTimeout(function() {
        WinPage.busySince = performance.now();
        callUserCallback(wakeUp);
      }, ms);
    });
  },

  win_page_wait__deps: ['$WinPage', '$Asyncify', '$callUserCallback'],
  win_page_wait: function(timeout) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (WinPage.queue.length || WinPage.woken) {
        WinPage.woken = false;
        return wakeUp();
      }
      var now = performance.now();
      WinPage.busyMs += now - WinPage.busySince;
      var timer = 0;
      WinPage.idle = timeout < 0;
      WinPage.resume = function() {
        if (timer) clearTimeout(timer);
        WinPage.resume = null;
        WinPage.idle = false;
        WinPage.busySince = performance.now();
        // The program may end before it waits again (ExitStatus).
        callUserCallback(wakeUp);
      };
      if (timeout >= 0) timer = setTimeout(WinPage.resume, timeout);
      WinPage.settle();
    });
  },

  win_page_wake__deps: ['$WinPage'],
  win_page_wake: function() {
    if (WinPage.resume) WinPage.resume();
    else WinPage.woken = true;
  },

  win_page_present__deps: ['$WinPage'],
  win_page_present: function() {
    if (WinPage.frameRequested) return;
    WinPage.frameRequested = true;
    requestAnimationFrame(WinPage.draw);
  },

  win_page_set_title: function(title) {
    document.title = UTF8ToString(title);
  },

  // A phone shares through its share sheet; elsewhere, and where sharing is
  // refused, the text goes to the clipboard. Both need the tap or key that
  // copied, which is still being handled. The page keeps the last text
  // (Module['onShareText']) for tests.
  win_page_share_text: function(text) {
    var line = UTF8ToString(text);
    if (Module['onShareText']) Module['onShareText'](line);
    var phone = typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches;
    var toClipboard = function() {
      if (navigator.clipboard && navigator.clipboard.writeText) navigator.clipboard.writeText(line).catch(function() {});
    };
    if (phone && navigator.share) navigator.share({text: line}).catch(toClipboard);
    else toClipboard();
  },

  // Asked at every use, so a change of the system's setting counts at once;
  // the query's list follows the setting, so it is made once.
  win_page_reduced_motion__deps: ['$WinPage'],
  win_page_reduced_motion: function() {
    try {
      if (!WinPage.motionQuery && typeof matchMedia === 'function')
        WinPage.motionQuery = matchMedia('(prefers-reduced-motion: reduce)');
      return WinPage.motionQuery && WinPage.motionQuery.matches ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  win_page_play__deps: ['$WinPage', 'win_page_stop'],
  win_page_play: function(samples, count, rate) {
    _win_page_stop();
    var audio = WinPage.audio;
    if (!audio || audio.state === 'closed') return;
    try {
      // The layer keeps each decoded sound for the whole run, so a sound is
      // converted for Web Audio once: a roll plays the same clip for every
      // die it rolls. Its first and last samples guard the key.
      var at = samples >> 1, key = samples + ':' + count + ':' + rate;
      var buffer = WinPage.buffers[key];
      if (!buffer || buffer.first !== HEAP16[at] || buffer.last !== HEAP16[at + count - 1]) {
        buffer = audio.createBuffer(1, count, rate);
        var data = buffer.getChannelData(0);
        for (var i = 0; i < count; ++i) data[i] = HEAP16[at + i] / 32768;
        buffer.first = HEAP16[at];
        buffer.last = HEAP16[at + count - 1];
        WinPage.buffers[key] = buffer;
      }
      var source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(audio.destination);
      source.start();
      WinPage.playing = source;
    } catch (e) {
      WinPage.playing = null;  // no sound device: the game stays silent
    }
  },

  win_page_stop__deps: ['$WinPage'],
  win_page_stop: function() {
    if (!WinPage.playing) return;
    try { WinPage.playing.stop(); } catch (e) {}
    WinPage.playing = null;
  },

  win_page_storage_get__deps: ['malloc'],
  win_page_storage_get: function(key, length, state) {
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

  win_page_storage_set: function(key, bytes, length) {
    try {
      var text = new TextDecoder().decode(HEAPU8.subarray(bytes, bytes + length));
      window.localStorage.setItem(UTF8ToString(key), text);
      return 0;
    } catch (e) {
      return e && e.name === 'QuotaExceededError' ? 1 : 2;
    }
  }
});
