// Added to the module at its link (emcc --post-js): callMain as the page and Node call it,
// each run from the same state. Emscripten's own callMain puts the argument strings on the
// WebAssembly stack and never takes them off (nor what a run that ends by exit() or a trap
// leaves there), so in one instance the stack would shrink run after run until a run no
// longer fits; here the stack is put back as it was after every run.
Module["callMain"] = (function (callMainOnce) {
  return function (args) {
    var top = stackSave();
    try {
      return callMainOnce(args);
    } finally {
      stackRestore(top);
    }
  };
})(callMain);
