// The measuring half of tools/compare_performance: makes realistic catalogues, times the
// program's own load, search and save on them, times the plain baselines they are compared
// with, and times whole processes. Every figure is printed as `name=value` on one line, so
// the script reads them without parsing prose.
//
//   perf_probe generate COUNT DATA_FILE CSV_FILE   COUNT records, as a data file and as CSV;
//                                                  the middle one's title, "Unique Title",
//                                                  is no other record's
//   perf_probe load                                a load of data/program.dat as the program's
//                                                  start makes it (the records' digests and
//                                                  the list's segments noted), then memory
//   perf_probe load-without-notes                  the same load noting nothing, to tell
//                                                  what the notes cost
//   perf_probe digest                              the digests of data/program.dat's records
//                                                  on their own, taken as a load notes them
//                                                  (slices on several threads)
//   perf_probe search TITLE                        a load, then two searches by title: the
//                                                  first builds the index, the second is
//                                                  answered from it
//   perf_probe walk-search TITLE                   a load, then the same search as a walk of
//                                                  the list on every processor (no index)
//   perf_probe array-search TITLE                  the file in one array, a plain loop over it
//   perf_probe save                                a load, then one save as Quit makes it:
//                                                  the writers' lock, the check that the
//                                                  data file is unchanged, the new file
//   perf_probe bare-save                           the same bytes: write, fsync, rename, fsync
//   perf_probe time COMMAND...                     a whole process: wall and processor time,
//                                                  peak memory
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "screens/search.h"
#include "store/catalogue.h"
#include "store/catalogue_lock.h"
#include "store/checked_save.h"
#include "store/data_file_digests.h"
#include "store/field_match.h"
#include "store/list_notes.h"
#include "store/list_segments.h"
#include "store/program_info.h"
#include "store/record_digest_array.h"
#include "store/record_fields.h"

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t NanosecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "perf_probe: %s\n", what.c_str());
  std::exit(2);
}

// A line of /proc/self/status in kB (VmRSS, VmHWM), or -1.
long StatusKilobytes(const char* name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(name) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) {
      return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
  }
  return -1;
}

// The store's routines that the program's load and save call, with a failure ending the probe.
void LoadAll(store::program_info*& first, store::ListNotes& notes) {
  if (!store::ReadDataFile(first, notes).ok()) {
    Fail("cannot read data/program.dat");
  }
}

void LoadAll(store::program_info*& first) {
  if (!store::ReadDataFile(first).ok()) {
    Fail("cannot read data/program.dat");
  }
}

std::size_t Count(const store::program_info* first) {
  std::size_t count = 0;
  for (; first != nullptr; first = first->next) {
    ++count;
  }
  return count;
}

