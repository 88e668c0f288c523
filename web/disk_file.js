// The catalogue kept in a real file on disk, where the browser lets a page work on one (the
// File System Access API): "Open a data file…" then keeps the file's handle, each save of
// the program writes the catalogue back to that file in place, and a later visit reads the
// file afresh, once the browser has given the page its permission again. Elsewhere the page
// keeps its own copy only, as before.
'use strict';

const diskFile = (() => {
  const kDatabase = 'zandrel-disk-file';
  const kStore = 'handle';
  const kDataFile = '/zandrel/data/program.dat';
  // Set while a file is kept, so that a start without one opens no database first.
  const kKeptFlag = 'zandrel-disk-file';
  let handle = null;
  // The data file's time when it was last written to disk, so that other saves (the
  // options) write nothing.
  let writtenTime = null;

  function request(operation) {
    return new Promise((resolve, reject) => {
      operation.onsuccess = () => resolve(operation.result);
      operation.onerror = () => reject(operation.error);
    });
  }

  async function onStore(mode, work) {
    const opening = indexedDB.open(kDatabase, 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore(kStore);
    const db = await request(opening);
    try {
      return await request(work(db.transaction([kStore], mode).objectStore(kStore)));
    } finally {
      db.close();
    }
  }

  const supported = typeof window.showOpenFilePicker === 'function';

  return {
    supported: () => supported,
    // Asks for the file; answers its handle, or null when the user chose none.
    pick: async () => {
      try {
        const [picked] = await window.showOpenFilePicker({
          types: [{ description: 'Zandrel data file',
                    accept: { 'application/octet-stream': ['.dat'] } }],
        });
        return picked;
      } catch (error) {
        return null;
      }
    },
    // The file becomes the one saves go back to.
    keep: async (picked) => {
      await onStore('readwrite', (store) => store.put(picked, 'file'));
      localStorage.setItem(kKeptFlag, picked.name);
    },
    forget: async () => {
      handle = null;
      localStorage.removeItem(kKeptFlag);
      await onStore('readwrite', (store) => store.delete('file'));
    },
    // Whether a file on disk may be kept from an earlier visit.
    mayBeKept: () => supported && localStorage.getItem(kKeptFlag) !== null,
    // The kept file, if any: its name, and whether the page may read and write it now.
    connect: async () => {
      const kept = await onStore('readonly', (store) => store.get('file'));
      if (!kept) {
        return null;
      }
      const permission = await kept.queryPermission({ mode: 'readwrite' });
      if (permission === 'granted') {
        handle = kept;
      }
      return { name: kept.name, granted: permission === 'granted', kept: kept };
    },
    // Asks the browser again (a click of the user's only); answers whether it agreed.
    askAgain: async (kept) => (await kept.requestPermission({ mode: 'readwrite' })) === 'granted',
    // The file's bytes now, once the page may read it.
    read: async () => new Uint8Array(await (await handle.getFile()).arrayBuffer()),
    name: () => (handle ? handle.name : null),
    // Saves stay in the page for this visit (the file is gone, or no catalogue now).
    letGo: () => { handle = null; },
    // Writes the program's data file back to the file on disk when a save changed it.
    saveBack: async () => {
      if (!handle || !window.Module || !Module.FS) {
        return;
      }
      let stat;
      try {
        stat = Module.FS.stat(kDataFile);
      } catch (error) {
        return;  // nothing saved yet
      }
      const time = stat.mtime.getTime();
      if (time === writtenTime) {
        return;
      }
      const writable = await handle.createWritable();
      await writable.write(Module.FS.readFile(kDataFile));
      await writable.close();
      writtenTime = time;
    },
    // The data file as it is at the start counts as written: it came from the disk.
    startedFrom: () => {
      try {
        writtenTime = Module.FS.stat(kDataFile).mtime.getTime();
      } catch (error) {
        writtenTime = null;
      }
    },
  };
})();
