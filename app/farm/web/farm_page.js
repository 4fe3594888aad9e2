// The page around the game: checks for WebGL 2, downloads the module and its data with a
// loading bar, starts the game, keeps the files for offline play (sw.js), and asks for the
// whole screen in landscape on a phone's first touch.
(function () {
  'use strict';
  var cover = document.getElementById('cover');
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');

  function say(text) {
    status.textContent = text;
  }
  function stop(text) {
    cover.classList.remove('gone');
    document.getElementById('bar').style.display = 'none';
    say(text);
  }

  // Asked of the game's own canvas with the attributes the game asks for
  // (platform/window/browser_game.cpp): the context made here is the one the game takes, as a
  // second context costs as much again to make (a good part of a second on a slow phone).
  function hasWebGL2() {
    try {
      return !!(window.WebGL2RenderingContext && canvas.getContext('webgl2', {
        alpha: false, depth: false, stencil: false, antialias: false, premultipliedAlpha: false,
        failIfMajorPerformanceCaveat: false,
      }));
    } catch (e) {
      return false;
    }
  }
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('No offline play: the service worker did not register (' + error + ')');
    });
  }

  // A phone's first touch asks for the whole screen and landscape, where the browser allows
  // both; a refusal changes nothing.
  function wholeScreen() {
    window.removeEventListener('touchend', wholeScreen, true);
    var root = document.documentElement;
    var ask = root.requestFullscreen || root.webkitRequestFullscreen;
    var lock = function () {
      if (screen.orientation && screen.orientation.lock)
        screen.orientation.lock('landscape').catch(function () {});
    };
    if (!ask || document.fullscreenElement) {
      lock();
      return;
    }
    try {
      var asked = ask.call(root, { navigationUI: 'hide' });
      if (asked && asked.then) asked.then(lock, function () {});
      else lock();
    } catch (e) {
      lock();
    }
  }
  if (window.matchMedia && matchMedia('(pointer: coarse)').matches)
    window.addEventListener('touchend', wholeScreen, true);

  // The module and its data, fetched with their progress on the bar; the sizes come from the
  // build's list (the bytes counted are the unpacked ones).
  function download(name, progress) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var parts = [];
      var received = 0;
      function pump() {
        return reader.read().then(function (chunk) {
          if (chunk.done) {
            var whole = new Uint8Array(received);
            var at = 0;
            parts.forEach(function (part) { whole.set(part, at); at += part.length; });
            return whole.buffer;
          }
          parts.push(chunk.value);
          received += chunk.value.length;
          progress(received);
          return pump();
        });
      }
      return pump();
    });
  }

  var started = performance.now();
  var total = 0;
  var got = { 'farm.wasm': 0, 'farm.data': 0 };
  function show() {
    if (total <= 0) return;
    var part = Math.min(1, (got['farm.wasm'] + got['farm.data']) / total);
    fill.style.width = (100 * part).toFixed(1) + '%';
    say('Loading… ' + Math.round(100 * part) + '%');
  }
  function counted(name) {
    return function (bytes) {
      got[name] = bytes;
      show();
    };
  }
  // The list and both files at once: they come while the page checks for WebGL 2.
  var listed = fetch('files.json', { cache: 'no-cache' }).then(function (response) {
    if (!response.ok) throw new Error('files.json: ' + response.status);
    return response.json();
  }).then(function (list) {
    total = list.files['farm.wasm'] + list.files['farm.data'];
    show();
  });
  var downloads = Promise.all([download('farm.wasm', counted('farm.wasm')),
    download('farm.data', counted('farm.data')), listed]);

  // While the files come: making the context holds the page a while on a slow phone.
  if (!hasWebGL2()) {
    downloads.catch(function () {});
    stop('This game needs WebGL 2, which this browser does not offer. ' +
      'Try a newer browser, or turn on its hardware acceleration.');
    console.error('No WebGL 2: the game does not start');
    return;
  }

  downloads.then(function (files) {
    say('Starting…');
    console.log('Page: module and data downloaded in ' + Math.round(performance.now() - started) + ' ms');
    window.Module = {
      canvas: canvas,
      wasmBinary: files[0],
      getPreloadedPackage: function () { return files[1]; },
      farmShown: function () {
        cover.classList.add('gone');
      },
      farmStopped: function (text) {
        stop(text);
      },
      onAbort: function (what) {
        stop('The game stopped on an error: ' + what);
      },
    };
    var script = document.createElement('script');
    script.src = 'farm.js';
    script.onerror = function () { stop('Cannot load the game\'s code. Check the connection and reload.'); };
    document.body.appendChild(script);
  }).catch(function (error) {
    console.error('The game cannot load: ' + error);
    stop('Cannot load the game (' + error.message + '). Check the connection and reload.');
  });
})();
