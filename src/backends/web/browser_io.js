// The browser side of the web backend, run before the program starts: the canvas and its
// whole-number scale, the queue of key and pointer events the program takes when it waits,
// the wait itself and the present. The program reaches it through Module.zandrelIo.
Module['zandrelIo'] = (function () {
  const kWidth = 640;
  const kHeight = 480;
  const kKey = 1, kMove = 2, kButtons = 3;

  const queue = [];
  let wake = null;
  let canvas = null;
  let context = null;
  let buttons = 0;
  let last = { x: 0, y: 0 };
  // What the page and its tests read of the run; the page's storage adds folderLoaded.
  const status = { presents: 0, waitingForInput: false, firstFrameMs: null, inputWaits: 0, scale: 1,
                   textEntry: false };

  function push(event) {
    queue.push(event);
    if (wake) {
      const resume = wake;
      wake = null;
      resume();
    }
  }

  // The picture's size in device pixels for a room of `room` device pixels: whole steps of
  // 640x480 when the room takes the picture at least twice or a single step fills most of
  // it; otherwise the largest half step that fits (each screen pixel then one or two
  // device pixels wide, in a fixed pattern), down to a quarter on the smallest screens.
  function scaleFor(room) {
    const fits = Math.min(room.width / kWidth, room.height / kHeight);
    const whole = Math.floor(fits);
    if (whole >= 2 || (whole === 1 && fits < 1.25)) {
      return whole;
    }
    const step = fits >= 1 ? 0.5 : 0.25;
    return Math.max(0.25, Math.floor(fits / step) * step);
  }

  // The picture centred in its stage (the canvas's parent, which the page sizes) and as
  // large as fits, placed on whole device pixels so that it stays sharp. Runs again on every
  // resize of the stage, which browser zoom and a change of display scaling cause too.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const stage = canvas.parentElement.getBoundingClientRect();
    const room = { width: Math.floor(stage.width * ratio), height: Math.floor(stage.height * ratio) };
    const scale = scaleFor(room);
    const width = Math.round(kWidth * scale);
    const height = Math.round(kHeight * scale);
    // The stage's own offset on the device grid, so that the picture's edge lands on it.
    const left = Math.round(stage.left * ratio);
    const top = Math.round(stage.top * ratio);
    canvas.style.width = (width / ratio) + 'px';
    canvas.style.height = (height / ratio) + 'px';
    canvas.style.left = ((left + Math.floor((room.width - width) / 2)) / ratio - stage.left) + 'px';
    canvas.style.top = ((top + Math.max(0, Math.floor((room.height - height) / 2))) / ratio - stage.top) + 'px';
    status.scale = scale;
  }

  // Page pixels over the canvas to the 640x480 screen, clamped to it.
  function toScreen(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * kWidth / box.width);
    const y = Math.floor((event.clientY - box.top) * kHeight / box.height);
    return { x: Math.min(Math.max(x, 0), kWidth - 1), y: Math.min(Math.max(y, 0), kHeight - 1) };
  }

  // The driver's mask: bit 0 left, bit 1 right, bit 2 middle, which is the browser's own.
  function pointer(event) {
    const point = toScreen(event);
    last = point;
    const mask = event.buttons & 7;
    if (mask !== buttons) {
      buttons = mask;
      push([kButtons, point.x, point.y, mask]);
    } else {
      push([kMove, point.x, point.y, 0]);
    }
  }

  // A release the canvas never hears (focus gone to another window) leaves no button held.
  function releaseAll() {
    if (buttons !== 0) {
      buttons = 0;
      push([kButtons, last.x, last.y, 0]);
    }
  }

  // Keys the program or the page uses are kept from the browser: typed characters (Space
  // would scroll), Enter, Backspace, Tab, Escape and Ctrl+letter where the browser lets a
  // page have them. The program has no use for Tab but in an entry window, which ignores
  // it: elsewhere Tab and Shift+Tab are the browser's, and take the keys to the page.
  function keyDown(event) {
    if (event.key === 'Tab' && !status.textEntry) {
      return;
    }
    if (event.key === 'Enter' && event.altKey) {
      event.preventDefault();
      if (!event.repeat) {
        toggleFullScreen();
      }
      return;
    }
    const named = ['Enter', 'Backspace', 'Tab', 'Escape'].includes(event.key);
    const ctrlLetter = event.ctrlKey && !event.altKey && /^Key[A-Z]$/.test(event.code);
    if (named || ctrlLetter || (event.key.length === 1 && !event.ctrlKey && !event.metaKey)) {
      event.preventDefault();
    }
    push([kKey, event.ctrlKey ? 1 : 0, event.altKey ? 1 : 0, 0, event.key, event.code]);
  }

  // The stage goes full screen rather than the canvas, so the picture keeps its sharp scale
  // and its place under the pointer. In full screen a browser with the keyboard lock gives
  // the page the Ctrl keys it otherwise keeps (Ctrl+N, Ctrl+T, Ctrl+W).
  function toggleFullScreen() {
    const stage = canvas.parentElement;
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().then(() => navigator.keyboard && navigator.keyboard.lock(),
                                     () => {});
    }
  }

  function attach(element) {
    canvas = element;
    canvas.width = kWidth;
    canvas.height = kHeight;
    context = canvas.getContext('2d', { alpha: false });
    canvas.addEventListener('keydown', keyDown);
    canvas.addEventListener('pointermove', pointer);
    canvas.addEventListener('pointerdown', (event) => {
      canvas.focus();
      canvas.setPointerCapture(event.pointerId);
      event.preventDefault();
      pointer(event);
    });
    canvas.addEventListener('pointerup', pointer);
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    canvas.addEventListener('blur', releaseAll);
    window.addEventListener('blur', releaseAll);
    window.addEventListener('resize', fit);
    // The stage changes size without the window too: a note or a scroll bar of the page
    // coming or going.
    if (window.ResizeObserver) {
      new ResizeObserver(fit).observe(canvas.parentElement);
    }
    document.addEventListener('fullscreenchange', fit);
    fit();
    canvas.focus();
  }

  return {
    status: status,
    attach: attach,
    fit: fit,
    toggleFullScreen: toggleFullScreen,
    pending: () => queue.length,
    // The program says, as it waits, whether an entry window reads typed text; the page
    // hears each change through Module.onTextEntry.
    textEntry: (open) => {
      if (open !== status.textEntry) {
        status.textEntry = open;
        if (Module['onTextEntry']) {
          Module['onTextEntry'](open);
        }
      }
    },
    take: () => queue.shift(),
    // Resolves at the next event or after `timeoutMs` (never, when it is negative).
    wait: (timeoutMs) => new Promise((resolve) => {
      if (queue.length > 0) {
        resolve();
        return;
      }
      let timer = null;
      status.waitingForInput = timeoutMs < 0;
      if (status.waitingForInput) {
        ++status.inputWaits;
      }
      wake = () => {
        if (timer !== null) {
          clearTimeout(timer);
        }
        status.waitingForInput = false;
        resolve();
      };
      if (timeoutMs >= 0) {
        timer = setTimeout(() => {
          wake = null;
          resolve();
        }, timeoutMs);
      }
    }),
    // Shows 640x480 RGBA pixels from the program's memory.
    present: (address) => {
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, address, kWidth * kHeight * 4);
      context.putImageData(new ImageData(pixels, kWidth, kHeight), 0, 0);
      ++status.presents;
      if (status.firstFrameMs === null) {
        status.firstFrameMs = performance.now();
      }
    },
  };
})();

// The page hears when the run ends, whichever way it ends: main returning, exit() or
// _exit(). Each time the program first suspends, main returns to the browser and the
// run-time calls the quit handler too; that is no end, and the program is still suspended.
Module['quit'] = (status, toThrow) => {
  if (!Asyncify.currData && Module['onProgramEnd']) {
    Module['onProgramEnd'](status);
  }
  throw toThrow;
};
