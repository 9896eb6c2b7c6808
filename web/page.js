// The page around the game: a canvas the size of the viewport, the player's data kept in the
// browser's IndexedDB, the game paused while the page is hidden, Back closing the top popup, and
// a button for full screen. Runs before the game's own script.
(function () {
  'use strict';
  var DATA = '/home/web_user/.local/share/tapfall';  // where the game keeps progress, settings, lives
  var CACHE = '/home/web_user/.cache/tapfall';       // the sounds, made on the first visit, read after it
  var statusBox = document.getElementById('status');
  var saving = false, saveAgain = false;

  function say(text) {
    if (!statusBox) return;
    statusBox.textContent = text;
    statusBox.hidden = !text;
  }

  Module['canvas'] = document.getElementById('canvas');
  Module['savesWritten'] = 0;  // copies of the data folder finished into IndexedDB (the page's test reads it)
  Module['setStatus'] = function (text) {
    say(/^Running/.test(text) ? '' : text.replace(/\(\d+\/\d+\)/, '').replace('Downloading data...', 'Loading…'));
  };
  Module['monitorRunDependencies'] = function (left) {
    if (left === 0) say('');
  };
  Module['onAbort'] = function () {
    say('Tapfall stopped. Reload the page to play again.');
  };

  // Copies the data and cache folders into IndexedDB; a copy asked for while one runs follows it.
  function save() {
    if (saving) {
      saveAgain = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.warn('tapfall: could not keep the progress in this browser', err);
      else Module['savesWritten']++;
      if (saveAgain) {
        saveAgain = false;
        save();
      }
    });
  }
  Module['save'] = save;

  Module['preRun'] = (Module['preRun'] || []).concat([function () {
    ENV['TAPFALL_ASSETS'] = '/assets';
    // tapfall.html?timing=1: the game's timing lines in the console (bench/web_startup.mjs reads them).
    if (/[?&]timing=1(&|$)/.test(window.location.search)) ENV['TAPFALL_TIMING'] = '1';
    // The first window fills the viewport; SDL follows its later changes.
    ENV['TAPFALL_WINDOW'] = Math.max(64, window.innerWidth | 0) + 'x' + Math.max(64, window.innerHeight | 0);
    [DATA, CACHE].forEach(function (folder) {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    });
    addRunDependency('tapfall-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('tapfall: could not read the progress kept in this browser', err);
      removeRunDependency('tapfall-data');
    });
  }]);

  var running = false;
  Module['onRuntimeInitialized'] = function () {
    running = true;
  };

  // Hidden: the game pauses and writes its state, then the folder goes to IndexedDB. Shown: it goes on.
  function visibility(hidden) {
    if (!running) return;
    try {
      Module['ccall']('tapfall_page_hidden', null, ['number'], [hidden ? 1 : 0]);
    } catch (e) {
      console.warn('tapfall: pause failed', e);
    }
    // The sound stops with the game and comes back with it.
    var audio = Module['SDL2'] && Module['SDL2'].audioContext;
    if (audio) {
      var change = hidden ? audio.suspend() : audio.resume();
      if (change && change.catch) change.catch(function () {});
    }
    if (hidden) save();
  }
  document.addEventListener('visibilitychange', function () {
    visibility(document.visibilityState === 'hidden');
  });
  window.addEventListener('pagehide', function () {
    visibility(true);
  });

  // Back: one history entry of our own, given back each time, so Back closes popups, not the page.
  if (window.history && history.pushState) {
    history.replaceState({tapfall: 'page'}, '');
    history.pushState({tapfall: 'game'}, '');
    window.addEventListener('popstate', function () {
      if (running) Module['ccall']('tapfall_back', null, [], []);
      history.pushState({tapfall: 'game'}, '');
    });
  }

  // Full screen, where the browser offers it, and only while not already there.
  var button = document.getElementById('fullscreen');
  var root = document.documentElement;
  var request = root.requestFullscreen || root.webkitRequestFullscreen;
  function showButton() {
    if (button) button.hidden = !request || !!(document.fullscreenElement || document.webkitFullscreenElement);
  }
  if (button && request) {
    button.addEventListener('click', function () {
      var p = request.call(root, {navigationUI: 'hide'});
      if (p && p.catch) p.catch(function () {});
    });
    document.addEventListener('fullscreenchange', showButton);
    document.addEventListener('webkitfullscreenchange', showButton);
  }
  showButton();
})();
