// The page's side of the browser backend (browser_game.cpp, browser_sound.cpp): what
// emscripten's HTML5 API does not offer. The page (index.html) may set Module.farmShown,
// Module.farmStopped to hear about the game.
mergeInto(LibraryManager.library, {
  farm_web_coarse_pointer: function () {
    if (typeof matchMedia !== 'function') return 0;
    return matchMedia('(pointer: coarse)').matches ? 1 : 0;
  },

  // The browser's back gesture and button: the page keeps one entry of its own on the history,
  // so that going back stays on the page and reaches the game as its back action.
  farm_web_listen_back: function () {
    if (typeof history === 'undefined' || !history.pushState) return;
    if (!history.state || !history.state.farmGame) history.pushState({ farmGame: true }, '');
    window.addEventListener('popstate', function () {
      history.pushState({ farmGame: true }, '');
      _farm_web_back();
    });
  },

  farm_web_frame_shown: function () {
    if (Module['farmShown']) Module['farmShown']();
  },

  farm_web_stopped: function (message) {
    var text = UTF8ToString(message);
    if (Module['farmStopped']) Module['farmStopped'](text);
  },

  // Web Audio. The context is made at once and resumed by the first gesture, as browsers ask.
  $farmAudio: { context: null, node: null },
  farm_web_audio_open__deps: ['$farmAudio'],
  farm_web_audio_open: function () {
    var Context = typeof AudioContext !== 'undefined' ? AudioContext
      : (typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null);
    if (!Context) return 0;
    try {
      farmAudio.context = new Context({ latencyHint: 'interactive' });
    } catch (e) {
      return 0;
    }
    var resume = function () {
      if (farmAudio.context && farmAudio.context.state === 'suspended') farmAudio.context.resume();
    };
    ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'].forEach(function (type) {
      window.addEventListener(type, resume, { capture: true, passive: true });
    });
    return farmAudio.context.sampleRate | 0;
  },
  farm_web_audio_start__deps: ['$farmAudio'],
  farm_web_audio_start: function (mixer, buffer, frames, channels) {
    var context = farmAudio.context;
    var node = context.createScriptProcessor(frames, 0, channels);
    node.onaudioprocess = function (event) {
      var out = event.outputBuffer;
      var count = out.length;
      _farm_web_audio_mix(mixer, buffer, count);
      // Read the heap after the call: it may have grown and moved.
      var samples = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + count * channels);
      for (var c = 0; c < channels; ++c) {
        var data = out.getChannelData(c);
        for (var i = 0; i < count; ++i) data[i] = samples[i * channels + c];
      }
    };
    node.connect(context.destination);
    farmAudio.node = node;
  },
  farm_web_audio_close__deps: ['$farmAudio'],
  farm_web_audio_close: function () {
    if (farmAudio.node) farmAudio.node.disconnect();
    if (farmAudio.context) farmAudio.context.close();
    farmAudio.node = null;
    farmAudio.context = null;
  },
});
