// The zip reader and writer over libzip.
#include "data_tool/formats/zip_archive.h"

#include <zip.h>

#include <vector>

namespace data_tool {

namespace {

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // Copied before zip_error_fini, which releases the text that zip_error_strerror returned.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

constexpr std::size_t kPiece = 1 << 16;

}  // namespace

// With no archive to ask when opening fails, libzip gives the reason as a bare code, which
// ZipErrorText turns into words.
base::Result<std::unique_ptr<ZipReader>> ZipReader::OpenFile(const std::string& path) {
  int code = 0;
  zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (archive == nullptr) {
    return base::Fail("is not a zip archive that can be read (" + ZipErrorText(code) + ")");
  }
  return std::unique_ptr<ZipReader>(new ZipReader(archive));
}

base::Result<std::unique_ptr<ZipReader>> ZipReader::OpenBytes(std::string_view bytes) {
  zip_error_t problem;
  zip_error_init(&problem);
  // The 0 leaves the bytes with the caller: libzip reads them in place and does not free them.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &problem);
  zip* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &problem) : nullptr;
  if (archive == nullptr) {
    base::Failure failure = base::Fail(std::string("is not a zip archive that can be read (") +
                                       zip_error_strerror(&problem) + ")");
    // An opened archive takes over the source; after a failed open it is still ours to free. The
    // message is built above, before `problem` is released.
    if (source != nullptr) {
      zip_source_free(source);
    }
    zip_error_fini(&problem);
    return failure;
  }
  zip_error_fini(&problem);
  return std::unique_ptr<ZipReader>(new ZipReader(archive));
}

ZipReader::~ZipReader() {
  zip_discard(archive_);
}

bool ZipReader::Has(const std::string& name) const {
  // No flags, so the name must match exactly, case and folders included.
  return zip_name_locate(archive_, name.c_str(), 0) >= 0;
}

base::Result<void> ZipReader::Read(
    const std::string& name,
    const std::function<base::Result<void>(std::string_view)>& piece) const {
  zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
  if (file == nullptr) {
    return base::Fail(name + " cannot be read from the archive (" + zip_strerror(archive_) + ")");
  }
  std::vector<char> buffer(kPiece);
  base::Result<void> read;
  // Ends at a read error, at the end of the entry or when `piece` fails. All three leave through
  // the one zip_fclose below, with `read` holding the outcome.
  while (read.ok()) {
    const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
    if (got < 0) {
      read =
          base::Fail(name + " cannot be read from the archive (" + zip_file_strerror(file) + ")");
    } else if (got == 0) {
      break;
    } else {
      // The view is good only during the call, since the next read overwrites the buffer.
      read = piece(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
  }
  zip_fclose(file);
  return read;
}

base::Result<std::string> ZipReader::ReadSmall(const std::string& name, std::size_t most) const {
  std::string out;
  TRY(Read(name, [&](std::string_view bytes) -> base::Result<void> {
    // Checked before appending, on bytes really unpacked, so `out` never grows past `most`. With a
    // limit of 100000, a first piece of 65536 is kept and a second of 40000 makes 105536 and is
    // refused; an entry of exactly `most` bytes passes. The failure also stops Read.
    if (out.size() + bytes.size() > most) {
      return base::Fail(name + " is larger than " + std::to_string(most) + " bytes");
    }
    out.append(bytes);
    return base::Ok();
  }));
  return out;
}

base::Result<std::unique_ptr<ZipWriter>> ZipWriter::Create(const std::string& path) {
  int code = 0;
  zip* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) {
    return base::Fail("cannot be created (" + ZipErrorText(code) + ")");
  }
  return std::unique_ptr<ZipWriter>(new ZipWriter(archive));
}

// Without a successful Finish the pending entries are dropped and nothing is written.
ZipWriter::~ZipWriter() {
  if (archive_ != nullptr) {
    zip_discard(archive_);
  }
}

// Takes the result of zip_file_add as it is: a negative index means the entry was not added, and
// the caller answers false.
bool ZipWriter::Added(long long index, bool stored) {
  if (index < 0) {
    return false;
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  // A fixed time, so an export of the same catalogue is the same file byte for byte.
  return zip_file_set_mtime(archive_, entry, 0x5000'0000, 0) == 0 &&
         zip_set_file_compression(archive_, entry, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) == 0;
}

bool ZipWriter::AddBytes(const std::string& name, std::string_view bytes, bool stored) {
  // The bytes are not copied. Libzip reads them when Finish closes the archive.
  zip_source_t* source = zip_source_buffer(archive_, bytes.data(), bytes.size(), 0);
  if (source == nullptr) {
    return false;
  }
  const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  // The archive owns the source once the entry is added; after a failure it must be freed here.
  if (index < 0) {
    zip_source_free(source);
  }
  return Added(index, stored);
}

bool ZipWriter::AddFile(const std::string& name, const std::string& path) {
  // From offset 0 with length -1, which means to the end of the file.
  zip_source_t* source = zip_source_file(archive_, path.c_str(), 0, -1);
  if (source == nullptr) {
    return false;
  }
  const zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
  }
  return Added(index, false);
}

base::Result<void> ZipWriter::Finish() {
  // Entries are compressed and written here, so a source that cannot be read shows up only now. On
  // failure the archive stays open: its error text is still needed, and the destructor discards
  // it.
  if (zip_close(archive_) != 0) {
    return base::Fail(std::string("the archive cannot be written (") + zip_strerror(archive_) +
                      ")");
  }
  // zip_close has freed the archive; null keeps the destructor from discarding it again.
  archive_ = nullptr;
  return base::Ok();
}

}  // namespace data_tool
