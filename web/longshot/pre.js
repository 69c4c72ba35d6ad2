// Runs inside the module before main (--pre-js, after web/persist.js): waits for what the page
// prepares (page.js: the lock on the profile, the fetched script, the settings), then hands it to
// the program: the script as a file (WebOptions::kFetchedScript) and the settings as environment
// variables. If the page cannot prepare the run, main never runs and the page says why.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  addRunDependency('longshot-page');
  Module.pageReady.then(function (prepared) {
    if (prepared.script !== undefined) {
      FS.mkdirTree('/run');
      FS.writeFile('/run/script.txt', prepared.script);
    }
    Object.keys(prepared.environment).forEach(function (name) {
      ENV[name] = prepared.environment[name];
    });
    removeRunDependency('longshot-page');
  }, function () {});
});
