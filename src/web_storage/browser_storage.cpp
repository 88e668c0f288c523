// IDBFS under the Zandrel folder: FS.syncfs(true) fills the in-memory files from IndexedDB
// at start; FS.syncfs(false) writes back what the first run adds to the folder. The program
// waits for each through Asyncify.
//
// Every page of this site shares the stored folder, and FS.syncfs works on the whole of it:
// a page that stored its stale copy would put back the files another page had replaced. So
// each change of the folder is a transaction under one Web Lock ("zandrel-folder"), which
// begins by loading the stored folder afresh and ends by storing the page's copy. What lets
// the page's lock go is kept meanwhile in Module.zandrelFolderLock, which the mount makes,
// before any transaction.
#include "web_storage/browser_storage.h"

#include <emscripten.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "store/context.h"
#include "store/file_ops.h"
#include "store/shared_folder.h"

namespace web_storage {

namespace {

// The title picture built into the program, copied into the folder when it has none.
constexpr char kShippedPicture[] = "/shipped/grafx/disk.ima";

// clang-format off
// Answers 0 when done, else an error number of the browser's storage. The page's tests take
// the folder loaded as the program started, in the status the page keeps of the run.
EM_ASYNC_JS(int, zandrel_mount_storage, (const char* folder), {
  Module['zandrelFolderLock'] = { release: null };
  const path = UTF8ToString(folder);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  const failed = await new Promise((resolve) => FS.syncfs(true, (error) => resolve(error ? 1 : 0)));
  // The page opens what it needs of the stored folder before the program draws anything.
  if (failed === 0 && Module['onFolderLoaded']) {
    await Module['onFolderLoaded']();
  }
  Module['zandrelIo'].status.folderLoaded = failed === 0;
  return failed;
});

EM_ASYNC_JS(int, zandrel_store_storage, (), {
  return await new Promise((resolve) => FS.syncfs(false, (error) => resolve(error ? 1 : 0)));
});

// Waits for the lock (which the browser gives back by itself when a page goes away), then
// loads the stored folder over the copy in memory. Without the Web Locks API (a page not
// served over https or from this machine) the page goes on unlocked.
EM_ASYNC_JS(void, zandrel_begin_folder_transaction, (), {
  const lock = Module['zandrelFolderLock'];
  if (navigator.locks) {
    await new Promise((granted) => navigator.locks.request('zandrel-folder', () =>
      new Promise((release) => {
        lock.release = release;
        granted();
      })));
  }
  await new Promise((resolve) => FS.syncfs(true, resolve));
});

EM_ASYNC_JS(void, zandrel_end_folder_transaction, (), {
  const lock = Module['zandrelFolderLock'];
  await new Promise((resolve) => FS.syncfs(false, resolve));
  // The page writes a changed catalogue back to the file on disk it came from, if any,
  // while the lock still keeps other tabs out.
  if (Module['onFolderStored']) {
    await Module['onFolderStored']();
  }
  const release = lock.release;
  lock.release = null;
  if (release) {
    release();
  }
});
// clang-format on

// The folder's files renamed or removed outside a save (a copy of unsaved changes set aside
// at the start, or removed once a merge saved what it held) reach the browser's storage at
// once, each in a transaction of its own: left in memory, they would come back from the
// stored folder at the next transaction's load, and the next visit would find them there.
// Within a save's transaction this adds nothing, as transactions nest. Files this page
// writes outside a transaction are written with other operations (kept_on_hide.cpp), which
// do not reach these.
class StoredAtOnceFileOps : public store::PosixFileOps {
 public:
  bool Rename(const char* from, const char* to) override {
    return Stored([&] { return PosixFileOps::Rename(from, to); });
  }
  bool Remove(const char* path) override {
    return Stored([&] { return PosixFileOps::Remove(path); });
  }

 private:
  // The answer of `change`, and its errno, which the store's failure is made from.
  template <typename Change>
  static bool Stored(Change change) {
    bool done = false;
    int error = 0;
    {
      const store::SharedFolderTransaction transaction;
      done = change();
      error = errno;
    }
    errno = error;
    return done;
  }
};

StoredAtOnceFileOps stored_at_once;

}  // namespace

base::Result<void> LoadZandrelFolder() {
  if (zandrel_mount_storage(kZandrelFolder) != 0) {
    return base::Fail("the browser's storage for this page could not be read");
  }
  if (::chdir(kZandrelFolder) != 0) {
    return base::Fail("the Zandrel folder could not be entered");
  }
  std::error_code error;
  std::filesystem::create_directories("data", error);
  std::filesystem::create_directories("grafx", error);
  if (!std::filesystem::exists("grafx/disk.ima", error)) {
    std::filesystem::copy_file(kShippedPicture, "grafx/disk.ima", error);
  }
  zandrel_store_storage();
  store::context().file_ops = &stored_at_once;
  return base::Ok();
}

store::SharedFolderHooks SharedFolderHooksOfThePage() {
  return {.begin = zandrel_begin_folder_transaction, .end = zandrel_end_folder_transaction};
}

}  // namespace web_storage
