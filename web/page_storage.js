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
  const kFileMode = 0o100644;
  // The replaced catalogues have a database of their own: the program loads the whole of
  // the folder's database into memory at every start.
  const kReplacedDatabase = 'zandrel-replaced';
  // How many replaced catalogues the page keeps; the oldest goes first.
  const kReplacedKept = 5;

  // The record's text fields and their widths in bytes; each ends with a NUL within its
  // width. The last 8 bytes of the 115 are the link area.
  const kRecordSize = 115;
  const kFieldWidths = [20, 20, 20, 10, 10, 12, 5, 10];
  // How many records a check reads, spread over the file.
  const kSampledRecords = 256;

  // The folder's database, kept open from the program's start for all the page does on the
  // folder: storeNow above all, for a page being torn down has no time left to open it.
  let kept = null;
  // The files storeNow last handed to the browser, while nothing is known to have changed
  // them in storage since: the same files again are not stored twice. A page being closed
  // keeps its changes at pagehide and again as it is hidden, and the timer after the last
  // key may have kept them already; a second write of the same bytes adds nothing but a
  // write still landing after the page is gone, over whatever was stored meanwhile.
  let storedNow = null;

  function sameBytes(a, b) {
    if (a.length !== b.length) {
      return false;
    }
    for (let i = 0; i < a.length; ++i) {
      if (a[i] !== b[i]) {
        return false;
      }
    }
    return true;
  }

  function alreadyStored(files) {
    return storedNow !== null && storedNow.length === files.length &&
           files.every((file, i) => file.path === storedNow[i].path &&
                                    sameBytes(file.bytes, storedNow[i].bytes));
  }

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

  function openReplacedDatabase() {
    return new Promise((resolve, reject) => {
      const opening = indexedDB.open(kReplacedDatabase, 1);
      opening.onupgradeneeded = () => {
        // What is listed, and the bytes, apart: a list reads no catalogue.
        opening.result.createObjectStore('about');
        opening.result.createObjectStore('bytes');
      };
      opening.onsuccess = () => resolve(opening.result);
      opening.onerror = () => reject(opening.error);
    });
  }

  // Runs `work` on the stores of one transaction of `db`, to its completion; a connection
  // opened for it alone (`own`) is closed after it.
  async function transact(db, names, mode, work, own = true) {
    try {
      const transaction = db.transaction(names, mode);
      const done = new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error);
      });
      const result = await work(...names.map((name) => transaction.objectStore(name)));
      await done;
      return result;
    } finally {
      if (own) {
        db.close();
      }
    }
  }

  // `work(store)` on the folder's files, or on null when there are none yet: through the
  // connection kept open from the program's start, or, before it or after the database
  // went away, one of its own.
  async function onFolder(mode, work) {
    if (kept !== null) {
      return transact(kept, [kStore], mode, work, false);
    }
    const db = await openDatabase();
    return db === null ? work(null) : transact(db, [kStore], mode, work);
  }

  async function onReplaced(mode, work) {
    return transact(await openReplacedDatabase(), ['about', 'bytes'], mode, work);
  }

  // The starts of the program under way in this browser, each under a name of its own with
  // its time: a start that killed its page (a catalogue too large for its memory) leaves its
  // own behind. They are kept in IndexedDB rather than in localStorage, whose writes the
  // browser holds back, for a minute and more once a site has written often: a browser
  // ended meanwhile (a logout) kept the note of a start that had long finished, and the
  // next visit said it had not.
  const kStartsDatabase = 'zandrel-starts';
  let starts = null;

  function openStartsDatabase() {
    return new Promise((resolve, reject) => {
      const opening = indexedDB.open(kStartsDatabase, 1);
      opening.onupgradeneeded = () => opening.result.createObjectStore('starts');
      opening.onsuccess = () => {
        const db = opening.result;
        db.onversionchange = () => {
          db.close();
          starts = null;
        };
        starts = db;
        resolve(db);
      };
      opening.onerror = () => reject(opening.error);
    });
  }

  // Under the lock every writer of the folder takes, the program's saves included.
  function locked(work) {
    return navigator.locks ? navigator.locks.request('zandrel-folder', work) : work();
  }

  function fileEntry(bytes) {
    return { timestamp: new Date(), mode: kFileMode, contents: bytes };
  }

  // Copies the stored catalogue, if any, among the replaced ones, dropping the oldest
  // beyond the number kept; answers its bytes, or null when there is none. The copy is
  // complete before the caller changes the catalogue.
  async function keepReplaced(why) {
    const current = await onFolder('readonly', (store) => store && request(store.get(kDataFile)));
    if (!current || !current.contents || current.contents.length === 0) {
      return null;
    }
    // Fixed width, so the keys sort by age.
    const key = String(Date.now()).padStart(15, '0');
    await onReplaced('readwrite', async (about, bytes) => {
      about.put({ why: why, size: current.contents.length }, key);
      bytes.put(current.contents, key);
      const keys = await request(about.getAllKeys());
      for (const old of keys.slice(0, Math.max(0, keys.length - kReplacedKept))) {
        about.delete(old);
        bytes.delete(old);
      }
    });
    return current.contents;
  }

  // Makes `bytes` the catalogue (none, for null); the one it replaces stays as the backup.
  function putCatalogue(bytes, replaced) {
    return onFolder('readwrite', (store) => {
      if (!store) {
        throw new Error('the browser keeps no Zandrel folder yet');
      }
      if (replaced !== null) {
        store.put(fileEntry(replaced), kBackupFile);
      }
      if (bytes === null) {
        store.delete(kDataFile);
      } else {
        store.put(fileEntry(bytes), kDataFile);
      }
    });
  }

  return {
    recordSize: kRecordSize,

    // The stored catalogue's bytes, or null.
    catalogue: () => onFolder('readonly', async (store) => {
      const entry = store && (await request(store.get(kDataFile)));
      return entry ? entry.contents : null;
    }),

    // The catalogues replaced here, oldest first: { key, when, why, size }.
    replaced: () => onReplaced('readonly', async (about) => {
      const keys = await request(about.getAllKeys());
      const values = await request(about.getAll());
      return keys.map((key, i) => ({ key: key, when: new Date(Number(key)), why: values[i].why,
                                     size: values[i].size }));
    }),

    replacedBytes: (key) => onReplaced('readonly', (about, bytes) => request(bytes.get(key))),

    // Makes `bytes` the catalogue; the one stored till now is kept among the replaced.
    replaceCatalogue: (bytes, why) => locked(async () => {
      await putCatalogue(bytes, await keepReplaced(why));
    }),

    // Puts a replaced catalogue back; the current one joins the replaced.
    putBack: (key) => locked(async () => {
      const bytes = await onReplaced('readonly', (about, stored) => request(stored.get(key)));
      if (!bytes) {
        throw new Error('that catalogue is no longer kept');
      }
      await putCatalogue(bytes, await keepReplaced('before putting back'));
      await onReplaced('readwrite', (about, stored) => {
        about.delete(key);
        stored.delete(key);
      });
    }),

    // Takes the catalogue out of the program's way, among the replaced, so the next start
    // finds none. Answers whether there was one. It is not made the backup as well: the
    // program loads the whole folder at every start, and a catalogue set aside is most often
    // one too large for the page's memory.
    setCatalogueAside: () => locked(async () => {
      const replaced = await keepReplaced('set aside');
      if (replaced !== null) {
        await putCatalogue(null, null);
      }
      return replaced !== null;
    }),

    // Opens the folder's database and keeps it open. Another page's upgrade or
    // deletion of the database asks this one to close; it is opened again as soon as that
    // is done.
    keepOpen: async function keepOpen() {
      const db = await openDatabase();
      if (db === null) {
        return;
      }
      db.onversionchange = () => {
        db.close();
        kept = null;
        keepOpen().catch(() => {});
      };
      kept = db;
    },

    // Stores files of the folder ({ path, bytes, modified, mode }) in one transaction on the
    // database kept open, without waiting for the lock: for a page that may be gone before
    // any answer comes, which the browser completes all the same. All of them are stored,
    // or none. The same files with the same bytes as the last call are not stored again.
    storeNow: (files) => {
      if (alreadyStored(files)) {
        return;
      }
      const store = (db) => {
        const transaction = db.transaction([kStore], 'readwrite');
        const stored = transaction.objectStore(kStore);
        for (const file of files) {
          stored.put({ timestamp: file.modified, mode: file.mode, contents: file.bytes },
                     file.path);
        }
        storedNow = files;
        const failed = () => {
          if (storedNow === files) {
            storedNow = null;
          }
        };
        transaction.onabort = failed;
        transaction.onerror = failed;
        // Committed at once rather than when this task ends: a page torn down right after
        // it would otherwise lose the requests.
        if (typeof transaction.commit === 'function') {
          transaction.commit();
        }
      };
      if (kept !== null) {
        store(kept);
        return;
      }
      // Not open (the database is being upgraded): a page that is only hidden still has the
      // time to open it.
      openDatabase().then((db) => {
        if (db !== null) {
          store(db);
          db.close();
        }
      });
    },

    // Forgets the starts older than `givenUpMs` and answers whether there was one. The
    // database stays open for this page's own start.
    startsNeverFinished: async (givenUpMs) => transact(await openStartsDatabase(), ['starts'],
                                                         'readwrite', async (store) => {
      const keys = await request(store.getAllKeys());
      const times = await request(store.getAll());
      const old = keys.filter((key, i) => Date.now() - times[i] > givenUpMs);
      for (const key of old) {
        store.delete(key);
      }
      return old.length > 0;
    }, false),

    // Notes this page's start, complete before the program starts.
    noteStart: async (key) => transact(starts || (await openStartsDatabase()), ['starts'],
                                       'readwrite', (store) => { store.put(Date.now(), key); },
                                       false),

    // The start finished, or the page is going: committed at once, on the connection the
    // start was noted through, for a page that may be gone before any answer comes.
    forgetStart: (key) => {
      if (starts === null) {
        return;
      }
      const transaction = starts.transaction(['starts'], 'readwrite');
      transaction.objectStore('starts').delete(key);
      if (typeof transaction.commit === 'function') {
        transaction.commit();
      }
    },

    // The program stored its whole folder (a save, a copy set aside): what storeNow stored
    // may have been removed or replaced there, and is stored again the next time.
    folderStored: () => {
      storedNow = null;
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
