// The two files kept for a catalogue: "<id>.written", what this machine last wrote (the
// file's identity, to know it again at no cost, and a summary of its records under the key
// of the run that wrote it, to know a copy of it too), and "<id>.ancestor", the common
// ancestor's digests. Each begins with a line that names its kind and the catalogue's full
// path, so a file of another catalogue or of another version is never taken for this one's.
#include "store/common_ancestor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "store/program_info.h"
#include "store/unsaved_changes.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace store {

namespace {

// The fields after the header carry no tags or lengths, so a change of their order or size needs a
// new number here; otherwise an older file would pass TakeLine and be misread.
constexpr const char* kWrittenKind = "zandrel written 1";
constexpr const char* kAncestorKind = "zandrel ancestor 1";

// What tells a file again without reading it: a save makes a new file, so another save, a
// sync folder's or a copy's, gives it another inode or time.
struct FileIdentity {
  // Five fields of eight bytes each leave no padding, so the struct can go to the state file as
  // its raw bytes and come back equal.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t seconds = 0;
  std::int64_t nanoseconds = 0;

  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat info;
  // stat follows a symbolic link, so a linked data file is known by its target; a folder or a
  // device has no identity here.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return FileIdentity{
      static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
      static_cast<std::uint64_t>(info.st_size), info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

// What this machine last wrote as the catalogue.
struct OwnWrite {
  FileIdentity identity;
  // The summary can only be compared with digests made under this same key, so the key is stored
  // beside it and a later run digests with it again.
  DigestKey key;
  std::uint64_t records = 0;
  std::array<std::uint64_t, 2> summary{};
};

// Hashes the digests as one run of bytes, so the order of the records counts as well as their
// content.
std::array<std::uint64_t, 2> Summary(std::span<const RecordDigest> digests) {
  const XXH128_hash_t hash = XXH3_128bits(digests.data(), digests.size_bytes());
  return {hash.low64, hash.high64};
}

std::string FullPath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path full =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  return error ? path : full.string();
}

// The name both files of a catalogue share, in the versions folder ("" without one).
std::string FilesOf(const std::string& full_path) {
  const std::string state = StateFolder();
  if (state.empty()) {
    return std::string();
  }
  // Sixteen hex digits and the closing null. The zero padding keeps the length fixed: a hash of
  // 0x2a gives "000000000000002a". Two paths that shared a hash would share this name, and the
  // full path inside the file then tells them apart.
  char id[17];
  std::snprintf(id, sizeof id, "%016llx",
                static_cast<unsigned long long>(XXH3_64bits(full_path.data(), full_path.size())));
  return state + "/versions/" + id;
}

// The bytes of a state file, written and read field by field.
class Fields {
 public:
  Fields() = default;
  explicit Fields(std::string bytes) : bytes_(std::move(bytes)) {}

