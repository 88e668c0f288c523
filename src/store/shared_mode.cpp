// Aligning a file's group and mode with the data file's.
#include "store/shared_mode.h"

#include <sys/stat.h>
#include <unistd.h>

namespace store {

std::optional<FileAccess> AccessOf(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return FileAccess{info.st_gid, static_cast<mode_t>(info.st_mode & 0777)};
}

bool ShareLikeDataFile(int fd, const std::string& data_path, mode_t mask) {
  const std::optional<FileAccess> access = AccessOf(data_path);
  if (!access) {
    return true;
  }
  // The group first: a change of group by someone other than root may clear bits.
  [[maybe_unused]] const bool grouped = ::fchown(fd, static_cast<uid_t>(-1), access->group) == 0;
  return ::fchmod(fd, access->mode & mask) == 0;
}

}  // namespace store
