// check: whether the data file is sound, without changing it: a whole number of records,
// every field ending within its width, known media names, every record readable; and what
// lies beside it: conflict copies, the copies of unsaved changes set aside, and those in the
// state folder that no start can place.
#include <filesystem>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "data_tool/commands.h"
#include "data_tool/excerpt.h"
#include "data_tool/fields.h"
#include "store/conflict_copies.h"
#include "store/unsaved_changes.h"

namespace data_tool {

namespace {

// New data files left beside the data file by a save that was stopped before it finished
// (the next save removes them); the data file itself is whole.
void MentionLeftoverNewFiles(const DataFile& file, Io& io) {
  const std::filesystem::path path(file.path);
  const std::string stem = std::string(".").append(path.filename().string()).append(".tmp-");
  std::error_code error;
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->path().filename().string().starts_with(stem)) {
      io.out << (path.parent_path() / entry->path().filename()).string()
             << ": a new data file left by a save that was stopped; the data file is whole, "
                "and the next import removes it\n";
    }
  }
}

// `text` as one word of the shell, whatever it holds.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

// The folder checked, as a full path, for a command that works from anywhere.
std::string FullFolder(const CommandLine& line) {
  std::error_code error;
  const std::filesystem::path full =
      std::filesystem::absolute(line.folder.empty() ? "." : line.folder, error);
  return error ? line.folder : full.lexically_normal().string();
}

// Conflict copies beside the data file, with the command that folds them back in, valid
// shell from any folder; they are whole catalogues, so they are no problem of the data file's.
void MentionConflictCopies(const CommandLine& line, const DataFile& file, Io& io) {
  for (const std::string& copy : store::FindConflictCopies(file.path)) {
    io.out << copy
           << ": a conflict copy of the data file, made by a sync folder; fold it in with "
              "zandrel-data -C "
           << ShellQuoted(FullFolder(line)) << " merge --sync\n";
  }
}

// Copies of unsaved changes in the state folder that no start offers, since nothing says
// which catalogue they belong to: the user decides, with the command that adds their records.
void MentionUnplacedCopies(const CommandLine& line, Io& io) {
  for (const std::string& copy : store::UnplacedCopies()) {
    io.out << copy
           << ": unsaved changes that do not say which catalogue they belong to; fold them in "
              "with zandrel-data -C "
           << ShellQuoted(FullFolder(line)) << " merge --union " << ShellQuoted(copy) << "\n";
  }
}

// New files a copy's writing left when it was cut short: the next start removes them.
void MentionStaleCopyTemporaries(const DataFile& file, Io& io) {
  const std::size_t slash = file.path.rfind('/');
  for (const std::string& path :
       store::StaleCopyTemporaries(slash == std::string::npos ? "." : file.path.substr(0, slash))) {
    io.out << path
           << ": a new file left by a copy of unsaved changes whose writing was cut short; the "
              "next start removes it\n";
  }
}

// Unsaved changes a user set aside at a start stay until someone looks at them.
void MentionSetAsideCopies(const DataFile& file, Io& io) {
  const std::size_t slash = file.path.rfind('/');
  for (const std::string& copy :
       store::SetAsideCopies(slash == std::string::npos ? "." : file.path.substr(0, slash))) {
    io.out << copy << ": unsaved changes set aside at a start, never offered again\n";
  }
}

// The problems check finds, each shown as it is found, so that a file of a million bad
// records is reported without first being gathered.
class Problems {
 public:
  Problems(const DataFile& file, Io& io) : file_(file), io_(io) {}

  void Add(const std::string& text) {
    ++count_;
    io_.out << file_.path << ": " << text << '\n';
  }
  std::size_t Count() const { return count_; }

 private:
  const DataFile& file_;
  Io& io_;
  std::size_t count_ = 0;
};

// What is wrong with each record: a field with no NUL within its width, a media name the
// program does not know.
void CheckRecords(const std::vector<store::program_info>& records, Problems& problems) {
  for (std::size_t at = 0; at < records.size(); ++at) {
    const store::program_info& record = records[at];
    const std::string where = "record " + std::to_string(at + 1) + " (at byte " +
                              std::to_string(at * store::kRecordSize) + ")";
    for (std::size_t field = 0; field < kFieldCount; ++field) {
      if (!FieldHasNul(record, field)) {
        problems.Add(where + ": the field " + std::string(kFields[field].name) +
                     " has no NUL within its " + std::to_string(kFields[field].Width()) + " bytes");
      }
    }
    std::string_view media = FieldValue(record, kMediaIndex);
    if (!IsKnownMedia(media)) {
      problems.Add(where + ": the media \"" + base::Cp437ToUtf8(media) +
                   "\" is not one of the six known names");
    }
  }
}

}  // namespace

int RunCheck(const CommandLine& line, Io& io) {
  if (!line.operands.empty()) {
    return ReportUsage(io, "check takes no operands", line.command);
  }
  DataFile file(line.folder);
  // A file that could be opened is checked as far as it could be read.
  LoadedCatalogue loaded;
  const base::Result<void> read = ReadCatalogue(file, loaded);
  if (!read.ok() && !StoppedWhileReading(read)) {
    return ReportError(io, file.path + ": " + read.failure().message);
  }
  Problems problems(file, io);
  CheckRecords(loaded.records, problems);
  if (!read.ok()) {
    problems.Add(read.failure().message + "; the records after it cannot be checked");
  }
  if (loaded.extra_bytes > 0) {
    problems.Add(Counted(loaded.extra_bytes, "byte", "bytes") +
                 " after the last whole record: the size is not a whole number of " +
                 std::to_string(store::kRecordSize) + "-byte records");
  }
  MentionLeftoverNewFiles(file, io);
  MentionConflictCopies(line, file, io);
  MentionSetAsideCopies(file, io);
  MentionUnplacedCopies(line, io);
  MentionStaleCopyTemporaries(file, io);
  const std::string records =
      std::to_string(loaded.records.size()) + (loaded.records.size() == 1 ? " record" : " records");
  if (problems.Count() == 0) {
    io.out << file.path << ": " << records << ", sound\n";
    return kExitDone;
  }
  io.out << file.path << ": " << records << ", " << problems.Count()
         << (problems.Count() == 1 ? " problem" : " problems") << '\n';
  return kExitUnsound;
}

namespace {

constexpr CommandForm kForms[] = {
    {true, "", R"(Checks the data file without changing it: that its size is a whole number of
115-byte records (or how many bytes are left over), that every field ends with a
NUL within its width, that every media name is one of the six known ones, and
that every record can be read.
Each problem is shown with its record and byte offset.
A new data file left beside it by a save that was killed is mentioned (the next
import removes it).
Exits with status 0 only for a sound file.)"},
};
constexpr std::string_view kDescription =
    R"(Checks the data file without changing it: that its size is a whole number of
115-byte records (or how many bytes are left over), that every field ends with a
NUL within its width, that every media name is one of the six the program knows,
and that every record can be read. Exits with status 0 only for a sound file.
)";

}  // namespace

const Command& CheckCommand() {
  static const Command command{
      "check",  "check that the data file is sound", {}, {}, kForms, kDescription, Offer::kNothing,
      RunCheck,
  };
  return command;
}

}  // namespace data_tool