  template <typename T>
  void Put(const T& value) {
    // Copies the value's memory as it is, in this machine's byte order, so T must be a plain type
    // without pointers.
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void PutBytes(const void* data, std::size_t size) {
    bytes_.append(static_cast<const char*>(data), size);
  }
  void PutLine(const std::string& line) { bytes_ += line + '\n'; }

  template <typename T>
  bool Take(T& value) {
    return TakeBytes(&value, sizeof value);
  }
  bool TakeBytes(void* data, std::size_t size) {
    // at_ never passes the end, so the subtraction cannot wrap. A refused take moves nothing and
    // leaves the target untouched.
    if (bytes_.size() - at_ < size) {
      return false;
    }
    std::memcpy(data, bytes_.data() + at_, size);
    at_ += size;
    return true;
  }
  bool TakeLine(const std::string& line) {
    // compare shortens its range at the end of the bytes, so a file cut within the line simply
    // differs. For "zandrel written 1" it checks 18 characters, newline included, which is also
    // how far at_ then moves.
    if (bytes_.compare(at_, line.size() + 1, line + '\n') != 0) {
      return false;
    }
    at_ += line.size() + 1;
    return true;
  }
  std::size_t left() const { return bytes_.size() - at_; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

std::optional<Fields> ReadState(const std::string& path, const char* kind,
                                const std::string& full_path) {
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  Fields fields(std::move(bytes).str());
  // The lines are taken in the order they were put. On success the position stands just behind
  // them, so the caller's first Take reads the first field.
  if (in.bad() || !fields.TakeLine(kind) || !fields.TakeLine(full_path)) {
    return std::nullopt;
  }
  return fields;
}

// Replaces the state file at `path` in one step, readable by the user alone: the digests
// and keys are nobody else's business.
void WriteState(const std::string& path, const Fields& fields) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  // The process id keeps two running processes from writing into the same temporary file. It lies
  // in the same folder as the target because rename cannot cross file systems.
  const std::string temporary = path + ".new-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    return;
  }
  const std::string& bytes = fields.bytes();
  // A short write counts as a failure and is not continued; the state file already in place then
  // stays as it was.
  const bool written =
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  // The order matters: close runs first, so the descriptor is released in every case, and rename
  // is reached only when all the bytes were written and close reported no error. Readers therefore
  // see the former file or the complete new one.
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
  }
}

std::optional<OwnWrite> ReadOwnWrite(const std::string& full_path) {
  const std::string files = FilesOf(full_path);
  if (files.empty()) {
    return std::nullopt;
  }
  std::optional<Fields> fields = ReadState(files + ".written", kWrittenKind, full_path);
  OwnWrite own;
  // Takes the fields in the order WriteOwnWrite puts them. Bytes left over refuse the file just as
  // missing ones do.
  if (!fields || !fields->Take(own.identity) ||
      !fields->TakeBytes(own.key.bytes.data(), own.key.bytes.size()) ||
      !fields->Take(own.records) || !fields->Take(own.summary) || fields->left() != 0) {
    return std::nullopt;
  }
  return own;
}

void WriteOwnWrite(const std::string& full_path, const OwnWrite& own) {
  Fields fields;
  fields.PutLine(kWrittenKind);
  fields.PutLine(full_path);
  fields.Put(own.identity);
  fields.PutBytes(own.key.bytes.data(), own.key.bytes.size());
  fields.Put(own.records);
  fields.Put(own.summary);
  // Needs a state folder: without one FilesOf is empty and this would name a plain ".written" in
  // the working folder. NoteOwnWrite checks that before it gets here, for WriteAncestor too.
  WriteState(FilesOf(full_path) + ".written", fields);
}

void WriteAncestor(const std::string& full_path, const KnownVersion& version) {
  Fields fields;
  fields.PutLine(kAncestorKind);
  fields.PutLine(full_path);
  fields.PutBytes(version.key.bytes.data(), version.key.bytes.size());
  fields.Put(static_cast<std::uint8_t>(version.existed));
  // The count goes ahead of the digests so that CommonAncestor can check it against the bytes that
  // follow.
  fields.Put(static_cast<std::uint64_t>(version.records.size()));
  fields.PutBytes(version.records.data(), version.records.size() * sizeof(RecordDigest));
  WriteState(FilesOf(full_path) + ".ancestor", fields);
}

bool HoldsWrite(const OwnWrite& own, const std::string& path) {
  // The cheap test: a match spares reading the file. A file without an identity never matches, and
  // the slower test below decides.
  if (IdentityOf(path) == own.identity) {
    return true;
  }
  const std::optional<KnownVersion> version = VersionOfFile(path, own.key);
  // The check of existed matters for an empty catalogue: a missing file also gives zero records
  // and the same summary, and would otherwise pass as our write.
  return version && version->existed && version->records.size() == own.records &&
         Summary(version->records) == own.summary;
}

}  // namespace

