// The Zandrel folder as the browser stores it, reached by the page itself: the catalogue,
// the catalogues the page replaced, and the check of a file before it becomes the
// catalogue. The page works on the stored files directly (IndexedDB, in the layout the
// program's storage keeps) under the same Web Lock the program's saves take, so it needs
// no running program and never writes a stale copy over another tab's save.
'use strict';

const folderStorage = (() => {
  const kDatabase = '/zandrel';
  const kStore = 'FILE_DATA';
  const kDataFile = '/zandrel/data/program.dat';
  const kBackupFile = kDataFile + '.bak';
  const kReplacedFolder = '/zandrel/data/replaced';
  // How many replaced catalogues the page keeps; the oldest goes first.
  const kReplacedKept = 5;
  const kFileMode = 0o100644;
  const kFolderMode = 0o040755;

  // The record's text fields and their widths in bytes; each ends with a NUL within its
  // width. The last 8 bytes of the 115 are the link area.
  const kRecordSize = 115;
  const kFieldWidths = [20, 20, 20, 10, 10, 12, 5, 10];
  // How many records a check reads, spread over the file.
  const kSampledRecords = 256;

  // The database kept open for storeNow.
  let openedAhead = null;

  function request(operation) {
    return new Promise((resolve, reject) => {
      operation.onsuccess = () => resolve(operation.result);
      operation.onerror = () => reject(operation.error);
    });
  }

  // The folder's database, or null when the browser keeps none yet (a first visit).
  function openDatabase() {
    return new Promise((resolve, reject) => {
      const opening = indexedDB.open(kDatabase);
      let created = false;
      opening.onupgradeneeded = () => {
        created = true;
        opening.transaction.abort();
      };
      opening.onsuccess = () => {
        const db = opening.result;
        if (!db.objectStoreNames.contains(kStore)) {
          db.close();
          resolve(null);
          return;
        }
        resolve(db);
      };
      opening.onerror = () => (created ? resolve(null) : reject(opening.error));
    });
  }

  // Runs `work(store)` on the stored folder under the folder's lock.
  async function withFolder(mode, work) {
    const run = async () => {
      const db = await openDatabase();
      if (db === null) {
        return work(null);
      }
      try {
        const transaction = db.transaction([kStore], mode);
        const done = new Promise((resolve, reject) => {
          transaction.oncomplete = resolve;
          transaction.onerror = () => reject(transaction.error);
          transaction.onabort = () => reject(transaction.error);
        });
        const result = await work(transaction.objectStore(kStore));
        await done;
        return result;
      } finally {
        db.close();
      }
    };
    return navigator.locks ? navigator.locks.request('zandrel-folder', run) : run();
  }

  function fileEntry(bytes) {
    return { timestamp: new Date(), mode: kFileMode, contents: bytes };
  }

  // A replaced catalogue is named by the time it was replaced and why.
  function describeReplaced(entry) {
    const name = entry.path.slice(kReplacedFolder.length + 1);
    const space = name.indexOf(' ');
    entry.when = new Date(Number(name.slice(0, space)));
    entry.why = name.slice(space + 1);
  }

  async function replacedEntries(store) {
    const range = IDBKeyRange.bound(kReplacedFolder + '/', kReplacedFolder + '/\uffff');
    const keys = await request(store.getAllKeys(range));
    keys.sort();
    return keys.map((path) => ({ path: path }));
  }

  // Moves the stored catalogue, if any, among the replaced ones, dropping the oldest beyond
  // the number kept. Answers whether there was one.
  async function keepReplaced(store, why) {
    const current = await request(store.get(kDataFile));
    if (!current || !current.contents || current.contents.length === 0) {
      return false;
    }
    if (!(await request(store.get(kReplacedFolder)))) {
      store.put({ timestamp: new Date(), mode: kFolderMode }, kReplacedFolder);
    }
    // Fixed width, so the names sort by age.
    const stamp = String(Date.now()).padStart(15, '0');
    store.put(fileEntry(current.contents), kReplacedFolder + '/' + stamp + ' ' + why);
    store.put(fileEntry(current.contents), kBackupFile);
    const kept = await replacedEntries(store);
    for (const old of kept.slice(0, Math.max(0, kept.length - kReplacedKept))) {
      store.delete(old.path);
    }
    return true;
  }

  return {
    recordSize: kRecordSize,

    // The stored catalogue's bytes, or null.
    catalogue: () => withFolder('readonly', async (store) => {
      const entry = store && (await request(store.get(kDataFile)));
      return entry ? entry.contents : null;
    }),

    // The catalogues replaced here, oldest first: { path, when, why, size }.
    replaced: () => withFolder('readonly', async (store) => {
      if (!store) {
        return [];
      }
      const entries = await replacedEntries(store);
      for (const entry of entries) {
        const stored = await request(store.get(entry.path));
        describeReplaced(entry);
        entry.size = stored && stored.contents ? stored.contents.length : 0;
      }
      return entries;
    }),

    replacedBytes: (path) => withFolder('readonly', async (store) => {
      const entry = store && (await request(store.get(path)));
      return entry ? entry.contents : null;
    }),

    // Makes `bytes` the catalogue; the one stored till now is kept among the replaced.
    replaceCatalogue: (bytes, why) => withFolder('readwrite', async (store) => {
      if (!store) {
        throw new Error('the browser keeps no Zandrel folder yet');
      }
      await keepReplaced(store, why);
      store.put(fileEntry(bytes), kDataFile);
    }),

    // Puts a replaced catalogue back; the current one joins the replaced.
    putBack: (path) => withFolder('readwrite', async (store) => {
      const entry = await request(store.get(path));
      if (!entry) {
        throw new Error('that catalogue is no longer kept');
      }
      await keepReplaced(store, 'before putting back');
      store.put(fileEntry(entry.contents), kDataFile);
      store.delete(path);
    }),

    // Takes the catalogue out of the program's way, among the replaced, so the next start
    // finds none. Answers whether there was one.
    setCatalogueAside: () => withFolder('readwrite', async (store) => {
      if (!store || !(await keepReplaced(store, 'set aside'))) {
        return false;
      }
      store.delete(kDataFile);
      return true;
    }),

    // Opens the folder's database for storeNow ahead of need.
    openAhead: async () => {
      const db = await openDatabase();
      if (db !== null) {
        db.onversionchange = () => {
          db.close();
          openedAhead = null;
        };
        openedAhead = db;
      }
    },

    // Stores one file of the folder in one request on the database opened ahead, without
    // waiting for the lock: for a page that may be gone before any answer comes, which the
    // browser completes all the same.
    storeNow: (path, bytes, modified, mode) => {
      const store = (db) => db.transaction([kStore], 'readwrite').objectStore(kStore)
        .put({ timestamp: modified, mode: mode, contents: bytes }, path);
      if (openedAhead !== null) {
        store(openedAhead);
        return;
      }
      // Not open yet: a page that is only hidden still has the time to open it.
      openDatabase().then((db) => {
        if (db !== null) {
          store(db);
          db.close();
        }
      });
    },

    // What makes `bytes` look like no catalogue: an empty list when it looks like one.
    checkCatalogue: (bytes) => {
      if (bytes.length === 0) {
        return ['It is empty.'];
      }
      const problems = [];
      if (bytes.length % kRecordSize !== 0) {
        problems.push('Its size, ' + bytes.length + ' bytes, is not a whole number of ' +
                      kRecordSize + '-byte records.');
      }
      const records = Math.floor(bytes.length / kRecordSize);
      const sampled = Math.min(records, kSampledRecords);
      let unreadable = 0;
      for (let i = 0; i < sampled; ++i) {
        const start = Math.floor(i * records / sampled) * kRecordSize;
        let field = start;
        for (const width of kFieldWidths) {
          const text = bytes.subarray(field, field + width);
          const end = text.indexOf(0);
          if (end < 0 || text.subarray(0, end).some((byte) => byte < 32 || byte === 127)) {
            ++unreadable;
            break;
          }
          field += width;
        }
      }
      if (records === 0) {
        problems.push('It holds not even one record.');
      } else if (unreadable > 0) {
        problems.push(unreadable + ' of the ' + sampled + ' records looked at are not ' +
                      'readable as records.');
      }
      return problems;
    },
  };
})();
