// Reading the picture file whole, its size learnt first so that one read takes it all.
#include "store/picture_file.h"
#include "store/regular_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

namespace store {

namespace {

// Closes the file on every return path; unique_ptr doesn't call it for a null pointer.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

base::Result<void> ReadPictureFile(std::vector<std::uint8_t>& picture, const char* path) {
  File file(OpenRegularFile(path));
  if (!file) {
    return base::FileFailure(base::Step::kOpen, errno);
  }
  struct stat status {};
  if (fstat(fileno(file.get()), &status) != 0) {
    return base::FileFailure(base::Step::kRead, errno);
  }
  // The sign is tested before the cast, which would turn a negative size into a huge one. The
  // largest size accepted is 65535.
  if (status.st_size < 0 || static_cast<std::size_t>(status.st_size) >= kPictureSizeLimit) {
    return base::FileFailure(base::Step::kRead, EFBIG);
  }
  const auto length = static_cast<std::size_t>(status.st_size);
  try {
    picture.resize(length);
  } catch (const std::bad_alloc&) {
    return base::FileFailure(base::Step::kRead, ENOMEM);
  }
  // The vector is cut to the bytes that arrived, so after a read error it holds the part before
  // the failure. Bytes added to the file since fstat are not read.
  picture.resize(std::fread(picture.data(), 1, length, file.get()));
  if (std::ferror(file.get()) != 0) {
    return base::FileFailure(base::Step::kRead, errno);
  }
  return base::Ok();
}

}  // namespace store
