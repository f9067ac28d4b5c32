"use strict";
// The player page: runs the SWF emulator on the movie the program serves and
// reports through the page title, which the program watches:
// "state:<movie>:<ready state>" and "error:<movie>:<text>".
(function () {
  let player = null;
  let current = 0;

  function report(kind, movie, value) {
    document.title = kind + ":" + movie + ":" + value;
  }

  // The emulator fetches its WebAssembly with fetch(), which this engine does
  // not serve for the program's own scheme; XMLHttpRequest it does.
  const nativeFetch = window.fetch.bind(window);
  window.fetch = function (input, init) {
    const href = typeof input === "string" ? input : (input && input.url) || String(input);
    const url = new URL(href, document.baseURI);
    if (url.protocol !== location.protocol) {
      return nativeFetch(input, init);
    }
    return new Promise(function (resolve, reject) {
      const xhr = new XMLHttpRequest();
      xhr.open("GET", url.href);
      xhr.responseType = "arraybuffer";
      xhr.onload = function () {
        if (xhr.status !== 0 && xhr.status !== 200) {
          reject(new TypeError("Failed to fetch " + url.href));
          return;
        }
        const type = url.pathname.endsWith(".wasm")
          ? "application/wasm"
          : xhr.getResponseHeader("Content-Type") || "application/octet-stream";
        resolve(new Response(xhr.response, {
          status: 200,
          headers: { "Content-Type": type, "Content-Length": String(xhr.response.byteLength) },
        }));
      };
      xhr.onerror = function () { reject(new TypeError("Failed to fetch " + url.href)); };
      xhr.send();
    });
  };

  window.RufflePlayer = window.RufflePlayer || {};
  window.RufflePlayer.config = {
    publicPath: "ruffle/",
    polyfills: false,
    autoplay: "on",
    unmuteOverlay: "hidden",
    splashScreen: false,
    contextMenu: "off",
    showSwfDownload: false,
    warnOnUnsupportedContent: false,
    letterbox: "on",
    allowScriptAccess: false,
    allowFullscreen: false,
    allowNetworking: "none",
    openUrlMode: "deny",
    upgradeToHttps: false,
    logLevel: "error",
  };

  function fetchMovie(movie) {
    return new Promise(function (resolve, reject) {
      const xhr = new XMLHttpRequest();
      xhr.open("GET", "movie/" + movie + ".swf");
      xhr.responseType = "arraybuffer";
      xhr.onload = function () { resolve(xhr.response); };
      xhr.onerror = function () { reject(new Error("Movie not available")); };
      xhr.send();
    });
  }

  window.tuneloomLoad = function (movie, options) {
    current = movie;
    document.body.style.background = options.background;
    const stage = document.getElementById("stage");
    if (player) {
      player.remove();
      player = null;
    }
    try {
      player = window.RufflePlayer.newest().createPlayer();
    } catch (e) {
      report("error", movie, "Flash emulator not available");
      return;
    }
    player.tabIndex = 0;
    stage.appendChild(player);
    player.addEventListener("loadedmetadata", function () {
      if (current === movie) report("state", movie, 3);
    });
    player.addEventListener("loadeddata", function () {
      if (current !== movie) return;
      // Keys go to the game without a click first. Not from inside the
      // emulator's own event: it is busy and would miss the focus.
      setTimeout(function () { if (current === movie) player.focus(); }, 0);
      report("state", movie, 4);
    });
    fetchMovie(movie).then(function (data) {
      if (current !== movie) return;
      const api = player.ruffle();
      const load = api.load ? api.load.bind(api) : player.load.bind(player);
      return load({
        data: data,
        backgroundColor: options.background,
        scale: options.scale,
      });
    }).catch(function (e) {
      if (current === movie) report("error", movie, (e && e.message) || "Movie could not be played");
    });
  };

  window.tuneloomPlay = function (playing) {
    if (!player) return;
    try {
      if (playing) player.ruffle().resume(); else player.ruffle().suspend();
    } catch (e) {
      // An older emulator: fall back to its element methods.
      if (playing) player.play(); else player.pause();
    }
  };
})();