// A small deterministic generator, so every run of the script measures the same records.
class Random {
 public:
  std::uint32_t Next() {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  template <std::size_t N>
  const char* Pick(const char* const (&choices)[N]) {
    return choices[Next() % N];
  }

 private:
  std::uint64_t state_ = 0x5EEDu;
};

constexpr const char* kTitleWords[] = {"Turbo",  "Super", "Power", "Quick",  "Deluxe", "Magic",
                                       "Smart",  "Easy",  "Pro",   "Master", "Home",   "Star",
                                       "Mega",   "Hyper", "Micro", "Total",  "Grand",  "Swift",
                                       "Golden", "Prime", "Royal", "Cosmic", "Silver", "Happy"};
constexpr const char* kTitleNouns[] = {
    "Writer", "Ledger", "Paint",  "Base",  "Calc",   "Chess",   "Draw",  "Mail",
    "Pilot",  "Tutor",  "Typist", "Quest", "Planet", "Castle",  "Racer", "Golf",
    "Tax",    "Notes",  "Maps",   "Music", "Banker", "Planner", "Fonts", "Sketch",
    "Doctor", "Backup", "Finder", "Term",  "Dialer", "Weather", "Diary", "Invoice"};
constexpr const char* kPublishers[] = {
    "Acme Soft",     "Pixel Works",   "Bright Bytes", "Orchard Data",   "Northwind",
    "Blue Lagoon",   "Keystone Labs", "Red Kite",     "Harbor Systems", "Maple Computing",
    "Lantern Games", "Granite Ware",  "Sunrise Soft", "Polar Software", "Copperfield",
    "Wildcat Media", "Tangent Tools", "Quill & Ink",  "Meridian",       "Falcon Bay"};
constexpr const char* kTypes[] = {"Word Processor", "Spreadsheet", "Database",  "Graphics",
                                  "Game",           "Utility",     "Education", "Communications",
                                  "Accounting",     "Music",       "Language",  "Desktop Publ."};
constexpr const char* kComputers[] = {"IBM", "Amiga", "Mac", "Atari ST", "C64", "Apple II"};
constexpr const char* kCosts[] = {"9.99",  "14.95", "19.99",  "24.95", "29.99",  "39.95",
                                  "49.95", "59.99", "79.95",  "99.00", "149.00", "249.00",
                                  "0",     "5.00",  "395.00", "695.00"};

// One plausible record: titles repeat (24 x 32 of them, some with a series number), so a
// search by title finds about one record in a thousand.
store::program_info MakeRecord(Random& random) {
  store::program_info record;
  std::string title = std::string(random.Pick(kTitleWords)) + " " + random.Pick(kTitleNouns);
  if (random.Next() % 4 == 0) {
    title += ' ';
    title += std::to_string(2 + random.Next() % 3);
  }
  store::StoreField(record.title, title);
  store::StoreField(record.publisher, random.Pick(kPublishers));
  store::StoreField(record.type, random.Pick(kTypes));
  store::StoreField(record.computer, random.Pick(kComputers));
  store::StoreField(record.version, std::to_string(1 + random.Next() % 5) + "." +
                                        std::to_string(random.Next() % 10));
  store::StoreField(record.media, store::MediaName(static_cast<char>('A' + random.Next() % 6)));
  store::StoreField(record.copyright, std::to_string(1981 + random.Next() % 16));
  store::StoreField(record.cost, random.Pick(kCosts));
  return record;
}

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written <= 0) {
      Fail("write failed");
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

int Generate(long count, const char* data_path, const char* csv_path) {
  Random random;
  std::string data;
  // The header row names the fields as the exported formats do, in the data file's order.
  std::string csv;
  for (const store::RecordField& field : store::kRecordFields) {
    csv.append(field.export_name);
    csv.push_back(',');
  }
  csv.back() = '\n';
  data.reserve(static_cast<std::size_t>(count) * store::kRecordSize);
  for (long i = 0; i < count; ++i) {
    store::program_info record = MakeRecord(random);
    if (i == count / 2) {
      // No word of the generated titles: the key that matches one record.
      store::StoreField(record.title, "Unique Title");
    }
    const store::RecordBytes bytes = store::EncodeRecord(record);
    data.append(bytes.data(), bytes.size());
    // No generated value holds a comma or a quote, so the CSV needs no quoting.
    for (const store::RecordField& field : store::kRecordFields) {
      csv.append(field.member.read(record));
      csv.push_back(',');
    }
    csv.back() = '\n';
  }
  for (const auto& [path, bytes] : {std::pair{data_path, &data}, std::pair{csv_path, &csv}}) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
      Fail(std::string("cannot create ") + path);
    }
    WriteAll(fd, bytes->data(), bytes->size());
    ::close(fd);
  }
  return 0;
}

// A load and nothing after it: the process ends with the list built, as any program ends
// whose work is done, and the system takes the memory back whole. Walking the list to count
// or free its nodes would time a pass over 10^6 nodes, not the load.
int Load(bool with_notes) {
  store::program_info* first = nullptr;
  store::ListNotes notes;
  const Clock::time_point start = Clock::now();
  if (with_notes) {
    LoadAll(first, notes);
  } else {
    LoadAll(first);
  }
  const std::int64_t load_ns = NanosecondsSince(start);
  std::printf("load_ns=%lld rss_kb=%ld hwm_kb=%ld\n", static_cast<long long>(load_ns),
              StatusKilobytes("VmRSS"), StatusKilobytes("VmHWM"));
  return 0;
}

