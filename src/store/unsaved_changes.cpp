// The copy of unsaved changes and the note beside it of what it started from:
//   data/program.dat.unsaved-<run>        the records, in the data file's own format
//   data/program.dat.unsaved-<run>.base   a few lines of text: the data file's full path, its
//                                         size and the digests of its records when the run
//                                         last matched it, with the key they were made with,
//                                         so a restore can merge with a data file that
//                                         changed since
// Both are written as new files and renamed into place, the note first, so a copy found is
// always whole and its note, when it has one, is its own. A copy set aside is renamed
// program.dat.set-aside-<run>, its note with it.
#include "store/unsaved_changes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string_view>
#include <tuple>

#include "store/context.h"
#include "store/file_ops.h"
#include "store/record_fields.h"

namespace store {

namespace {

constexpr const char* kCopyPrefix = "program.dat.unsaved";
constexpr const char* kSetAsidePrefix = "program.dat.set-aside";
constexpr const char* kBaseSuffix = ".base";
constexpr const char* kNoteHeading = "zandrel unsaved copy 2";
// The heading of the notes of older versions, whose unkeyed 64-bit digests this version does
// not make: such a note still says which catalogue its copy belongs to, but not what it
// started from.
constexpr const char* kUnkeyedNoteHeading = "zandrel unsaved copy 1";
constexpr const char* kKeyLabel = "key: ";

// The records a copy encodes at once, as a save does.
constexpr std::size_t kRecordsPerPiece = 8192;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A data file's full path, as a copy in the state folder names the catalogue it belongs to.
std::string FullPathOf(const std::string& data_file) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(data_file, error);
  if (error) {
    return data_file;
  }
  std::filesystem::path folder = std::filesystem::weakly_canonical(full.parent_path(), error);
  return error ? full.string() : (folder / full.filename()).string();
}

// A name for this run no other run takes: the time it was chosen, the machine and the
// process, so two copies of the program, here or on another machine of a shared folder,
// never meet.
// The number of this run's process. A page in the browser has no process of its own (every
// page answers the same number), so there a random one stands for it: otherwise a page
// opened again within the second a closed one kept its changes would take that copy for
// its own and never offer it.
unsigned long ProcessNumber() {
#if defined(__EMSCRIPTEN__)
  return std::random_device{}();
#else
  return static_cast<unsigned long>(::getpid());
#endif
}

// The machine's name as a run's name holds it: letters, digits and dashes.
std::string ThisHost() {
  char host[64] = "";
  if (::gethostname(host, sizeof host - 1) != 0) {
    return std::string();
  }
  std::string name;
  for (const char* c = host; *c != '\0'; ++c) {
    name += std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' ? *c : '_';
  }
  return name;
}

std::string RunName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = std::string("data/") + kCopyPrefix + "-" + stamp + "-" + ThisHost();
  // Appended in two steps: GCC 12 warns falsely (-Wrestrict) on "-" + std::string here.
  name += '-';
  name += std::to_string(ProcessNumber());
  return name;
}

// What a new copy takes from the data file: its permission bits and its group, so a
// private catalogue has a private copy. Without a data file, what a new file gets.
struct Likeness {
  mode_t mode = 0666;
  gid_t group = static_cast<gid_t>(-1);
  bool from_data_file = false;
};

Likeness LikeTheDataFile() {
  Likeness like;
  struct stat info;
  if (::stat(kDataFilePath, &info) == 0 && S_ISREG(info.st_mode)) {
    like.mode = info.st_mode & 0777;
    like.group = info.st_gid;
    like.from_data_file = true;
  }
  return like;
}

