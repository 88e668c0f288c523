// The page around the program: its start (and what to do when it cannot start), the file
// controls and the catalogues they replaced, the guard of unsaved changes when the page is
// closed or hidden, the notes on focus, keys and storage, and the end of a run with the
// offer to start again. It loads zandrel.js itself, once the Module set up here is ready.
'use strict';

// The words of the address the program takes as options; any other word (a shared link's
// ?utm_source=…, ?fbclid=…) is no business of the program's.
const kProgramOptions = ['notitle', 'nojoke', 'debug'];
// Noted while the program starts, under a name of this start's own, and forgotten once it
// waits for input or the page is left: a start that killed the page (a catalogue too large
// for its memory) leaves its note, and the next visit asks before it starts again. Younger
// ones are other tabs starting now.
const kStartGivenUpMs = 30000;
const startKey = Date.now() + '-' + Math.random().toString(36).slice(2);

const page = {
  started: false,
  ended: false,
  failed: false,
  // Set when the page itself reloads after the user agreed, so it asks nothing more.
  leaving: false,
  message: (text) => { document.getElementById('message').textContent = text; },
};

const screenCanvas = document.getElementById('screen');

function running() {
  return page.started && !page.ended && !page.failed && Boolean(window.Module && Module.zandrelIo);
}

function hasUnsavedChanges() {
  return running() && typeof Module._zandrel_has_unsaved_changes === 'function' &&
         Module._zandrel_has_unsaved_changes() !== 0;
}

function reloadPage() {
  page.leaving = true;
  window.location.reload();
}

function download(bytes, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

async function downloadDataFile() {
  try {
    const kept = await folderStorage.catalogue();
    if (kept === null) {
      page.message('No catalogue is kept in this browser yet.');
      return;
    }
    download(kept, 'program.dat');
  } catch (error) {
    page.message('The catalogue could not be read from the browser: ' + error);
  }
}

// The chosen file becomes the catalogue after a check, the kept one joins the replaced
// catalogues, and the program starts again on it. A file picked with its handle (`picked`)
// stays the one saves go back to.
async function openDataFile(file, picked = null) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  const problems = folderStorage.checkCatalogue(bytes);
  const question = problems.length > 0
    ? '"' + file.name + '" does not look like a Zandrel data file.\n\n' + problems.join('\n') +
      '\n\nOpen it anyway? Zandrel starts again on it; the catalogue kept now stays among ' +
      'the replaced catalogues, from where it can be put back.'
    : 'Replace the catalogue kept in this browser with "' + file.name + '"? Zandrel starts ' +
      'again on it; changes not saved with Quit are lost. The catalogue kept now stays ' +
      'among the replaced catalogues.';
  const inPlace = picked ? '\n\nEach save goes back to "' + file.name + '" on disk.' : '';
  if (!window.confirm(question + inPlace)) {
    return;
  }
  try {
    await folderStorage.replaceCatalogue(bytes, 'replaced by ' + file.name.replace(/[/\\]/g, '_'));
    await (picked ? diskFile.keep(picked) : forgetDiskFile());
  } catch (error) {
    page.message('The file could not be kept: ' + error);
    return;
  }
  reloadPage();
}

async function showReplaced() {
  let entries;
  try {
    entries = await folderStorage.replaced();
  } catch (error) {
    return;
  }
  const list = document.getElementById('replaced-list');
  list.replaceChildren();
  for (const entry of entries.reverse()) {
    const item = document.createElement('li');
    const records = Math.floor(entry.size / folderStorage.recordSize);
    item.append(entry.why + ', ' + entry.when.toLocaleString() + ' (' + records + (records === 1 ? ' record) ' : ' records) '));
    const putBack = document.createElement('button');
    putBack.type = 'button';
    putBack.textContent = 'Put back';
    putBack.addEventListener('click', async () => {
      if (!window.confirm('Put back the catalogue kept ' + entry.when.toLocaleString() +
                          '? Zandrel starts ' +
                          'again on it; the catalogue kept now joins the replaced ones.')) {
        return;
      }
      try {
        await folderStorage.putBack(entry.key);
        await forgetDiskFile();
      } catch (error) {
        page.message('The catalogue could not be put back: ' + error);
        return;
      }
      reloadPage();
    });
    const save = document.createElement('button');
    save.type = 'button';
    save.textContent = 'Download';
    save.addEventListener('click', async () => {
      const bytes = await folderStorage.replacedBytes(entry.key);
      if (bytes) {
        download(bytes, 'program.dat');
      }
    });
    // Each button says which catalogue it acts on, for a screen reader that reads it alone.
    const which = ' the catalogue ' + entry.why + ', ' + entry.when.toLocaleString();
    putBack.setAttribute('aria-label', 'Put back' + which);
    save.setAttribute('aria-label', 'Download' + which);
    item.append(putBack, ' ', save);
    list.append(item);
  }
  document.getElementById('replaced').hidden = entries.length === 0;
}