int Digest() {
  store::DataFileDigests digests;
  const Clock::time_point start = Clock::now();
  if (!store::DigestDataFile(store::kDataFilePath, digests).ok()) {
    Fail("cannot read data/program.dat");
  }
  const std::int64_t digest_ns = NanosecondsSince(start);
  std::printf("records=%zu digest_ns=%lld\n", digests.records.size(),
              static_cast<long long>(digest_ns));
  return 0;
}

// A load as the program's start makes it, with the list's segments, then the searches the
// program's Search runs, the matches copied into a list of their own: the first search of
// the title, which builds its index, and the next, answered from it; and the memory the
// index took.
int Search(const char* title) {
  store::program_info* first = nullptr;
  store::ListNotes notes;
  LoadAll(first, notes);
  store::Catalogue catalogue;
  catalogue.ReplaceList(first, std::move(notes.segments));
  store::program_info key;
  store::StoreField(key.title, title);
  const long rss_before_kb = StatusKilobytes("VmRSS");
  Clock::time_point start = Clock::now();
  store::program_info* results = screens::FindMatches(catalogue, 'T', key);
  const std::int64_t first_search_ns = NanosecondsSince(start);
  const long index_kb = StatusKilobytes("VmRSS") - rss_before_kb;
  store::Remove(results);
  start = Clock::now();
  results = screens::FindMatches(catalogue, 'T', key);
  const std::int64_t search_ns = NanosecondsSince(start);
  std::printf("matches=%zu search_ns=%lld first_search_ns=%lld index_kb=%ld\n", Count(results),
              static_cast<long long>(search_ns), static_cast<long long>(first_search_ns), index_kb);
  store::Remove(results);
  return 0;
}

// The search walking the list record by record on every processor, as the program's search
// did before it had an index: the scan the index replaces.
int WalkSearch(const char* title) {
  store::program_info* first = nullptr;
  store::ListNotes notes;
  LoadAll(first, notes);
  store::program_info key;
  store::StoreField(key.title, title);
  const store::FieldMatch match(store::RecordFieldOf(store::kTitleField), key);
  const Clock::time_point start = Clock::now();
  const std::vector<const store::program_info*> found = store::FindNodes(
      first, notes.segments,
      [&match](const store::program_info& record) { return match.Matches(record); });
  store::program_info* results = nullptr;
  store::ListBuilder list(results);
  for (const store::program_info* record : found) {
    list.AppendCopy(*record);
  }
  const std::int64_t search_ns = NanosecondsSince(start);
  std::printf("matches=%zu search_ns=%lld\n", Count(results), static_cast<long long>(search_ns));
  store::Remove(results);
  store::Remove(first);
  return 0;
}

std::vector<char> ReadDataFile() {
  std::ifstream file(store::kDataFilePath, std::ios::binary);
  if (!file) {
    Fail("cannot read data/program.dat");
  }
  return std::vector<char>(std::istreambuf_iterator<char>(file), {});
}

// The floor of a search: the titles compared in place in one array of the file's bytes,
// through a case-folding table, the matches copied out; no list, no nodes.
int ArraySearch(const char* title) {
  const std::vector<char> bytes = ReadDataFile();
  const std::size_t records = bytes.size() / store::kRecordSize;
  unsigned char folding[256];
  for (int byte = 0; byte < 256; ++byte) {
    folding[byte] = static_cast<unsigned char>(std::tolower(byte));
  }
  constexpr std::size_t kWidth = sizeof(store::program_info::title);
  unsigned char wanted[kWidth] = {};
  for (std::size_t i = 0; i < kWidth - 1 && title[i] != '\0'; ++i) {
    wanted[i] = folding[static_cast<unsigned char>(title[i])];
  }
  std::vector<store::RecordBytes> matches;
  const Clock::time_point start = Clock::now();
  for (std::size_t record = 0; record < records; ++record) {
    const char* field = bytes.data() + record * store::kRecordSize;
    bool equal = true;
    for (std::size_t i = 0; i < kWidth; ++i) {
      if (folding[static_cast<unsigned char>(field[i])] != wanted[i]) {
        equal = false;
        break;
      }
      if (field[i] == '\0') {
        break;
      }
    }
    if (equal) {
      store::RecordBytes& match = matches.emplace_back();
      std::memcpy(match.data(), field, store::kRecordSize);
    }
  }
  const std::int64_t search_ns = NanosecondsSince(start);
  std::printf("matches=%zu search_ns=%lld\n", matches.size(), static_cast<long long>(search_ns));
  return 0;
}