// Writes a new file and renames it over `path`: whatever stood there (a link, a FIFO, a file
// of another user's) is replaced, never written through. `write` fills the open file.
base::Result<void> WriteFreshFile(const std::string& path, const Likeness& like,
                                  const std::function<base::Result<void>(FileOps&, int)>& write) {
  FileOps& ops = ActiveFileOps();
  const std::string temporary = FolderOf(path) + "/." + NameOf(path) + ".tmp";
  ops.Remove(temporary.c_str());  // one a killed run of this name left
  // Private until it has the data file's mode; with no data file the umask decides.
  const int fd = ops.OpenExclusive(temporary.c_str(), like.from_data_file ? 0600 : like.mode);
  if (fd < 0) {
    return base::FileFailure(base::Step::kOpen, errno);
  }
  auto fail = [&](base::Step step, int error, bool open) {
    if (open) {
      ops.Close(fd);
    }
    ops.Remove(temporary.c_str());
    return base::FileFailure(step, error);
  };
  if (like.from_data_file &&
      !ops.SetOwnerAndMode(fd, static_cast<uid_t>(-1), like.group, like.mode)) {
    return fail(base::Step::kOpen, errno, true);
  }
  if (base::Result<void> written = write(ops, fd); !written.ok()) {
    return fail(written.step(), written.error(), true);
  }
  if (!ops.Sync(fd)) {
    return fail(base::Step::kWrite, errno, true);
  }
  if (!ops.Close(fd)) {
    return fail(base::Step::kClose, errno, false);
  }
  if (!ops.Rename(temporary.c_str(), path.c_str())) {
    return fail(base::Step::kClose, errno, false);
  }
  // The file is in place now, so it counts as kept: writing it again elsewhere would only
  // offer the same changes twice. The folder's sync is what a run that is ending can still do.
  [[maybe_unused]] const bool synced = ops.SyncFolder(FolderOf(path).c_str());
  return base::Ok();
}

base::Result<void> WriteRecords(FileOps& ops, int fd, const program_info* first) {
  const std::unique_ptr<char[]> buffer(new char[kRecordsPerPiece * kRecordSize]);
  std::size_t used = 0;
  for (const program_info* node = first; node != nullptr; node = node->next) {
    EncodeRecord(*node, buffer.get() + used);
    used += kRecordSize;
    if (used == kRecordsPerPiece * kRecordSize || node->next == nullptr) {
      if (!ops.Write(fd, buffer.get(), used)) {
        return base::FileFailure(base::Step::kWrite, errno);
      }
      used = 0;
    }
  }
  return base::Ok();
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * size);
  for (std::size_t i = 0; i < size; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0xF];
  }
  return hex;
}

// The bytes the hexadecimal `hex` spells, exactly `size` of them, or false.
bool FromHex(std::string_view hex, unsigned char* bytes, std::size_t size) {
  auto digit = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  if (hex.size() != 2 * size) {
    return false;
  }
  for (std::size_t i = 0; i < size; ++i) {
    const int high = digit(hex[2 * i]);
    const int low = digit(hex[2 * i + 1]);
    if (high < 0 || low < 0) {
      return false;
    }
    bytes[i] = static_cast<unsigned char>(high << 4 | low);
  }
  return true;
}

// A digest as a line of the note: its two halves in hexadecimal, 32 digits.
std::string DigestLine(const RecordDigest& digest) {
  char line[40];
  std::snprintf(line, sizeof line, "%016" PRIx64 "%016" PRIx64 "\n", digest.value, digest.rest);
  return line;
}

bool HalfFromHex(std::string_view hex, std::uint64_t& half) {
  const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), half, 16);
  return error == std::errc() && end == hex.data() + hex.size();
}

std::optional<RecordDigest> DigestFromLine(std::string_view line) {
  RecordDigest digest;
  if (line.size() != 32 || !HalfFromHex(line.substr(0, 16), digest.value) ||
      !HalfFromHex(line.substr(16), digest.rest)) {
    return std::nullopt;
  }
  return digest;
}

std::string NoteText(const std::optional<CopyBase>& base) {
  std::string text = std::string(kNoteHeading) + "\ndata file: " + DataFileFullPath() + "\n";
  if (!base) {
    return text + "based on: no data file\n";
  }
  text += "based on: " + std::to_string(base->records.size()) + " records, " +
          std::to_string(base->size) + " bytes\n";
  text += kKeyLabel + Hex(base->key.bytes.data(), base->key.bytes.size()) + "\n";
  text.reserve(text.size() + base->records.size() * 33);
  for (const RecordDigest& digest : base->records) {
    text += DigestLine(digest);
  }
  return text;
}

