// The zip container of the spreadsheet formats, over libzip: entries read as streams of
// pieces, and an archive written entry by entry.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace data_tool {

class ZipReader {
 public:
  // An archive in a file, or held in memory (which must outlive the reader).
  static std::unique_ptr<ZipReader> OpenFile(const std::string& path, std::string& error);
  static std::unique_ptr<ZipReader> OpenBytes(std::string_view bytes, std::string& error);
  ~ZipReader();

  bool Has(const std::string& name) const;
  // Passes the entry's uncompressed bytes to `piece` in order; answers why reading failed
  // (or `piece` answered false, with its own reason), if it did.
  std::optional<std::string> Read(
      const std::string& name,
      const std::function<std::optional<std::string>(std::string_view)>& piece) const;
  // The whole of a small entry, refused past `most` bytes.
  std::optional<std::string> ReadSmall(const std::string& name, std::size_t most,
                                       std::string& out) const;

 private:
  explicit ZipReader(zip* archive) : archive_(archive) {}
  zip* archive_;
};

class ZipWriter {
 public:
  // Starts a new archive at `path` (emptied first).
  static std::unique_ptr<ZipWriter> Create(const std::string& path, std::string& error);
  ~ZipWriter();

  // Adds an entry from memory or from a file; `stored` keeps it uncompressed. The bytes or
  // the file must stay until Finish.
  bool AddBytes(const std::string& name, std::string_view bytes, bool stored = false);
  bool AddFile(const std::string& name, const std::string& path);
  // Writes the archive; answers why that failed, if it did.
  std::optional<std::string> Finish();

 private:
  explicit ZipWriter(zip* archive) : archive_(archive) {}
  bool Added(long long index, bool stored);
  zip* archive_;
};

}  // namespace data_tool
