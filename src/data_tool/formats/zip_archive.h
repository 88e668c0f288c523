// The zip container of the spreadsheet formats, over libzip: entries read as streams of
// pieces, and an archive written entry by entry.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"

struct zip;

namespace data_tool {

class ZipReader {
 public:
  // An archive in a file, or held in memory (which must outlive the reader).
  static base::Result<std::unique_ptr<ZipReader>> OpenFile(const std::string& path);
  static base::Result<std::unique_ptr<ZipReader>> OpenBytes(std::string_view bytes);
  ~ZipReader();

  bool Has(const std::string& name) const;
  // Passes the entry's uncompressed bytes to `piece` in order; fails when reading failed,
  // or with the failure of `piece`, which stops the reading.
  base::Result<void> Read(const std::string& name,
                          const std::function<base::Result<void>(std::string_view)>& piece) const;
  // The whole of a small entry, refused past `most` bytes.
  base::Result<std::string> ReadSmall(const std::string& name, std::size_t most) const;

 private:
  explicit ZipReader(zip* archive) : archive_(archive) {}
  zip* archive_;
};

class ZipWriter {
 public:
  // Starts a new archive at `path` (emptied first).
  static base::Result<std::unique_ptr<ZipWriter>> Create(const std::string& path);
  ~ZipWriter();

  // Adds an entry from memory or from a file; `stored` keeps it uncompressed. The bytes or
  // the file must stay until Finish.
  bool AddBytes(const std::string& name, std::string_view bytes, bool stored = false);
  bool AddFile(const std::string& name, const std::string& path);
  // Writes the archive.
  base::Result<void> Finish();

 private:
  explicit ZipWriter(zip* archive) : archive_(archive) {}
  bool Added(long long index, bool stored);
  zip* archive_;
};

}  // namespace data_tool
