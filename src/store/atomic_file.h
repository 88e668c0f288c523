// Replacing a file so that a failure at any step leaves the previous file whole: the new
// contents go to a fresh file beside the old one, which takes the old one's place only when
// it is complete and on the disk.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

#include "store/shared_folder.h"

namespace store {

struct Context;
class FileOps;
class AtomicFile;

// Why a save refused a symbolic link, in words after the file's name.
inline constexpr const char* kForeignLinkRefused =
    "is a link made by another user; refusing to follow it";

// The replacements of one store context (see store/context.h) not yet committed, for
// AbandonUnfinishedSaves, and how many new files they have named, so that no two names of
// one context are alike.
struct LiveReplacements {
  std::vector<AtomicFile*> open;
  unsigned names_given = 0;
};

// For a thread of its own that ends the run on a signal while the program's thread may be
// in the middle of a save: removes the new file of every replacement of the current context
// not yet in place (see AbandonUnfinishedSaves), and ends the process with `status`. Each
// new file is then removed, or was put in place whole before this began.
[[noreturn]] void EndRemovingUnfinishedSaves(int status);

// One replacement of `path` (of the file it leads to, when it is a symbolic link), written
// in pieces: Open, Write as often as needed, Commit. The new file keeps the old one's
// owner, group and mode; a file this process could not open for writing is refused.
// Each step answers success or the step that failed (kOpen: creating the folder or the new
// file; kWrite: writing it or pushing it to the disk; kClose: closing it or putting it in
// place) with the errno of the failing call. After a failure the new file is already
// removed and the old one untouched, so the caller may end the program at once. An object
// dropped before Commit removes its new file too. The replacement belongs to the store
// context current when it is made, and goes through that context's file operations.
//
// A symbolic link is followed only when this user or root made it, or when its folder is
// writable by nobody else; any other is refused at kOpen with EPERM and kForeignLinkRefused
// as the message, and nothing is written. When the old file's second name cannot be moved
// onto the backup, Commit answers kClose with the new file in place, the old one still under
// its second name, and a message that names both and says why.
class AtomicFile {
 public:
  // With `backup_path`, the file that Commit replaces stays there as one generation of
  // backup. Missing folders on the way to `path` are created by Open.
  explicit AtomicFile(std::string path, std::optional<std::string> backup_path = std::nullopt);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // A new file (none at `path` yet) takes the group and permission bits of the regular file
  // at `model_path` when there is one, as an export takes its catalogue's (see
  // store/shared_mode.h); by default the store context's new_files_like. Before Open.
  void TakeAccessOf(std::string model_path) { model_path_ = std::move(model_path); }

  base::Result<void> Open();
  base::Result<void> Write(const char* data, std::size_t size);
  // Reads `size` bytes at `offset` of what Write wrote, for a writer that puts the new
  // file's contents in another order in a second replacement. Fails at kWrite, as a
  // replacement that cannot go on.
  base::Result<void> ReadBack(off_t offset, char* data, std::size_t size) const;
  base::Result<void> Commit();

  // Closes and removes the new file; the old one stays. Write and Commit then fail at
  // kWrite with ECANCELED.
  void Abandon();

 private:
  friend void EndRemovingUnfinishedSaves(int status);

  // What the replaced file had, for the new one to keep.
  struct Ownership {
    uid_t owner;
    gid_t group;
    mode_t mode;
  };

  FileOps& Ops() const;
  base::Result<void> LearnExisting();
  // Creates the new file beside `path` under an unused name, which it then notes in
  // `temporary_`; answers its descriptor, or -1.
  int CreateTemporary(const std::string& path, mode_t mode);
  // Abandons the replacement; answers `step` with `error`, the errno of the failing call.
  base::Result<void> Fail(base::Step step, int error);
  // The second name of the old file, for the backup (empty for none).
  std::string SecondNameOfOld();
  // Moves the old file's second name onto the backup.
  base::Result<void> KeepBackup(const std::string& second_name);
  // Renames the new file over the old one; answers whether it did (errno tells why not).
  bool PutInPlace();
  // Lets go of the new file's mark as a live save's.
  void ReleaseClaim();

  Context& context_;
  std::string path_;
  std::optional<std::string> backup_path_;
  std::optional<std::string> model_path_;
  std::string target_;
  std::string folder_;
  std::optional<Ownership> existing_;
  // The new file's name until it is in place or removed; changed only under the lock that
  // EndRemovingUnfinishedSaves takes.
  std::string temporary_;
  int fd_ = -1;
  // A second descriptor of the new file that holds the lock marking it as a live save's,
  // from its creation until it is in place or removed: past the close of `fd_`.
  int claim_fd_ = -1;
  // From Open until the new file is in place or abandoned: no other copy of the program
  // writes the folder meanwhile.
  std::optional<SharedFolderTransaction> transaction_;
};

// Removes the new files of every replacement of the current context not yet committed, for
// a run that is ending before they could be: the old files stay as they are.
void AbandonUnfinishedSaves();

// The whole replacement in one call.
base::Result<void> SaveFileAtomically(const std::string& path, std::span<const char> bytes,
                                      std::optional<std::string> backup_path = std::nullopt);

}  // namespace store
