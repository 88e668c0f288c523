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
  // The bytes the file on disk holds, as last read or written, so that a save that leaves
  // the catalogue as it is there (an options save) writes nothing.
  let onDisk = null;

  function request(operation) {
    return new Promise((resolve, reject) => {
      operation.onsuccess = () => resolve(operation.result);
      operation.onerror = () => reject(operation.error);
    });
  }

  // Answers once the transaction is complete, not when its request succeeded: the page
  // reloads right after a keep, and an uncommitted transaction would go with it.
  async function onStore(mode, work) {
    const opening = indexedDB.open(kDatabase, 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore(kStore);
    const db = await request(opening);
    try {
      const transaction = db.transaction([kStore], mode);
      const done = new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error);
      });
      const result = await request(work(transaction.objectStore(kStore)));
      await done;
      return result;
    } finally {
      db.close();
    }
  }

  function same(a, b) {
    return a.length === b.length && a.every((byte, i) => byte === b[i]);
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
    read: async () => {
      onDisk = new Uint8Array(await (await handle.getFile()).arrayBuffer());
      return onDisk;
    },
    name: () => (handle ? handle.name : null),
    // Saves stay in the page for this visit (the file is gone, or no catalogue now).
    letGo: () => { handle = null; },
    // Writes the program's data file back to the file on disk when a save changed it.
    saveBack: async () => {
      if (!handle || !window.Module || !Module.FS) {
        return;
      }
      let bytes;
      try {
        bytes = Module.FS.readFile(kDataFile);
      } catch (error) {
        return;  // nothing saved yet
      }
      if (onDisk !== null && same(bytes, onDisk)) {
        return;
      }
      const writable = await handle.createWritable();
      await writable.write(bytes);
      await writable.close();
      onDisk = bytes;
    },
  };
})();