function showEnd(status) {
  if (page.ended || page.failed) {
    return;
  }
  folderStorage.forgetStart(startKey);
  // A run that ended before it ever waited for input could not start.
  const waited = Module.zandrelIo && Module.zandrelIo.status.inputWaits > 0;
  if (status !== 0 && !waited) {
    showFailure('Zandrel could not start (status ' + status + ').');
    return;
  }
  // Status 3 is a file the program could not open, read or write (its box said which): the
  // stored catalogue may be the cause, too large or damaged, so the ways out are offered.
  if (status === 3) {
    showFailure('Zandrel could not read or write its catalogue (status 3); it may be too ' +
                'large for this page\'s memory, or damaged.');
    return;
  }
  page.ended = true;
  screenCanvas.hidden = true;
  document.getElementById('ended-text').textContent =
    status === 0 ? 'Zandrel has ended.' : 'Zandrel has ended (status ' + status + ').';
  document.getElementById('ended').hidden = false;
  document.getElementById('start-again').focus({ preventScroll: true });
}

// A start or a run that failed: what went wrong and the ways out, shown in place of the
// picture.
function showFailure(text) {
  if (page.failed) {
    return;
  }
  page.failed = true;
  screenCanvas.hidden = true;
  document.getElementById('ended').hidden = true;
  const output = document.getElementById('output').textContent.trim();
  document.getElementById('failed-text').textContent = text + (output ? ' ' + output : '');
  document.getElementById('failed').hidden = false;
  document.getElementById('failed-retry').focus({ preventScroll: true });
}

function describeAbort(what) {
  // A C++ exception that escaped the program reaches the page as its address alone.
  if (typeof what === 'number') {
    return 'Zandrel stopped on an error it could not handle; the catalogue may be too ' +
           'large for this page\'s memory.';
  }
  const text = String(what || '');
  if (/memory|bad_alloc|Cannot enlarge|OOM|allocation failed|Invalid array length/i.test(text)) {
    return 'Zandrel ran out of memory: the catalogue may be too large for this page.';
  }
  return 'Zandrel stopped with an error' + (text ? ': ' + text : '.');
}

function startProgram() {
  if (page.started) {
    return;
  }
  page.started = true;
  // A browser that keeps nothing (storage refused) starts the program all the same.
  folderStorage.noteStart(startKey).catch(() => {}).then(() => {
    const script = document.createElement('script');
    script.src = 'zandrel.js';
    script.onerror = () => showFailure('The program could not be loaded.' + offlineHint());
    document.body.appendChild(script);
  });
  const watch = setInterval(() => {
    if (page.failed || page.ended) {
      clearInterval(watch);
    } else if (window.Module && Module.zandrelIo && Module.zandrelIo.status.inputWaits > 0) {
      folderStorage.forgetStart(startKey);
      clearInterval(watch);
    }
  }, 200);
}

function offlineHint() {
  if (location.protocol === 'file:') {
    return ' A page opened from a file cannot load it: serve the folder, for example with ' +
           '"python3 -m http.server" in it, and open http://localhost:8000/.';
  }
  return navigator.onLine ? '' : ' The browser is offline and has no copy of the page yet.';
}

// Where the keys go: the note says when they no longer reach the program, and how they
// leave it. Tab stays in the picture only while an entry reads typed text, which ignores it.
function showFocus() {
  const note = document.getElementById('focus-note');
  const toProgram = document.activeElement === screenCanvas || touchKeys.typing();
  note.textContent = !running() ? ''
    : toProgram ? 'Keys go to Zandrel; at a menu, Tab and Shift+Tab take them to the page.'
    : 'Keys go to the page: click the picture, or Tab to it, to give them to Zandrel.';
}

// A click on one of the page's buttons gives the keys back to the program afterwards.
function giveKeysBack() {
  if (running() && !touchKeys.typing()) {
    screenCanvas.focus({ preventScroll: true });
  }
}

async function explainStorage() {
  const note = document.getElementById('storage-note');
  if (!navigator.storage || !navigator.storage.persist) {
    return;
  }
  let persisted = false;
  try {
    persisted = (await navigator.storage.persisted()) || (await navigator.storage.persist());
  } catch (error) {
    persisted = false;
  }
  if (!persisted) {
    note.textContent = 'This browser may clear what the page keeps when it runs short of ' +
      'room, and a private window clears it when it closes: download the data file to keep ' +
      'a copy of your own.';
    note.hidden = false;
  }
}

