// The page's mirror of the window tree (page_mirror.cpp), for screen readers
// and keyboards: every shown window an element over the canvas, where it
// lies, with the name and state the program gives it (winlayer/accessible.h),
// in the windows' order; the program's announcements in a polite live
// region. Linked into the program's script with --js-library.
//
// Pressing an element (Enter, Space, a screen reader's action) taps the
// centre of its window, as a finger would. A pointer on an element is the
// canvas's: it is handed on to the canvas, which follows it from there.

mergeInto(LibraryManager.library, {
  $WinPageMirror__deps: ['$WinPage'],
  $WinPageMirror: {
    root: null,
    live: null,
    elements: null,       // hwnd: element
    width: 1,
    height: 1,
    focus: 0,             // the program's focus window when last applied
    updates: 0,           // trees applied, for the page's figures
    pressedByPointer: false,

    start: function() {
      WinPageMirror.elements = new Map();
      Module[(Module['pageObjectName'] || 'winPage') + 'Mirror'] = WinPageMirror;
      var style = document.createElement('style');
      style.textContent =
          '#mirror{position:absolute;z-index:2;pointer-events:none}' +
          '#mirror .mirrored{position:absolute;box-sizing:border-box;margin:0;padding:0;border:0;' +
          'background:transparent;color:transparent;font:12px/1 sans-serif;white-space:nowrap;overflow:hidden;' +
          'pointer-events:none;-webkit-tap-highlight-color:transparent;touch-action:none}' +
          '#mirror button.mirrored{pointer-events:auto;cursor:default}' +
          '#mirror button.mirrored:focus{outline:none}' +
          '#mirror button.mirrored:focus-visible{outline:2px solid #fc0;outline-offset:-1px}' +
          '#announcements{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);' +
          'clip-path:inset(50%);white-space:nowrap}';
      document.head.appendChild(style);
      var canvas = WinPage.canvas;
      canvas.setAttribute('aria-hidden', 'true');
      var root = WinPageMirror.root = document.createElement('div');
      root.id = 'mirror';
      canvas.parentNode.insertBefore(root, canvas.nextSibling);
      var live = WinPageMirror.live = document.createElement('div');
      live.id = 'announcements';
      live.setAttribute('aria-live', 'polite');
      root.parentNode.insertBefore(live, root.nextSibling);

      // Over the canvas, wherever the host's layout puts it.
      var follow = function() {
        ['left', 'top', 'width', 'height'].forEach(function(side) { root.style[side] = canvas.style[side]; });
      };
      new MutationObserver(follow).observe(canvas, {attributes: true, attributeFilter: ['style']});
      follow();

      // A pointer pressed on an element goes to the canvas, which captures
      // it; its click is then no press of the element.
      ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'].forEach(function(type) {
        root.addEventListener(type, function(event) {
          if (!event.isTrusted) return;
          event.stopPropagation();
          if (type === 'pointerdown') {
            event.preventDefault();
            WinPageMirror.pressedByPointer = true;
          }
          canvas.dispatchEvent(new PointerEvent(type, event));
        });
      });
      // Tab, Enter and Space on an element are the page's: they move the
      // focus among the elements and press them.
      var own = function(event) {
        if (event.key === 'Tab' || event.key === 'Enter' || event.key === ' ') event.stopPropagation();
      };
      root.addEventListener('keydown', own);
      root.addEventListener('keyup', own);
      root.addEventListener('click', function(event) {
        var element = event.target.closest('button.mirrored');
        if (!element) return;
        var byPointer = WinPageMirror.pressedByPointer;
        WinPageMirror.pressedByPointer = false;
        if (byPointer || element.getAttribute('aria-disabled') === 'true') return;
        WinPage.startAudio();
        var r = element.winRect;
        var x = Math.floor((r[0] + r[2]) / 2), y = Math.floor((r[1] + r[3]) / 2);
        WinPage.push(1, x, y);
        WinPage.push(3, x, y);
      });
      // Whatever the pointer's click hit, the next press is not its.
      var forget = function() { setTimeout(function() { WinPageMirror.pressedByPointer = false; }, 0); };
      window.addEventListener('pointerup', forget, true);
      window.addEventListener('pointercancel', forget, true);
    },

    // Role, name, state and place of the element of window `w`.
    show: function(element, tag, w, parentRect) {
      var roles = {checkbox: 'checkbox', dialog: 'dialog', window: 'region'};
      if (roles[w.role]) element.setAttribute('role', roles[w.role]);
      else element.removeAttribute('role');
      if (w.role === 'dialog' || w.role === 'window') element.setAttribute('aria-label', w.name);
      else if (w.children.length === 0) element.textContent = w.name;
      if (w.role === 'dialog') element.setAttribute('aria-modal', 'true');
      else element.removeAttribute('aria-modal');
      if (w.role === 'checkbox') element.setAttribute('aria-checked', w.checked ? 'true' : 'false');
      if (tag === 'button') {
        if (w.disabled) element.setAttribute('aria-disabled', 'true');
        else element.removeAttribute('aria-disabled');
      }
      element.inert = !!w.inert;
      element.winRect = w.rect;
      var width = parentRect[2] - parentRect[0], height = parentRect[3] - parentRect[1];
      var style = element.style;
      style.left = ((w.rect[0] - parentRect[0]) * 100 / width) + '%';
      style.top = ((w.rect[1] - parentRect[1]) * 100 / height) + '%';
      style.width = ((w.rect[2] - w.rect[0]) * 100 / width) + '%';
      style.height = ((w.rect[3] - w.rect[1]) * 100 / height) + '%';
    },

    // The element of window `w`, made or reused (so that the focus stays on
    // it while its name changes), placed in `parent` over its rectangle.
    place: function(w, parent, parentRect, seen) {
      var tag = (w.role === 'button' || w.role === 'checkbox') ? 'button' : 'div';
      var element = WinPageMirror.elements.get(w.hwnd);
      if (!element || element.tagName.toLowerCase() !== tag) {
        if (element) element.remove();
        element = document.createElement(tag);
        element.className = 'mirrored';
        if (tag === 'button') element.type = 'button';
        WinPageMirror.elements.set(w.hwnd, element);
      }
      seen.add(w.hwnd);
      // What the element shows, written again only when it changed.
      var shown = [w.role, w.name, w.checked, w.disabled, !!w.inert, w.children.length > 0,
                   w.rect.join(), parentRect.join()].join('|');
      if (element.winShown !== shown) {
        element.winShown = shown;
        WinPageMirror.show(element, tag, w, parentRect);
      }
      var before = null;
      w.children.forEach(function(child) {
        var childElement = WinPageMirror.place(child, element, w.rect, seen);
        if (childElement.previousSibling !== before || childElement.parentNode !== element)
          element.insertBefore(childElement, before ? before.nextSibling : element.firstChild);
        before = childElement;
      });
      return element;
    },

    apply: function(tree) {
      if (!WinPageMirror.root) WinPageMirror.start();
      ++WinPageMirror.updates;
      var root = WinPageMirror.root, seen = new Set();
      // Whether the keyboard is on the mirror, asked before anything moves.
      var focused = document.activeElement;
      var hadFocus = !!focused && focused !== document.body && root.contains(focused);
      var screenRect = [0, 0, tree.width, tree.height];
      var before = null;
      tree.windows.forEach(function(w) {
        var element = WinPageMirror.place(w, root, screenRect, seen);
        if (element.previousSibling !== before || element.parentNode !== root)
          root.insertBefore(element, before ? before.nextSibling : root.firstChild);
        before = element;
      });
      WinPageMirror.elements.forEach(function(element, hwnd) {
        if (seen.has(hwnd)) return;
        element.remove();
        WinPageMirror.elements.delete(hwnd);
      });
      var lost = hadFocus && (!root.contains(focused) || !!focused.closest('[inert]'));
      // The keyboard follows the program's focus while it is on the mirror:
      // into a dialog that opens, back to its owner's control when it closes.
      if (tree.focus !== WinPageMirror.focus || lost) {
        WinPageMirror.focus = tree.focus;
        var target = WinPageMirror.elements.get(tree.focus);
        if ((hadFocus || lost) && target && target.tagName === 'BUTTON' && !target.closest('[inert]'))
          target.focus();
      }
    },

    announce: function(text) {
      if (!WinPageMirror.root) WinPageMirror.start();
      var live = WinPageMirror.live, line = document.createElement('p');
      line.textContent = text;
      live.appendChild(line);
      while (live.childNodes.length > 4) live.removeChild(live.firstChild);
    }
  },

  win_page_mirror_update__deps: ['$WinPageMirror'],
  win_page_mirror_update: function(text, length) {
    WinPageMirror.apply(JSON.parse(UTF8ToString(text, length)));
  },

  win_page_mirror_announce__deps: ['$WinPageMirror'],
  win_page_mirror_announce: function(text) {
    WinPageMirror.announce(UTF8ToString(text));
  }
});
