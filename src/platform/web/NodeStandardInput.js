// qb-replay.js under node reads its script from standard input as the native driver does:
// node's raw file system describes a descriptor by its path, which standard input has none
// of, so its description is asked of the descriptor itself.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  const pathStat = FS.stat;
  FS.stat = function(path, dontFollow) {
    if (path === '') return require('fs').fstatSync(0);
    return pathStat(path, dontFollow);
  };
});