// The note of a copy, read back: the data file it belongs to and, when it says, what it
// started from (`base` nothing when that was no data file).
struct Note {
  std::string data_file;
  bool says_base = false;
  std::optional<CopyBase> base;
};

// What the note says the copy started from, after its "based on" line.
std::optional<CopyBase> ReadBase(std::istream& in, const std::string& based_line) {
  unsigned long long count = 0;
  unsigned long long size = 0;
  if (std::sscanf(based_line.c_str(), "based on: %llu records, %llu bytes", &count, &size) != 2) {
    return std::nullopt;
  }
  CopyBase base;
  base.size = size;
  std::string line;
  if (!std::getline(in, line) || !line.starts_with(kKeyLabel) ||
      !FromHex(std::string_view(line).substr(std::strlen(kKeyLabel)), base.key.bytes.data(),
               base.key.bytes.size())) {
    return std::nullopt;
  }
  while (base.records.size() < count && std::getline(in, line)) {
    const std::optional<RecordDigest> digest = DigestFromLine(line);
    if (!digest) {
      return std::nullopt;
    }
    base.records.push_back(*digest);
  }
  return base.records.size() == count ? std::optional(std::move(base)) : std::nullopt;
}

std::optional<Note> ReadNote(const std::string& copy_path) {
  std::ifstream in(copy_path + kBaseSuffix);
  std::string heading, data_line, based_line;
  const bool known =
      std::getline(in, heading) && (heading == kNoteHeading || heading == kUnkeyedNoteHeading);
  if (!known || !std::getline(in, data_line) || !data_line.starts_with("data file: ")) {
    return std::nullopt;
  }
  Note note;
  note.data_file = data_line.substr(std::string("data file: ").size());
  if (heading != kNoteHeading || !std::getline(in, based_line)) {
    return note;
  }
  if (based_line == "based on: no data file") {
    note.says_base = true;
    return note;
  }
  note.base = ReadBase(in, based_line);
  note.says_base = note.base.has_value();
  return note;
}

// Writes the note, then the copy at `path`; a copy that fails takes its note with it.
base::Result<void> WriteCopyIn(const std::string& path, const program_info* first,
                               const std::optional<CopyBase>& base) {
  const Likeness like = LikeTheDataFile();
  const std::string note = NoteText(base);
  base::Result<void> written =
      WriteFreshFile(path + kBaseSuffix, like, [&note](FileOps& ops, int fd) {
        return ops.Write(fd, note.data(), note.size())
                   ? base::Ok()
                   : base::FileFailure(base::Step::kWrite, errno);
      });
  if (!written.ok()) {
    return written;
  }
  written = WriteFreshFile(path, like,
                           [first](FileOps& ops, int fd) { return WriteRecords(ops, fd, first); });
  if (!written.ok()) {
    ActiveFileOps().Remove((path + kBaseSuffix).c_str());
  }
  return written;
}

bool MakeFolders(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return std::filesystem::is_directory(folder, error);
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The copies in `folder` whose names begin with `prefix`, their notes and new files left out.
std::vector<std::string> CopiesIn(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> found;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    const std::string path = folder + "/" + name;
    const bool copy_name = name == prefix || name.starts_with(prefix + "-");
    if (copy_name && !name.ends_with(kBaseSuffix) && IsRegularFile(path)) {
      found.push_back(path);
    }
  }
  return found;
}

// The host and the process a run's name ends with ("<stamp>-<host>-<process>").
struct RunOf {
  std::string host;
  long process = 0;
};

