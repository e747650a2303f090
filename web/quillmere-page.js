// The page around the game: what the browser build needs of the browser. The game's
// code calls QuillmerePage (platform/web/WebPage.cpp); the rest is wiring.
//
// Console lines the tests and the benchmark read, each starting with "page: ":
//   page: storage mounted | page: storage refused: ...   (before the game starts)
//   page: first frame drawn                               (after the first frame)
//   page: storage synced                                  (after each write to IndexedDB)
//   page: left                                            (the game has quit)
'use strict';

(function () {
  const APP_FOLDER = '/quillmere';
  const lineBox = document.getElementById('line');
  const canvas = document.getElementById('canvas');

  // A line at the bottom of the page; later ones are added below earlier ones.
  function showLine(text) {
    lineBox.textContent = lineBox.textContent ? lineBox.textContent + '\n' + text : text;
    lineBox.style.display = 'block';
  }

  // One short line for a value from outside (the page's address).
  function echoed(value) {
    let s = String(value).replace(/[\u0000-\u001f\u007f]/g, c => '\\x' + c.charCodeAt(0).toString(16).padStart(2, '0'));
    return s.length > 60 ? s.slice(0, 57) + '...' : s;
  }

  // --- page parameters: the desktop's options, checked by the game as its command line is
  const PARAMETERS = { lang: '--lang', seed: '--seed', ads: '--ads', 'coupon-endpoint': '--coupon-endpoint' };
  const args = [];
  const problems = [];
  const query = new URLSearchParams(location.search);
  for (const [name, value] of query) {
    if (name in PARAMETERS) {
      args.push(PARAMETERS[name], value);
    } else if (name === 'trace') {
      if (value === '1') args.push('--trace', '-');
      else problems.push('?trace=' + echoed(value) + ' is not 1; the trace stays off');
    } else {
      problems.push('?' + echoed(name) + ' is not a parameter of the game; ignored');
    }
  }
  for (const problem of problems) {
    console.warn('page: ' + problem);
    showLine(problem);
  }

  // --- the canvas: the whole screen in portrait at the device's pixel ratio; in landscape
  // the portrait game centred with bars. SDL reads the CSS size and the ratio.
  function gameArea() {
    const w = window.innerWidth, h = window.innerHeight;
    return w > h ? { w: Math.round(h * 9 / 16), h: h } : { w: w, h: h };
  }
  function layout() {
    const a = gameArea();
    canvas.style.width = a.w + 'px';
    canvas.style.height = a.h + 'px';
  }
  layout();
  window.addEventListener('resize', layout);
  const area = gameArea();
  args.push('--size', area.w + 'x' + area.h);
  // A CSS pixel is the phone's density-independent pixel: 160 per inch at ratio 1.
  args.push('--dpi', String(Math.min(2000, Math.max(1, 160 * (window.devicePixelRatio || 1)))));

  // --- sound: browsers start audio only after a touch; hidden pages go quiet
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  let audioUnlocked = false;
  if (NativeAudioContext) {
    const Tracked = function (...a) {
      const context = new NativeAudioContext(...a);
      audioContexts.push(context);
      if (!audioUnlocked || document.hidden) context.suspend();
      return context;
    };
    Tracked.prototype = NativeAudioContext.prototype;
    window.AudioContext = Tracked;
    window.webkitAudioContext = Tracked;
  }
  function setSound(on) {
    for (const c of audioContexts) (on ? c.resume() : c.suspend()).catch(() => {});
  }
  function unlockAudio() {
    if (audioUnlocked) return;
    audioUnlocked = true;
    if (!document.hidden) setSound(true);
  }
  for (const type of ['touchend', 'mouseup', 'keydown', 'pointerup'])
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });

  // --- storage: the app folder on IndexedDB
  let storageRefused = false, syncing = false, syncAgain = false, mounted = false;
  function refuseStorage(why) {
    if (storageRefused) return;
    storageRefused = true;
    const line = 'page: storage refused: ' + echoed(why) + '; the game plays, but progress is not kept';
    console.log(line);
    showLine('This browser does not keep the game\'s progress here (' + echoed(why) + '); the game plays on.');
  }
  function syncStorage() {
    if (!mounted || storageRefused) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, err => {
      syncing = false;
      if (err) refuseStorage(err.message || err.code || String(err));
      else console.log('page: storage synced');
      if (syncAgain) { syncAgain = false; syncStorage(); }
    });
  }
  function mountStorage() {
    FS.mkdir(APP_FOLDER);
    if (typeof indexedDB === 'undefined' || !indexedDB) { refuseStorage('no IndexedDB'); return; }
    try {
      FS.mount(IDBFS, {}, APP_FOLDER);
    } catch (e) {
      refuseStorage(e.message || String(e));
      return;
    }
    mounted = true;
    Module.addRunDependency('quillmere-storage');
    FS.syncfs(true, err => {
      if (err) {
        refuseStorage(err.message || err.code || String(err));
        // The folder stays in memory for this visit.
      } else {
        console.log('page: storage mounted');
      }
      Module.removeRunDependency('quillmere-storage');
    });
  }
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) { setSound(false); syncStorage(); }
    else if (audioUnlocked) setSound(true);
  });
  window.addEventListener('pagehide', syncStorage);

  // --- the back button is the back key: one history entry of our own stays on top
  let left = false;
  history.pushState({ quillmere: true }, '');
  window.addEventListener('popstate', () => {
    if (left) return;
    history.pushState({ quillmere: true }, '');
    pressBack();
  });
  function keyEvent(type) {
    const e = new KeyboardEvent(type, { key: 'Escape', code: 'Escape', bubbles: true, cancelable: true });
    // keyCode cannot be given to the constructor; SDL reads it.
    Object.defineProperty(e, 'keyCode', { get: () => 27 });
    Object.defineProperty(e, 'which', { get: () => 27 });
    return e;
  }
  function pressBack() {
    window.dispatchEvent(keyEvent('keydown'));
    setTimeout(() => window.dispatchEvent(keyEvent('keyup')), 100);
  }

  // --- what the game asks of the page
  window.QuillmerePage = {
    syncStorage: syncStorage,
    showLine: showLine,
    firstFrameDrawn() { console.log('page: first frame drawn ' + Math.round(performance.now()) + ' ms'); },
    openInNewTab(url) {
      const opened = window.open(url, '_blank', 'noopener,noreferrer');
      if (!opened) console.log('page: the browser kept the link from opening: ' + echoed(url));
    },
    sharePicture(png, title, text) {
      const files = png.length ? [new File([png], 'quillmere.png', { type: 'image/png' })] : [];
      const data = { title: title, text: text };
      if (files.length) data.files = files;
      if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
        navigator.share(data).catch(e => console.log('page: share not sent: ' + echoed(e.message || e)));
        return true;
      }
      if (!files.length) return false;
      // No share sheet: the picture is downloaded.
      const link = document.createElement('a');
      link.href = URL.createObjectURL(files[0]);
      link.download = 'quillmere.png';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
      return true;
    },
    leave() {
      left = true;
      syncStorage();
      console.log('page: left');
      showLine('The game has ended. Reload the page to play again.');
      if (history.length > 2) history.go(-2);
    },
  };

  // --- the game's module
  window.Module = {
    canvas: canvas,
    arguments: args,
    print: line => console.log(line),
    printErr: line => console.error(line),
    preRun: [() => {
      ENV.SDL_VIDEODRIVER = 'emscripten';
      ENV.QUILLMERE_CONTENT_DIR = '/content';
      mountStorage();
    }],
    onAbort: what => showLine('The game stopped: ' + echoed(what)),
  };
})();
