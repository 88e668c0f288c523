// The Zandrel folder in the browser: an IndexedDB-backed folder that is loaded before the
// program starts. Saves need nothing more: with Asyncify, emscripten's fsync() of a file or
// folder in the mount writes the whole mount back to IndexedDB and returns when that is
// done (or fails with EIO), and every save ends with the sync of its folder after the new
// file is in place. So a save is kept by the browser before the program goes on.
#pragma once

#include "base/result.h"
#include "store/shared_folder.h"

namespace web_storage {

// Where the folder is mounted; the program runs in it.
inline constexpr char kZandrelFolder[] = "/zandrel";

// Mounts the folder, loads what the browser kept of it, enters it, and on the first run
// gives it the folder `data` and the shipped title picture; from then on a file of the folder
// renamed or removed outside a save is stored so at once. Fails, saying why in words, when
// the browser's storage cannot be read or the folder cannot be entered.
base::Result<void> LoadZandrelFolder();

// The shared folder's transaction in the page: under the Web Lock "zandrel-folder", from a
// fresh load of the stored folder to the store of the page's copy. The page's entry installs
// it in the store once the folder is loaded.
store::SharedFolderHooks SharedFolderHooksOfThePage();

}  // namespace web_storage