std::optional<KnownVersion> VersionOfFile(const std::string& path, const DigestKey& key) {
  KnownVersion version;
  version.key = key;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is a known version, with existed false and no records; any other failure to
    // open means nothing can be told.
    return errno == ENOENT ? std::optional(version) : std::nullopt;
  }
  version.existed = true;
  constexpr std::size_t kBatch = 4096;
  std::vector<char> bytes(kBatch * kRecordSize);
  std::size_t held = 0;
  for (;;) {
    // Reads behind the bytes held over from the last round. Those are always less than one record,
    // so there is room left and a result of 0 can only mean the end of the file.
    const ssize_t got = ::read(fd, bytes.data() + held, bytes.size() - held);
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    held += static_cast<std::size_t>(got);
    const std::size_t whole = held / kRecordSize;
    for (std::size_t i = 0; i < whole; ++i) {
      version.records.push_back(DigestRecord(bytes.data() + i * kRecordSize, key));
    }
    // Moves the cut record to the front so the next read completes it. With records of 100 bytes,
    // 250 held bytes would give two digests and leave 50. A piece still incomplete at the end of
    // the file is dropped.
    std::memmove(bytes.data(), bytes.data() + whole * kRecordSize, held - whole * kRecordSize);
    held -= whole * kRecordSize;
    if (got == 0) {
      break;
    }
  }
  ::close(fd);
  return version;
}

void NoteOwnWrite(const std::string& data_path, const char* backup_path,
                  std::span<const RecordDigest> written, const KnownVersion* taken_in) {
  const std::string full_path = FullPath(data_path);
  if (FilesOf(full_path).empty()) {
    return;
  }
  // The ancestor is settled before WriteOwnWrite below, because HoldsOwnLastWrite needs the note
  // of the previous write; once that is replaced, our own former file would look like one from
  // elsewhere.
  if (taken_in != nullptr) {
    WriteAncestor(full_path, *taken_in);
  } else if (backup_path != nullptr && IdentityOf(backup_path) &&
             !HoldsOwnLastWrite(data_path, backup_path)) {
    if (const std::optional<KnownVersion> replaced = VersionOfFile(backup_path)) {
      WriteAncestor(full_path, *replaced);
    }
  }
  // Looked up after the replacement, so this is the identity of the new file. Without it the
  // former note stays.
  const std::optional<FileIdentity> identity = IdentityOf(data_path);
  if (!identity) {
    return;
  }
  WriteOwnWrite(full_path, OwnWrite{.identity = *identity,
                                    .key = ProcessDigestKey(),
                                    .records = written.size(),
                                    .summary = Summary(written)});
}

bool HoldsOwnLastWrite(const std::string& data_path, const std::string& path) {
  // data_path only selects the note; path is the file examined, which may be the data file itself,
  // its backup or a copy.
  const std::optional<OwnWrite> own = ReadOwnWrite(FullPath(data_path));
  return own && HoldsWrite(*own, path);
}

std::optional<KnownVersion> CommonAncestor(const std::string& data_path) {
  const std::string full_path = FullPath(data_path);
  const std::string files = FilesOf(full_path);
  if (files.empty()) {
    return std::nullopt;
  }
  std::optional<Fields> fields = ReadState(files + ".ancestor", kAncestorKind, full_path);
  KnownVersion version;
  std::uint8_t existed = 0;
  std::uint64_t count = 0;
  // The count must account for exactly the bytes left: a count of 3 followed by two and a half
  // digests is refused as a file cut short.
  if (!fields || !fields->TakeBytes(version.key.bytes.data(), version.key.bytes.size()) ||
      !fields->Take(existed) || !fields->Take(count) ||
      fields->left() != count * sizeof(RecordDigest)) {
    return std::nullopt;
  }
  version.existed = existed != 0;
  version.records.resize(count);
  // The result needs no check, since the length asked for is what is left.
  fields->TakeBytes(version.records.data(), fields->left());
  return version;
}

}  // namespace store
