// diff: the records added, removed and changed between two data files, by their places in
// each, as text for people or as JSON.
#include <algorithm>

#include "data_tool/commands.h"
#include "data_tool/formats/json.h"
#include "data_tool/record_values.h"
#include "store/catalogue_diff.h"

namespace data_tool {

namespace {

// The options and formats of the command, which its help, the manual and the completion
// name too.
constexpr KnownOption kOptions[] = {{"--format", "FORMAT", Offer::kFormat}};
// Diff tests the format against these two names in its own code, so a new entry here also needs
// that test, its message and the choice of writer extended.
constexpr std::string_view kFormats[] = {"text", "json"};

// The two loaded catalogues, kept together because every Change refers to their records by index;
// reordering either vector after the comparison would make the changes name other records.
struct Versions {
  LoadedCatalogue left;
  LoadedCatalogue right;
};

// `name="value" ...` for every field, or for those that differ from `before` when given.
std::string FieldsText(const store::program_info& record,
                       const store::program_info* before = nullptr) {
  const FieldValues values = ExportValues(record);
  // Without `before` this stays empty and is never read, since both uses below test the pointer
  // first.
  const FieldValues old_values = before != nullptr ? ExportValues(*before) : FieldValues{};
  std::string text;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    // The values are compared in their exported form, so a changed record lists just the fields
    // whose shown text differs.
    if (before != nullptr && values[i] == old_values[i]) {
      continue;
    }
    // The separator depends on what has been written, not on `i`, because the first fields may
    // have been skipped. A changed field reads `version "1.0" -> "1.1"`, a field of a lone record
    // `version="1.0"`.
    text += text.empty() ? "" : " ";
    text += kFields[i].name;
    if (before != nullptr) {
      text += ' ';
      AppendJsonString(text, old_values[i]);
      text += " ->";
    }
    text += before != nullptr ? " " : "=";
    AppendJsonString(text, values[i]);
  }
  return text;
}

// One record as a JSON object on a single line: every field in the table's order, each value a
// string even when it looks like a number.
std::string RecordJson(const store::program_info& record) {
  const FieldValues values = ExportValues(record);
  std::string text = "{";
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    text += i > 0 ? ", " : "";
    AppendJsonString(text, kFields[i].name);
    text += ": ";
    AppendJsonString(text, values[i]);
  }
  return text + "}";
}

// One change between the versions: a record of the left replaced by one of the right
// (changed), or one side's record alone (removed, added). Places count from 1.
struct Change {
  enum class Kind { kChanged, kRemoved, kAdded } kind;
  // Held as indexes from 0 into the records of each side; the writers add 1 when they print a
  // place.
  std::size_t left = 0;
  std::size_t right = 0;
};

// Each hunk's records paired in order as changes; those left over removed or added.
std::vector<Change> ChangesOf(const std::vector<store::RecordHunk>& hunks) {
  std::vector<Change> changes;
  for (const store::RecordHunk& hunk : hunks) {
    const std::size_t removed = hunk.left_end - hunk.left_begin;
    const std::size_t added = hunk.right_end - hunk.right_begin;
    // Pairing goes by order alone, not by likeness. With left 4 to 7 and right 4 to 6 (ends
    // excluded), removed is 3 and added is 2: left 4 and 5 become changed, paired with right 4 and
    // 5, and left 6 is removed. With the counts swapped, the last one would be added.
    for (std::size_t i = 0; i < std::max(removed, added); ++i) {
      const Change::Kind kind = i < std::min(removed, added) ? Change::Kind::kChanged
                                : i < removed                ? Change::Kind::kRemoved
                                                             : Change::Kind::kAdded;
      changes.push_back({kind, hunk.left_begin + i, hunk.right_begin + i});
    }
  }
  return changes;
}

void WriteText(const Versions& versions, const std::vector<Change>& changes, Output& out) {
  for (const Change& change : changes) {
    const store::program_info& left = versions.left.records[change.left];
    const store::program_info& right = versions.right.records[change.right];
    std::string& text = out.Text();
    switch (change.kind) {
      case Change::Kind::kChanged:
        text += "changed " + std::to_string(change.left + 1);
        // The second place is shown only when the record moved: "changed 5" against "changed 5 ->
        // 7".
        text += change.left != change.right ? " -> " + std::to_string(change.right + 1) : "";
        text += ": " + FieldsText(right, &left) + "\n";
        break;
      case Change::Kind::kRemoved:
        text += "removed " + std::to_string(change.left + 1) + ": " + FieldsText(left) + "\n";
        break;
      case Change::Kind::kAdded:
        text += "added " + std::to_string(change.right + 1) + ": " + FieldsText(right) + "\n";
        break;
    }
    out.Flush();
  }
}