std::optional<RunOf> ParseRunName(const std::string& run) {
  constexpr std::size_t kStamp = std::string_view("YYYYmmdd-HHMMSS-").size();
  const std::size_t dash = run.rfind('-');
  if (run.size() <= kStamp || dash == std::string::npos || dash < kStamp) {
    return std::nullopt;
  }
  RunOf of{run.substr(kStamp, dash - kStamp)};
  const std::string_view number = std::string_view(run).substr(dash + 1);
  const auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size(), of.process);
  if (error != std::errc() || end != number.data() + number.size() || of.process <= 0) {
    return std::nullopt;
  }
  return of;
}

// Whether the run that was writing the new file `name` (".<copy name>[.base].tmp") is over.
bool RunIsOver(const std::string& path, const std::string& name) {
  std::string run = name.substr(std::strlen(".") + std::strlen(kCopyPrefix));
  run = run.substr(0, run.size() - std::strlen(".tmp"));
  if (run.ends_with(kBaseSuffix)) {
    run.resize(run.size() - std::strlen(kBaseSuffix));
  }
  const std::optional<RunOf> of = run.starts_with('-') ? ParseRunName(run.substr(1)) : std::nullopt;
  if (of && of->host == ThisHost()) {
    return ::kill(static_cast<pid_t>(of->process), 0) != 0 && errno == ESRCH;
  }
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && std::time(nullptr) - info.st_mtime > 60 * 60;
}

std::vector<std::string> StaleTemporariesIn(const std::string& folder) {
  std::vector<std::string> found;
  const std::string start = std::string(".") + kCopyPrefix;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    const std::string path = folder + "/" + name;
    if (name.starts_with(start) && name.ends_with(".tmp") && IsRegularFile(path) &&
        RunIsOver(path, name)) {
      found.push_back(path);
    }
  }
  return found;
}

// Whether a copy in the state folder belongs to the catalogue at `data_file`.
bool BelongsTo(const std::string& copy_path, const std::string& full_data_file) {
  const std::optional<Note> note = ReadNote(copy_path);
  return note && note->data_file == full_data_file;
}

}  // namespace

std::string StateFolder() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && *state == '/') {
    return std::string(state) + "/zandrel";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::string(home) + "/.local/state/zandrel";
  }
  return std::string();
}

const std::string& UnsavedCopyPath() {
  std::string& name = context().unsaved_copy_name;
  if (name.empty()) {
    name = RunName();
  }
  return name;
}

KeptCopy KeepUnsavedChanges(const program_info* first, const std::optional<CopyBase>& base) {
  KeptCopy kept;
  const std::string& path = UnsavedCopyPath();
  kept.result = WriteCopyIn(path, first, base);
  if (kept.result.ok()) {
    kept.where = path;
    return kept;
  }
  kept.in_data = kept.result;
  const std::string state = StateFolder();
  if (state.empty() || !MakeFolders(state)) {
    return kept;
  }
  const std::string elsewhere = state + "/" + NameOf(path);
  kept.result = WriteCopyIn(elsewhere, first, base);
  if (kept.result.ok()) {
    kept.where = elsewhere;
    kept.in_state_folder = true;
  }
  return kept;
}

const std::string& DataFileFullPath() {
  std::string& path = context().data_file_full_path;
  if (path.empty()) {
    path = FullPathOf(kDataFilePath);
  }
  return path;
}

std::vector<FoundCopy> FindKeptChanges() {
  // Found now, at the start, for the note of the copy this run may keep: the working folder
  // may have no path by then.
  const std::string& data_file = DataFileFullPath();
  std::vector<std::string> paths = CopiesIn(FolderOf(kDataFilePath), kCopyPrefix);
  if (const std::string state = StateFolder(); !state.empty()) {
    for (std::string& path : CopiesIn(state, kCopyPrefix)) {
      if (BelongsTo(path, data_file)) {
        paths.push_back(std::move(path));
      }
    }
  }
  // Whatever stands at this run's own name is no earlier run's copy.
  const std::string own = NameOf(UnsavedCopyPath());
  std::erase_if(paths, [&own](const std::string& path) { return NameOf(path) == own; });
  // Offered in the order they were kept: a copy is written whole when its run ends, so its
  // time is when it was kept (a run's name says only when the run began, and its number
  // sorts as text).
  std::vector<std::pair<std::timespec, std::string>> kept;
  for (std::string& path : paths) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    kept.emplace_back(info.st_mtim, std::move(path));
  }
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first.tv_sec, a.first.tv_nsec, a.second) <
           std::tie(b.first.tv_sec, b.first.tv_nsec, b.second);
  });
  std::vector<FoundCopy> copies;
  for (auto& [time, path] : kept) {
    copies.push_back(FoundCopy{std::move(path)});
  }
  return copies;
}

