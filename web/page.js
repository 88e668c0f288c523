// The page around the program: the two file controls, and the end of a run with the offer
// to start again. Loaded before zandrel.js, which reads the Module set up here.
'use strict';

const kFolder = '/zandrel';
const kDataFile = kFolder + '/data/program.dat';
const kBackupFile = kDataFile + '.bak';

const page = {
  ended: false,
  // Whether the program has loaded the Zandrel folder from the browser's storage.
  folderLoaded: () => Boolean(Module.zandrelIo && Module.zandrelIo.status.folderLoaded),
  message: (text) => { document.getElementById('message').textContent = text; },
};

function keptCatalogue() {
  try {
    return Module.FS.readFile(kDataFile);
  } catch (error) {
    return null;
  }
}

// Writes the folder back to the browser's storage.
function storeFolder() {
  return new Promise((resolve, reject) =>
    Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve())));
}

// The chosen file becomes the catalogue: the kept one, if any, stays as the backup, the
// folder is stored, and the program starts again on it.
async function openDataFile(file) {
  if (!page.folderLoaded()) {
    page.message('Wait until Zandrel has started.');
    return;
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  const kept = keptCatalogue();
  if ((kept !== null || !page.ended) &&
      !window.confirm('Replace the catalogue kept in this browser with "' + file.name +
                      '"? Zandrel starts again on it; changes not saved with Quit are lost.')) {
    return;
  }
  try {
    if (kept !== null) {
      Module.FS.writeFile(kBackupFile, kept);
    }
    Module.FS.writeFile(kDataFile, bytes);
    await storeFolder();
  } catch (error) {
    page.message('The file could not be kept: ' + error);
    return;
  }
  window.location.reload();
}

function downloadDataFile() {
  const kept = page.folderLoaded() ? keptCatalogue() : null;
  if (kept === null) {
    page.message('No catalogue is kept in this browser yet.');
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([kept], { type: 'application/octet-stream' }));
  link.download = 'program.dat';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

function showEnd(status) {
  if (page.ended) {
    return;
  }
  page.ended = true;
  document.getElementById('screen').hidden = true;
  document.getElementById('ended-text').textContent =
    status === 0 ? 'Zandrel has ended.' : 'Zandrel has ended (status ' + status + ').';
  document.getElementById('ended').hidden = false;
  document.getElementById('start-again').focus();
}

var Module = {
  canvas: document.getElementById('screen'),
  // Words of the address's query are the program's options: index.html?notitle&nojoke.
  arguments: Array.from(new URLSearchParams(window.location.search).keys()),
  print: (text) => { document.getElementById('output').textContent += text + '\n'; },
  printErr: (text) => { document.getElementById('output').textContent += text + '\n'; },
  onProgramEnd: showEnd,
  onAbort: () => showEnd(-1),
};

document.getElementById('open-file').addEventListener('change', (event) => {
  const file = event.target.files[0];
  event.target.value = '';
  if (file) {
    openDataFile(file);
  }
});
document.getElementById('download').addEventListener('click', downloadDataFile);
document.getElementById('start-again').addEventListener('click', () => window.location.reload());
// The end of a run unwinds the program's last wait with the run-time's ExitStatus; that is
// the normal end, not an error for the console.
window.addEventListener('unhandledrejection', (event) => {
  if (event.reason && event.reason.name === 'ExitStatus') {
    event.preventDefault();
  }
});