int Save() {
  store::program_info* first = nullptr;
  store::ListNotes notes;
  LoadAll(first, notes);
  const Clock::time_point start = Clock::now();
  store::CatalogueLock lock;
  if (!lock.Acquire(store::kDataFilePath).ok()) {
    Fail("cannot lock data/program.dat");
  }
  const store::ListSave save = store::SaveUnlessChanged(
      first, store::DataFileBase{true, notes.digests.view(), notes.file_size}, lock);
  if (save.refused || !save.result.ok()) {
    Fail("cannot save data/program.dat");
  }
  lock.Release();
  const std::int64_t save_ns = NanosecondsSince(start);
  std::printf("save_ns=%lld\n", static_cast<long long>(save_ns));
  store::Remove(first);
  return 0;
}

// What any careful program must do at least to replace a file: the bytes to a new file,
// that file to the disk, the new name in place, the folder to the disk.
int BareSave() {
  const std::vector<char> bytes = ReadDataFile();
  const std::string temporary = std::string(store::kDataFilePath) + ".new";
  const Clock::time_point start = Clock::now();
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) {
    Fail("cannot create " + temporary);
  }
  WriteAll(fd, bytes.data(), bytes.size());
  if (::fsync(fd) != 0 || ::close(fd) != 0 ||
      ::rename(temporary.c_str(), store::kDataFilePath) != 0) {
    Fail("cannot put the new file in place");
  }
  const int folder = ::open("data", O_RDONLY | O_DIRECTORY);
  if (folder < 0 || ::fsync(folder) != 0) {
    Fail("cannot sync the folder");
  }
  ::close(folder);
  const std::int64_t save_ns = NanosecondsSince(start);
  std::printf("save_ns=%lld\n", static_cast<long long>(save_ns));
  return 0;
}

// Runs a command with its output discarded; its wall time from fork to its end, the
// processor time it used (user and system), and the most memory it held.
int Time(char** command) {
  const Clock::time_point start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::execvp(command[0], command);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) {
    Fail("cannot run the command");
  }
  const std::int64_t wall_ns = NanosecondsSince(start);
  const auto nanoseconds = [](const timeval& time) {
    return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_usec * 1000;
  };
  std::printf("wall_ns=%lld cpu_ns=%lld maxrss_kb=%ld status=%d\n", static_cast<long long>(wall_ns),
              nanoseconds(usage.ru_utime) + nanoseconds(usage.ru_stime), usage.ru_maxrss,
              WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view what = argc > 1 ? argv[1] : "";
  if (what == "generate" && argc == 5) {
    return Generate(std::strtol(argv[2], nullptr, 10), argv[3], argv[4]);
  }
  if (what == "load" && argc == 2) {
    return Load(true);
  }
  if (what == "load-without-notes" && argc == 2) {
    return Load(false);
  }
  if (what == "digest" && argc == 2) {
    return Digest();
  }
  if (what == "search" && argc == 3) {
    return Search(argv[2]);
  }
  if (what == "walk-search" && argc == 3) {
    return WalkSearch(argv[2]);
  }
  if (what == "array-search" && argc == 3) {
    return ArraySearch(argv[2]);
  }
  if (what == "save" && argc == 2) {
    return Save();
  }
  if (what == "bare-save" && argc == 2) {
    return BareSave();
  }
  if (what == "time" && argc > 2) {
    return Time(argv + 2);
  }
  std::fprintf(
      stderr,
      "usage: perf_probe generate COUNT DATA_FILE CSV_FILE | load | load-without-notes |\n"
      "       digest | search TITLE | walk-search TITLE | array-search TITLE | save | bare-save |\n"
      "       time COMMAND...\n");
  return 2;
}
