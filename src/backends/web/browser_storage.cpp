// IDBFS under the Zandrel folder: FS.syncfs(true) fills the in-memory files from IndexedDB
// at start; FS.syncfs(false) writes back what the first run adds to the folder. The program
// waits for each through Asyncify.
#include "backends/web/browser_storage.h"

#include <emscripten.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace web {

namespace {

// The title picture built into the program, copied into the folder when it has none.
constexpr char kShippedPicture[] = "/shipped/grafx/disk.ima";

// clang-format off
// Answers 0 when done, else an error number of the browser's storage.
EM_ASYNC_JS(int, zandrel_mount_storage, (const char* folder), {
  const path = UTF8ToString(folder);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  const failed = await new Promise((resolve) => FS.syncfs(true, (error) => resolve(error ? 1 : 0)));
  Module['zandrelIo'].status.folderLoaded = failed === 0;
  return failed;
});

EM_ASYNC_JS(int, zandrel_store_storage, (), {
  return await new Promise((resolve) => FS.syncfs(false, (error) => resolve(error ? 1 : 0)));
});
// clang-format on

}  // namespace

bool LoadZandrelFolder(std::string& reason) {
  if (zandrel_mount_storage(kZandrelFolder) != 0) {
    reason = "the browser's storage for this page could not be read";
    return false;
  }
  if (::chdir(kZandrelFolder) != 0) {
    reason = "the Zandrel folder could not be entered";
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories("data", error);
  std::filesystem::create_directories("grafx", error);
  if (!std::filesystem::exists("grafx/disk.ima", error)) {
    std::filesystem::copy_file(kShippedPicture, "grafx/disk.ima", error);
  }
  zandrel_store_storage();
  return true;
}

}  // namespace web
