// Loading and saving the catalogue for the tool, over the store's record codec and its
// atomic replacement of the data file.
#include "data_tool/catalogue_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "store/atomic_file.h"
#include "store/catalogue.h"

namespace data_tool {

namespace {

constexpr std::size_t kRecordsPerRead = 4096;
constexpr std::size_t kRecordsPerWrite = 4096;

std::string InFolder(const std::string& folder, const char* path) {
  if (folder.empty() || folder == ".") {
    return path;
  }
  std::string joined = folder;
  if (!joined.ends_with('/')) {
    joined += '/';
  }
  return joined + path;
}

std::string Reason(int error) {
  return std::strerror(error);
}

// Reads up to `size` bytes, retrying interrupted and short reads; answers the bytes read or
// -1 on an error.
ssize_t ReadFully(int fd, char* into, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, into + got, size - got);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return -1;
    }
    if (n == 0) {
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// Which file stands at `path`: its device and inode, or nothing when there is none.
std::optional<std::pair<dev_t, ino_t>> FileIdentity(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return std::make_pair(info.st_dev, info.st_ino);
}

// The message for a failed save. The last step, syncing the folder, fails after the new
// file took the old one's place: then the data file has changed, and the user must know.
std::string SaveFailure(char letter, int error, bool replaced) {
  if (replaced) {
    return std::string("the new data file is in place but may not be on the disk yet (") +
           Reason(error) + ")";
  }
  const char* step = letter == store::kOpenFailed    ? "could not create the new data file"
                     : letter == store::kWriteFailed ? "could not write the new data file"
                                                     : "could not put the new data file in place";
  return std::string(step) + " (" + Reason(error) + "); the data file is unchanged";
}

}  // namespace

DataFile::DataFile(const std::string& folder)
    : path(InFolder(folder, store::kDataFilePath)),
      backup(InFolder(folder, store::kDataBackupPath)) {}

LoadedCatalogue LoadCatalogue(const DataFile& file) {
  LoadedCatalogue loaded;
  // Never blocks on a FIFO or a device: only a regular file is read.
  int fd = ::open(file.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    loaded.missing = errno == ENOENT;
    loaded.error = Reason(errno);
    return loaded;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    loaded.error = S_ISDIR(info.st_mode) ? "is a folder, not a data file"
                                         : "is not a regular file, so not a data file";
    ::close(fd);
    return loaded;
  }
  loaded.records.reserve(static_cast<std::size_t>(info.st_size) / store::kRecordSize);
  std::vector<char> buffer(kRecordsPerRead * store::kRecordSize);
  std::size_t carried = 0;
  for (;;) {
    ssize_t n = ReadFully(fd, buffer.data() + carried, buffer.size() - carried);
    if (n < 0) {
      loaded.unreadable = true;
      loaded.error = "reading record " + std::to_string(loaded.records.size() + 1) + " failed (" +
                     Reason(errno) + ")";
      break;
    }
    std::size_t available = carried + static_cast<std::size_t>(n);
    std::size_t whole = available / store::kRecordSize;
    for (std::size_t i = 0; i < whole; ++i) {
      store::DecodeRecord(buffer.data() + i * store::kRecordSize, loaded.records.emplace_back());
    }
    carried = available - whole * store::kRecordSize;
    if (n == 0 || available < buffer.size()) {
      loaded.extra_bytes = carried;
      break;
    }
  }
  ::close(fd);
  return loaded;
}

std::optional<std::string> SaveCatalogue(const DataFile& file,
                                         const std::vector<store::program_info>& records) {
  const auto before = FileIdentity(file.path);
  store::AtomicFile out(file.path, file.backup);
  if (auto failed = out.Open()) {
    return SaveFailure(*failed, errno, false);
  }
  std::vector<char> buffer(kRecordsPerWrite * store::kRecordSize);
  std::size_t used = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    store::EncodeRecord(records[i], buffer.data() + used);
    used += store::kRecordSize;
    if (used == buffer.size() || i + 1 == records.size()) {
      if (auto failed = out.Write(buffer.data(), used)) {
        return SaveFailure(*failed, errno, false);
      }
      used = 0;
    }
  }
  if (auto failed = out.Commit()) {
    const int error = errno;
    return SaveFailure(*failed, error, FileIdentity(file.path) != before);
  }
  return std::nullopt;
}

}  // namespace data_tool
