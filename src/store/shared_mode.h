// The access a file made beside a data file takes from it: in a catalogue folder that a group
// shares, every file the writers make (the lock, the backup, a copy of unsaved changes, an
// export) must let each member of the group do what the data file lets them do, whatever
// the umask of the member who happened to create it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace store {

// The group and permission bits of a regular file.
struct FileAccess {
  gid_t group;
  mode_t mode;  // the permission bits only (no set-id or sticky bits)
};

// What the regular file at `path` (followed through links) has; nothing when there is none.
std::optional<FileAccess> AccessOf(const std::string& path);

// Gives the open file `fd` the group and permission bits of the data file at `data_path`,
// with `mask` applied to the bits (0666: the read and write bits only). Answers false, with
// errno, only when the bits could not be set; a group this process may not give (it is no
// member of it) leaves the file's own. Nothing to do, and true, when there is no data file:
// a first file then keeps what the umask gave it.
bool ShareLikeDataFile(int fd, const std::string& data_path, mode_t mask = 0666);

}  // namespace store