base::Result<void> ReadKeptChanges(const FoundCopy& copy, program_info*& first,
                                   std::optional<CopyBase>& base) {
  base.reset();
  if (std::optional<Note> note = ReadNote(copy.path); note && note->says_base) {
    base = note->base ? std::move(note->base) : CopyBase{};
  }
  return ReadDataFile(first, copy.path.c_str());
}

CopyDamage CheckKeptChanges(const FoundCopy& copy) {
  CopyDamage damage;
  struct stat info;
  damage.cut_short = ::stat(copy.path.c_str(), &info) == 0 &&
                     static_cast<std::uint64_t>(info.st_size) % kRecordSize != 0;
  program_info* first = nullptr;
  if (ReadDataFile(first, copy.path.c_str()).ok()) {
    for (const program_info* node = first; node != nullptr; node = node->next) {
      damage.unsound_records += FieldsEndWithinTheirWidths(*node) ? 0u : 1u;
    }
  }
  Remove(first);
  return damage;
}

void RemoveKeptChanges(const FoundCopy& copy) {
  FileOps& ops = ActiveFileOps();
  ops.Remove(copy.path.c_str());
  ops.Remove((copy.path + kBaseSuffix).c_str());
}

base::Result<void> SetKeptChangesAside(const FoundCopy& copy) {
  const std::string name = NameOf(copy.path);
  const std::string aside =
      FolderOf(copy.path) + "/" + kSetAsidePrefix + name.substr(std::string(kCopyPrefix).size());
  FileOps& ops = ActiveFileOps();
  if (!ops.Rename(copy.path.c_str(), aside.c_str())) {
    return base::FileFailure(base::Step::kClose, errno);
  }
  // The note goes with it: in the state folder it says which catalogue the copy was of.
  const std::string note = copy.path + kBaseSuffix;
  if (!ops.Rename(note.c_str(), (aside + kBaseSuffix).c_str())) {
    ops.Remove(note.c_str());
  }
  return base::Ok();
}

std::vector<std::string> SetAsideCopies(const std::string& data_folder) {
  std::vector<std::string> found = CopiesIn(data_folder, kSetAsidePrefix);
  if (const std::string state = StateFolder(); !state.empty()) {
    for (std::string& path : CopiesIn(state, kSetAsidePrefix)) {
      if (BelongsTo(path, FullPathOf(data_folder + "/" + NameOf(kDataFilePath)))) {
        found.push_back(std::move(path));
      }
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::string> UnplacedCopies() {
  std::vector<std::string> found;
  const std::string state = StateFolder();
  if (state.empty()) {
    return found;
  }
  for (std::string& path : CopiesIn(state, kCopyPrefix)) {
    const std::optional<Note> note = ReadNote(path);
    std::error_code error;
    const bool placed = note && note->data_file.starts_with('/') &&
                        std::filesystem::is_directory(FolderOf(note->data_file), error);
    if (!placed) {
      found.push_back(std::move(path));
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::string> StaleCopyTemporaries(const std::string& data_folder) {
  std::vector<std::string> found = StaleTemporariesIn(data_folder);
  if (const std::string state = StateFolder(); !state.empty()) {
    for (std::string& path : StaleTemporariesIn(state)) {
      found.push_back(std::move(path));
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

void RemoveStaleCopyTemporaries() {
  for (const std::string& path : StaleCopyTemporaries()) {
    ActiveFileOps().Remove(path.c_str());
  }
}

}  // namespace store