var Module = {
  canvas: screenCanvas,
  arguments: Array.from(new URLSearchParams(window.location.search).keys())
    .filter((word) => kProgramOptions.includes(word)),
  // Nothing in the page types into the program's standard input: it reads end of file,
  // never the browser's prompt.
  stdin: () => null,
  print: (text) => { document.getElementById('output').textContent += text + '\n'; },
  printErr: (text) => { document.getElementById('output').textContent += text + '\n'; },
  // The texts each new screen drew: captions, message lines, the record shown, the field
  // being typed.
  onScreenText: (text) => { document.getElementById('screen-text').textContent = text; },
  onTextEntry: (open) => touchKeys.entryWaits(open),
  // The folder is loaded and nothing drawn yet: the page's own connection to the stored
  // folder opens now, so that a page closed a moment after its first change can keep it.
  onFolderLoaded: () => folderStorage.keepOpen().catch(() => {}),
  onFolderStored: () => {
    folderStorage.folderStored();
    return diskFile.saveBack().catch((error) => {
      page.message('The catalogue could not be saved back to "' + diskFile.name() + '": ' + error);
    });
  },
  onProgramEnd: showEnd,
  onAbort: (what) => showFailure(describeAbort(what)),
};

// Where the browser can work on a file on disk, the picker keeps it for the saves; elsewhere
// the file input's own chooser gives a copy of the file.
document.getElementById('open-file-button').addEventListener('click', async () => {
  if (!diskFile.supported()) {
    document.getElementById('open-file').click();
    return;
  }
  const picked = await diskFile.pick();
  giveKeysBack();
  if (picked) {
    openDataFile(await picked.getFile(), picked);
  }
});
document.getElementById('disk-file-forget').addEventListener('click', async () => {
  await forgetDiskFile();
  document.getElementById('disk-file').hidden = true;
});
document.getElementById('open-file').addEventListener('change', (event) => {
  const file = event.target.files[0];
  event.target.value = '';
  giveKeysBack();
  if (file) {
    openDataFile(file);
  }
});
document.getElementById('download').addEventListener('click', () => {
  downloadDataFile();
  giveKeysBack();
});
document.getElementById('full-screen').addEventListener('click', () => {
  if (Module.zandrelIo && Module.zandrelIo.toggleFullScreen) {
    Module.zandrelIo.toggleFullScreen();
  }
  giveKeysBack();
});
document.getElementById('start-again').addEventListener('click', reloadPage);
document.getElementById('failed-retry').addEventListener('click', reloadPage);
document.getElementById('failed-download').addEventListener('click', downloadDataFile);
document.getElementById('failed-aside').addEventListener('click', async () => {
  try {
    await folderStorage.setCatalogueAside();
    await forgetDiskFile();
  } catch (error) {
    page.message('The catalogue could not be set aside: ' + error);
    return;
  }
  reloadPage();
});
for (const element of document.querySelectorAll('#panel-content button')) {
  element.addEventListener('mouseup', () => setTimeout(giveKeysBack, 0));
}
for (const element of document.querySelectorAll('#touch-bar button')) {
  // The bar's buttons leave the keys where they are (the phone's keyboard stays up).
  element.addEventListener('mousedown', (event) => event.preventDefault());
}
document.addEventListener('focusin', showFocus);
document.addEventListener('focusout', () => setTimeout(showFocus, 0));

// Closing, reloading or leaving with unsaved changes asks the browser's own question.
window.addEventListener('beforeunload', (event) => {
  if (!page.leaving && hasUnsavedChanges()) {
    event.preventDefault();
    event.returnValue = '';
  }
});
// A page being hidden may never come back: the program keeps its unsaved changes beside
// the data file, as a termination signal makes it do on the desktop, and goes on. It
// writes them at once in the page's memory, and the page hands them to the browser's
// storage in one request, which the browser completes even when the page goes away.
function keepUnsaved() {
  if (page.leaving || !hasUnsavedChanges() || Module._zandrel_keep_unsaved_changes() === 0) {
    return;
  }
  try {
    // The run's copy and the note of the data file it started from, stored together.
    const copy = '/zandrel/' + Module.UTF8ToString(Module._zandrel_unsaved_copy_path());
    folderStorage.storeNow([copy + '.base', copy].map((path) => {
      const stat = Module.FS.stat(path);
      return { path: path, bytes: Module.FS.readFile(path), modified: stat.mtime,
               mode: stat.mode };
    }));
  } catch (error) {
    page.message('The unsaved changes could not be kept: ' + error);
  }
}
// A browser that is killed, or ends with the machine, hides no page first: the changes are
// kept a moment after the user's last key, click or touch as well, once the program has
// taken it, so that such an end loses no more than that moment.
const kKeepAfterMs = 1000;
let keepTimer = null;
function keepSoon() {
  clearTimeout(keepTimer);
  keepTimer = setTimeout(keepUnsaved, kKeepAfterMs);
}
for (const kind of ['keydown', 'pointerup', 'input']) {
  document.addEventListener(kind, keepSoon, true);
}
window.addEventListener('pagehide', () => {
  keepUnsaved();
  if (!page.failed) {
    folderStorage.forgetStart(startKey);
  }
});
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') {
    keepUnsaved();
  }
});
// The end of a run unwinds the program's last wait with the run-time's ExitStatus; that is
// the normal end, not an error for the console. Any other error that escapes the program
// (the browser refusing it memory as it resumes from a wait) ends it: the page says so
// rather than leave the picture black.
window.addEventListener('unhandledrejection', (event) => {
  if (event.reason && event.reason.name === 'ExitStatus') {
    event.preventDefault();
  } else if (running()) {
    showFailure(describeAbort(event.reason));
  }
});
window.addEventListener('error', (event) => {
  if (running() && event.error && event.error.name !== 'ExitStatus') {
    showFailure(describeAbort(event.error));
  }
});

