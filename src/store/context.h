// Everything the store keeps while the program runs, in one object: the file operations a
// test installed in place of the real ones, the blocks the catalogue's nodes live in, and
// the replacements of files not yet committed with the count behind their unique names, the
// name of the run's copy of unsaved changes, the writers' locks it holds and the file whose
// access new files take.
// All of it is reached through one pointer, so a new run (each test is one) starts from a
// fresh context instead of inheriting what the one before left.
#pragma once

#include <string>
#include <vector>

#include "store/atomic_file.h"
#include "store/file_ops.h"
#include "store/node_blocks.h"

namespace store {

struct Context {
  Context() = default;
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  FileOps* file_ops = nullptr;  // installed in place of the real operations (by tests), not owned
  NodeBlocks node_blocks;
  LiveReplacements replacements;
  // The path of this run's copy of unsaved changes, chosen on first use (tests name one).
  std::string unsaved_copy_name;
  // The data file's full path, found on first use: at the start, while the working folder
  // still has a path (a folder removed under the run has none).
  std::string data_file_full_path;
  // The writers' locks a CatalogueLock of this context holds now: each one's data file and
  // the open lock file.
  struct HeldLock {
    std::string data_path;
    int fd;
  };
  std::vector<HeldLock> locks_held;
  // The data file whose group and mode a replacement that makes a file anew gives it (see
  // AtomicFile::TakeAccessOf) unless it names its own: the data tool sets its catalogue's,
  // so an export of a private catalogue is private too. Empty for none: the umask decides.
  std::string new_files_like;
};

// The context the store works in: its own, made on first use, until SetContext names
// another one.
Context& context();

// Works in `next` from now on; nullptr goes back to the store's own context. `next` must
// outlive its use, and the nodes and replacements made in it must be gone before it ends.
void SetContext(Context* next);

}  // namespace store
