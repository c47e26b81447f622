// The recording checker, in a worker of its own so that the page plays on meanwhile: the page's
// module checks a recording (a Blob) as pirunamo-sim --check does, reading it in slices as it goes,
// in the memory of its longest line. It says how far it has read now and then, and at the end the
// one-line message the recording cannot be played with ('' when it can), or why it could not be read
// or checked; the page ends the worker to cancel.
'use strict';
importScripts('pirunamo.js');

onmessage = ({data: {wasm, blob}}) => {
  const compiled = wasm ? Promise.resolve(wasm) : WebAssembly.compileStreaming(fetch('pirunamo.wasm'));
  createPirunamo({
    instantiateWasm: (imports, receive) => {
      compiled.then((c) => WebAssembly.instantiate(c, imports).then((i) => receive(i, c)))
          .catch((e) => postMessage({failed: `pirunamo.wasm: ${e}`}));
      return {};
    },
  }).then((M) => {
    const reader = new FileReaderSync();
    let at = 0, told = 0, unreadable = '';
    M.pageRead = (to, most) => {
      let part;
      try {
        part = new Uint8Array(reader.readAsArrayBuffer(blob.slice(at, at + most)));
      } catch (e) {
        unreadable = e.message || e.name;
        return -1;
      }
      M.HEAPU8.set(part, to);
      at += part.length;
      if (performance.now() - told > 100) {
        told = performance.now();
        postMessage({read: at});
      }
      return part.length;
    };
    const line = M.UTF8ToString(M._page_check_read());
    postMessage(unreadable ? {unreadable} : {line});
  }, (e) => postMessage({failed: `pirunamo.js: ${e}`}));
};