async function forgetDiskFile() {
  if (diskFile.mayBeKept()) {
    await diskFile.forget();
  }
}

// Before the program starts: the catalogue kept in a file on disk is read afresh when the
// browser still lets the page at it; otherwise the page offers to ask for it again and
// starts on its own copy meanwhile.
async function connectDiskFile() {
  const note = document.getElementById('disk-file');
  const text = document.getElementById('disk-file-text');
  const again = document.getElementById('disk-file-again');
  let connected;
  try {
    connected = await diskFile.connect();
    if (connected === null) {
      return;
    }
    if (connected.granted) {
      const bytes = await diskFile.read();
      const problems = folderStorage.checkCatalogue(bytes);
      if (problems.length > 0) {
        // Changed on disk into something else: neither taken nor written over.
        diskFile.letGo();
        text.textContent = '"' + connected.name + '" on disk no longer looks like a Zandrel ' +
          'data file (' + problems.join(' ') + '); the page works on its own copy.';
        again.hidden = true;
        note.hidden = false;
        return;
      }
      const kept = await folderStorage.catalogue();
      if (kept === null || kept.length !== bytes.length || kept.some((byte, i) => byte !== bytes[i])) {
        await folderStorage.replaceCatalogue(bytes, 'read again from ' + connected.name);
      }
      text.textContent = 'Saves go back to "' + connected.name + '" on disk.';
      again.hidden = true;
    } else {
      text.textContent = 'The catalogue came from "' + connected.name + '" on disk; the ' +
        'browser asks before the page may work on it again. Until then saves stay here.';
      again.hidden = false;
      again.onclick = async () => {
        if (await diskFile.askAgain(connected.kept)) {
          reloadPage();
        }
      };
    }
    note.hidden = false;
  } catch (error) {
    diskFile.letGo();
    page.message('The file on disk could not be read, and saves stay in the page: ' + error);
  }
}

// The build this page is; its service worker tells the build it serves as it takes over.
const kPageBuild = document.querySelector('meta[name="zandrel-build"]').content;
// How often an open page asks whether a new build is out.
const kUpdateCheckMs = 60 * 60 * 1000;

// A worker of another build took over while this page runs its own: the next load gets the
// new one, and the page offers it. The reload asks first when changes are unsaved.
function offerNewBuild(event) {
  if (event.data && event.data.kind === 'build' && event.data.build !== kPageBuild) {
    document.getElementById('update').hidden = false;
  }
}

function startOffline() {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') {
    return;
  }
  navigator.serviceWorker.addEventListener('message', offerNewBuild);
  document.getElementById('update-reload').addEventListener('click', () => window.location.reload());
  navigator.serviceWorker.register('service-worker.js').then((registration) => {
    const check = () => registration.update().catch(() => {});
    setInterval(check, kUpdateCheckMs);
    window.addEventListener('online', check);
  }, () => {});
}

touchKeys.attach(screenCanvas);
showReplaced();
explainStorage();
startOffline();
if (location.protocol === 'file:') {
  showFailure('Zandrel cannot run from a page opened as a file.' + offlineHint());
} else {
  folderStorage.startsNeverFinished(kStartGivenUpMs).catch(() => false).then((found) => {
    if (found) {
      showFailure('The last start of Zandrel in this browser did not finish: the page may ' +
                  'have run out of memory on the stored catalogue.');
    } else if (diskFile.mayBeKept()) {
      connectDiskFile().finally(startProgram);
    } else {
      startProgram();
    }
  });
}
