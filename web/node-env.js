// The simulator under node: the same environment (TAPFALL_*, HOME) as the native one, and its
// .wasm read from beside it (this emcc would fetch() it, which node cannot do with a path).
Module['wasmBinary'] = require('fs').readFileSync(require('path').join(__dirname, 'tapfall-sim.wasm'));
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  Object.assign(ENV, process.env);
}]);
