// The game's page: loads the module (longshot.js, longshot.wasm) and its data (longshot.data.js,
// longshot.data) with a loading bar, prepares the run (the lock on the profile, the automation
// script of ?script=URL), wakes the sound on the first tap, and shows what went wrong if the game
// cannot run. The page's address takes the game's parameters (apps/longshot/WebOptions.h):
//   ?script=URL        run an automation script from this page's own site
//   &events=console    write the run's events to the console, one JSON object a line
//   &seed=N &quality=worst|low|medium|high &clock=UNIX_SECONDS &host=web|none
(function () {
  'use strict';

  // The module's and the data's sizes, written in by the build (cmake/web/PageSizes.cmake): the
  // loading bar counts bytes as they arrive, whatever the server's compression.
  var WASM_BYTES = Number('@LONGSHOT_WASM_BYTES@') || 0;
  var DATA_BYTES = Number('@LONGSHOT_DATA_BYTES@') || 0;
  // The drawable's pixels a CSS pixel: the device's, but at most this many, and no more in all
  // than a 1080 x 1920 screen has. At three device pixels a point a phone would draw 3.5 million
  // pixels a frame for an interface laid out in 480 x 800.
  var MAX_PIXEL_RATIO = 2;
  var MAX_DRAWABLE_PIXELS = 1080 * 1920;

  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var status = loading.querySelector('.status');
  var notice = document.getElementById('notice');
  var params = new URLSearchParams(location.search);
  var scripted = params.has('script');

  function showNotice(text, isError) {
    loading.hidden = true;
    notice.querySelector('.text').textContent = text;
    notice.classList.toggle('error', !!isError);
    notice.hidden = false;
  }

  function fail(text) {
    console.error('longshot: ' + text);
    showNotice(text, true);
  }

  // --- Loading --------------------------------------------------------------------------------
  var received = { wasm: 0, data: 0 };
  function progress() {
    var total = WASM_BYTES + DATA_BYTES;
    var done = Math.min(received.wasm, WASM_BYTES) + Math.min(received.data, DATA_BYTES);
    var share = total > 0 ? done / total : 0;
    fill.style.width = (100 * share).toFixed(1) + '%';
    status.textContent = share < 1 ? 'Loading ' + Math.floor(100 * share) + '%' : 'Starting…';
  }

  // Counts the module's bytes on their way to the compiler, which compiles while they arrive.
  function countedWasm(response) {
    var reader = response.body.getReader();
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (chunk) {
          if (chunk.done) {
            controller.close();
            return;
          }
          received.wasm += chunk.value.byteLength;
          progress();
          controller.enqueue(chunk.value);
        });
      },
    });
    return new Response(stream, { headers: { 'Content-Type': 'application/wasm' } });
  }

  // --- Preparing the run ----------------------------------------------------------------------
  // One copy of the game a browser profile: two tabs would each write their own copy of the
  // profile to IndexedDB, and the last one would wipe out the other's progress.
  function holdProfile() {
    if (!navigator.locks) return Promise.resolve();
    return new Promise(function (resolve, reject) {
      navigator.locks.request('longshot-profile', { ifAvailable: true }, function (lock) {
        if (!lock) {
          reject(new Error('Longshot is already open in another tab. Play on there, or close it and reload this page.'));
          return undefined;
        }
        resolve();
        return new Promise(function () {});  // held as long as the page is open
      });
    });
  }

  // The automation script: only from this page's own site, so a link cannot make the game play
  // someone else's script on a player's profile.
  function fetchScript() {
    if (!scripted) return Promise.resolve(undefined);
    var given = params.get('script');
    var address;
    try {
      address = new URL(given, location.href);
    } catch (error) {
      return Promise.reject(new Error('script=' + given + ' is not an address'));
    }
    if (address.origin !== location.origin)
      return Promise.reject(new Error('script=' + given + ': a script must come from this page\'s own site (' +
                                      location.origin + ')'));
    return fetch(address, { cache: 'no-store' }).then(function (response) {
      if (!response.ok) throw new Error('cannot load the script ' + given + ': HTTP ' + response.status);
      return response.text();
    });
  }

  // Settings the game reads from its environment, as on the desktop: the rating page's address.
  function environment() {
    var settings = {};
    var rate = document.querySelector('meta[name="longshot-rate-url"]');
    if (rate && rate.content) settings.LONGSHOT_RATE_URL = rate.content;
    return settings;
  }

  var pageReady = Promise.all([holdProfile(), fetchScript()]).then(function (results) {
    return { script: results[1], environment: environment() };
  });
  pageReady.catch(function (error) {
    fail(error.message);
  });

  // --- The module -----------------------------------------------------------------------------
  var args = [];
  params.forEach(function (value, name) {
    args.push(name + '=' + value);
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    pageReady: pageReady,
    pixelRatio: function (device) {
      var box = canvas.getBoundingClientRect();
      var area = Math.max(1, box.width * box.height);
      return Math.min(device, MAX_PIXEL_RATIO, Math.sqrt(MAX_DRAWABLE_PIXELS / area));
    },
    print: function (text) {
      console.log(text);
    },
    // The log's warnings and errors ("[warning] ...", "[error] ...") and the runtime's own notes.
    printErr: function (text) {
      if (/^\[(error|critical)\]/.test(text)) console.error(text);
      else console.warn(text);
    },
    setStatus: function (text) {
      // The data file's loader: "Downloading data... (LOADED/TOTAL)".
      var counts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (counts) {
        received.data = DATA_BYTES * (Number(counts[1]) / Math.max(1, Number(counts[2])));
        progress();
      }
    },
    instantiateWasm: function (imports, receive) {
      fetch('longshot.wasm', { credentials: 'same-origin' })
        .then(function (response) {
          if (!response.ok) throw new Error('cannot load longshot.wasm: HTTP ' + response.status);
          return WebAssembly.instantiateStreaming(countedWasm(response), imports);
        })
        .then(function (result) {
          receive(result.instance, result.module);
        })
        .catch(function (error) {
          fail(error.message);
        });
      return {};
    },
    onAbort: function (what) {
      fail('The game stopped: ' + what);
    },
    // Called by the game (engine/platform/Browser.h).
    longshot: {
      firstFrame: function () {
        loading.classList.add('done');
        setTimeout(function () {
          loading.hidden = true;
        }, 400);
      },
      ended: function (code, problem) {
        if (code !== 0) fail(problem || 'The game stopped (exit code ' + code + ').');
        else if (!scripted) showNotice('Longshot has stopped. Reload the page to play again.', false);
      },
      failed: function (code, message) {
        fail(message);
      },
    },
  };

  // --- Sound ----------------------------------------------------------------------------------
  // Browsers start sound only from a tap, a click or a key. SDL waits for "touchstart", which does
  // not count as one: the sound is woken on the events that do, every time it sleeps.
  function wakeSound() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  ['pointerup', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, wakeSound, { capture: true, passive: true });
  });

  // --- The rest of the page -------------------------------------------------------------------
  // The profile is written to IndexedDB after every change; the page going away writes it once more.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module.persistFiles) Module.persistFiles();
  });
  // No pinch, no double-tap zoom, no long-press menu over the game.
  document.addEventListener('gesturestart', function (event) {
    event.preventDefault();
  });
  canvas.addEventListener('contextmenu', function (event) {
    event.preventDefault();
  });

  progress();
  ['longshot.data.js', 'longshot.js'].forEach(function (file) {
    var script = document.createElement('script');
    script.src = file;
    script.async = false;  // in this order: the data's loader first
    script.onerror = function () {
      fail('cannot load ' + file);
    };
    document.body.appendChild(script);
  });
})();
