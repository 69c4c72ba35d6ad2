// Keeps a folder of the program's files in the browser's persistent storage (IndexedDB, through
// emscripten's IDBFS). Linked with --pre-js: before main runs, /persist is mounted and filled
// from the stored copy; Module.persistFiles() writes the folder back. Writes never overlap: one
// asked for while another is running follows it, so the last state always reaches the store.
// Outcomes go to the console as "persist: loaded", "persist: saved" or "persist: FAILED ...".
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var mount = '/persist';
  var writing = false;
  var pending = false;

  // IDBFS lists the folder's files first and reads them only once the stored list has come
  // back from IndexedDB; a file the program removed meanwhile (SQLite's write-ahead log when the
  // profile closes, a file replaced by a rename) failed the whole write with "FS error". Here the
  // stored list is read first, and the folder is listed and read in the same turn, which the
  // program cannot come between.
  IDBFS.syncfs = function (mountPoint, populate, callback) {
    IDBFS.getRemoteSet(mountPoint, function (error, remote) {
      if (error) return callback(error);
      IDBFS.getLocalSet(mountPoint, function (error, local) {
        if (error) return callback(error);
        IDBFS.reconcile(populate ? remote : local, populate ? local : remote, callback);
      });
    });
  };

  function write() {
    writing = true;
    pending = false;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.error('persist: FAILED cannot save ' + mount + ': ' + error);
      else console.log('persist: saved');
      if (pending) write();
    });
  }

  Module.persistFiles = function () {
    if (writing) pending = true;
    else write();
  };

  FS.mkdir(mount);
  FS.mount(IDBFS, {}, mount);
  addRunDependency('persist-load');
  FS.syncfs(true, function (error) {
    if (error) console.error('persist: FAILED cannot load ' + mount + ': ' + error);
    else console.log('persist: loaded');
    removeRunDependency('persist-load');
  });
});
