// Runs before the game's code on the page (linked with --pre-js).

// The data folder lives in the browser's IndexedDB: loaded into /data before main starts,
// written back after each durable write (Module.lsPersist, called by the game). Syncs never
// overlap: a write during a sync asks for one more when it ends.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('lightstroke-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('[error] lightstroke: the saved data could not be read from the browser: ' + err);
    removeRunDependency('lightstroke-data');
  });
});

Module.lsSyncs = 0;  // finished write-backs (the browser test waits on them)
(function () {
  var busy = false, again = false;
  Module.lsPersist = function () {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('[error] lightstroke: writing the saved data to the browser failed: ' + err);
      Module.lsSyncs++;
      if (again) {
        again = false;
        Module.lsPersist();
      }
    });
  };
})();

// The game's log goes to the console; its error lines as errors.
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) {
  if (text.indexOf('[error]') === 0) console.error(text);
  else if (text.indexOf('[warning]') === 0) console.warn(text);
  else console.log(text);
};