void WriteJson(const Versions& versions, const std::vector<Change>& changes, Output& out) {
  // This one reference is used across every Flush below, so it relies on Output keeping the same
  // string throughout.
  std::string& text = out.Text();
  text += "[";
  bool first = true;
  for (const Change& change : changes) {
    // The comma goes before each object but the first, so none trails after the last.
    text += first ? "\n  " : ",\n  ";
    first = false;
    const store::program_info& left = versions.left.records[change.left];
    const store::program_info& right = versions.right.records[change.right];
    switch (change.kind) {
      case Change::Kind::kChanged:
        text += "{\"change\": \"changed\", \"position\": " + std::to_string(change.left + 1) +
                ", \"new_position\": " + std::to_string(change.right + 1) +
                ", \"before\": " + RecordJson(left) + ", \"after\": " + RecordJson(right) + "}";
        break;
      case Change::Kind::kRemoved:
        text += "{\"change\": \"removed\", \"position\": " + std::to_string(change.left + 1) +
                ", \"record\": " + RecordJson(left) + "}";
        break;
      case Change::Kind::kAdded:
        // Here "position" is a place in the right file, while for removed and changed records it
        // is one in the left; a reader must look at "change" first.
        text += "{\"change\": \"added\", \"position\": " + std::to_string(change.right + 1) +
                ", \"record\": " + RecordJson(right) + "}";
        break;
    }
    out.Flush();
  }
  // No changes give "[]". This tail is left in the buffer for the Finish that Diff calls.
  text += first ? "]\n" : "\n]\n";
}

base::Result<int> Diff(const CommandLine& line, Io& io) {
  const std::string format = line.Value("--format").value_or("text");
  if (format != "text" && format != "json") {
    return ReportedUsage(io, "--format " + format + " is not one of text, json", line.command);
  }
  if (line.operands.size() != 2) {
    return ReportedUsage(io, "diff compares two data files", line.command);
  }
  // Both files are loaded before any output starts, so one that fails to load leaves no
  // half-written listing. AsTrouble keeps such a failure apart from the status that means the
  // files differ.
  LoadedCatalogue left = TRY(AsTrouble(LoadDataFileAt(line.operands[0], io)));
  LoadedCatalogue right = TRY(AsTrouble(LoadDataFileAt(line.operands[1], io)));
  const Versions versions{std::move(left), std::move(right)};
  // The comparison sees the records alone: files that differ only in leftover bytes after the last
  // whole record count as the same.
  const std::vector<Change> changes = ChangesOf(store::DiffRecords(
      store::DigestEach(versions.left.records), store::DigestEach(versions.right.records)));
  Output out(io.out);
  base::Result<void> written = out.Start();
  if (written.ok()) {
    if (format == "json") {
      WriteJson(versions, changes, out);
    } else {
      WriteText(versions, changes, out);
    }
    written = out.Finish();
  }
  // Catches a failure of Start as well as of Finish, so the status for same or different is
  // returned only once the listing has been written.
  if (!written.ok()) {
    return AsTrouble(ReportedError(io, written.failure().message));
  }
  return changes.empty() ? kExitDone : kExitDifferent;
}

}  // namespace

// Also used by export for a data file named on the command line. A failure is reported here with
// its path, so callers only pass the result on.
base::Result<LoadedCatalogue> LoadDataFileAt(const std::string& path, Io& io) {
  DataFile file(path, path + ".bak");
  base::Result<LoadedCatalogue> loaded = LoadCatalogue(file);
  if (!loaded.ok()) {
    return ReportedError(io, path + ": " + loaded.failure().message);
  }
  // A warning only, and the load still succeeds; it goes to the error stream so that JSON or CSV
  // on standard output stays parseable.
  if (loaded->extra_bytes > 0) {
    io.err << "zandrel-data: " << path << ": the last " << loaded->extra_bytes
           << " bytes are not a whole record and are skipped (see zandrel-data check)\n";
  }
  return loaded;
}

int RunDiff(const CommandLine& line, Io& io) {
  return ExitStatus(Diff(line, io));
}

namespace {

constexpr CommandForm kForms[] = {
    {false, "[--format FORMATS] FILE1 FILE2",
     R"(Lists the records added, removed and changed between two data files: each by
its place in each file, counted from 1, with its fields; for a changed record,
the fields that changed.
Exits as
.BR diff (1)
does: 0 when both files hold the same records, 1 when they differ, 2 on trouble.)"},
};
constexpr std::string_view kDescription =
    R"(Lists the records added, removed and changed between two data files (the
catalogue as it was and as it is, two copies, two versions from git): a record
by its place in each file from 1, with its fields, and for a changed record the
fields that changed. Exit status: 0 the files hold the same records, 1 they
differ, 2 trouble.
)";

}  // namespace

// The command is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const Command& DiffCommand() {
  static const Command command{
      "diff",       "list the records added, removed and changed between two data files",
      kOptions,     kFormats,
      kForms,       kDescription,
      Offer::kFile, RunDiff,
  };
  return command;
}

}  // namespace data_tool
