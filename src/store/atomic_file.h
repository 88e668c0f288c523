// Replacing a file so that a failure at any step leaves the previous file whole: the new
// contents go to a fresh file beside the old one, which takes the old one's place only when
// it is complete and on the disk.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "store/shared_folder.h"

namespace store {

// The failure letters a save answers, as FileError shows them.
inline constexpr char kOpenFailed = 'O';   // creating the folder or the new file
inline constexpr char kWriteFailed = 'W';  // writing the new file or pushing it to the disk
inline constexpr char kCloseFailed = 'C';  // closing it or putting it in place

// One replacement of `path` (of the file it leads to, when it is a symbolic link), written
// in pieces: Open, Write as often as needed, Commit. The new file keeps the old one's
// owner, group and mode; a file this process could not open for writing is refused.
// Each step answers nothing on success or the failure letter; after a failure the new file
// is already removed and the old one untouched, so the caller may end the program at once.
// An object dropped before Commit removes its new file too.
class AtomicFile {
 public:
  // With `backup_path`, the file that Commit replaces stays there as one generation of
  // backup. Missing folders on the way to `path` are created by Open.
  explicit AtomicFile(std::string path, std::optional<std::string> backup_path = std::nullopt);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  std::optional<char> Open();
  std::optional<char> Write(const char* data, std::size_t size);
  std::optional<char> Commit();

  // Closes and removes the new file; the old one stays. Commit is then a write failure.
  void Abandon();

 private:
  // What the replaced file had, for the new one to keep.
  struct Ownership {
    uid_t owner;
    gid_t group;
    mode_t mode;
  };

  bool LearnExisting();
  std::optional<char> Fail(char letter);
  void KeepBackup();

  std::string path_;
  std::optional<std::string> backup_path_;
  std::string target_;
  std::string folder_;
  std::optional<Ownership> existing_;
  std::string temporary_;
  int fd_ = -1;
  // From Open until the new file is in place or abandoned: no other copy of the program
  // writes the folder meanwhile.
  std::optional<SharedFolderTransaction> transaction_;
};

// Removes the new files of every replacement not yet committed, for a run that is ending
// before they could be: the old files stay as they are.
void AbandonUnfinishedSaves();

// The whole replacement in one call.
std::optional<char> SaveFileAtomically(const std::string& path, std::span<const char> bytes,
                                       std::optional<std::string> backup_path = std::nullopt);

}  // namespace store
