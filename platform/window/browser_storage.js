// The game's files in the browser's persistent storage. /farm is IndexedDB (IDBFS), read
// before the game starts; every file the game puts there (atomically: written aside, then
// renamed over the old one) is written back to IndexedDB, and a save counts as done only
// when that sync has finished: the line "Stored in the browser: PATH" says so. Syncs never
// overlap; a change during one starts another when it ends.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var root = '/farm';
  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);

  var storage = { syncing: false, pending: [], failed: null, done: 0 };
  Module['farmStorage'] = storage;
  function sync() {
    if (storage.syncing) return;
    if (storage.pending.length === 0) return;
    storage.syncing = true;
    var paths = storage.pending;
    storage.pending = [];
    FS.syncfs(false, function (error) {
      storage.syncing = false;
      if (error) {
        storage.failed = String(error);
        console.error('Not stored in the browser (' + storage.failed + '): ' + paths.join(', '));
      } else {
        storage.done += 1;
        paths.forEach(function (path) { console.log('Stored in the browser: ' + path); });
      }
      sync();
    });
  }
  function touched(path) {
    if (typeof path !== 'string' || path.indexOf(root + '/') !== 0) return;
    if (storage.pending.indexOf(path) < 0) storage.pending.push(path);
    // After the current step: a save writes several files in one go.
    setTimeout(sync, 0);
  }
  var rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    rename(oldPath, newPath);
    touched(newPath);
  };
  var unlink = FS.unlink;
  FS.unlink = function (path) {
    unlink(path);
    if (path.split('/').pop().charAt(0) !== '.') touched(path);
  };
  storage.busy = function () { return storage.syncing || storage.pending.length > 0; };

  // A page closed during a sync may lose the last save: say so while one runs.
  window.addEventListener('beforeunload', function (event) {
    if (!storage.busy()) return;
    event.preventDefault();
    event.returnValue = '';
  });

  addRunDependency('farm-storage');
  FS.syncfs(true, function (error) {
    if (error) console.error('The browser\'s storage cannot be read (' + error + '); starting without it');
    removeRunDependency('farm-storage');
  });
});
