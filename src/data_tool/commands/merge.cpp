// merge: the three-way merge of data files that the program does when another writer saved
// the catalogue meanwhile (so that it serves as a merge driver for version control); the
// fold of a sync folder's conflict copies the program offers at a start (three ways against
// the version this machine last took in from elsewhere); and the union that adds a copy's
// records when nobody knows what it started from.
#include <unordered_map>

#include "data_tool/commands.h"
#include "data_tool/output.h"
#include "store/catalogue_merge.h"
#include "store/conflict_copies.h"

namespace data_tool {

namespace {

// The options and formats of the command, which its help, the manual and the completion
// name too.
constexpr KnownOption kOptions[] = {{"-o", "FILE", Offer::kFile}, {"--sync", ""}, {"--union", ""}};

// Both forms are passed in whole because the verb can change with the number too: 1 gives "1
// record was", while 0 and 2 give "0 records were" and "2 records were".
std::string Count(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The operands come as MINE, BASE, THEIRS. Records kept in both versions are a result and not a
// failure, so the function returns an exit status as its value and leaves the failure path to
// usage, reading and writing trouble.
base::Result<int> MergeThreeWay(const CommandLine& line, Io& io) {
  if (line.operands.size() != 3) {
    return ReportedUsage(io, "merge takes MINE BASE THEIRS, or --union and the copies",
                         line.command);
  }
  // All three files are read into memory before anything is written, so the output may replace one
  // of the inputs, as it does by default with MINE.
  std::vector<LoadedCatalogue> versions;
  for (const std::string& path : line.operands) {
    versions.push_back(TRY(AsTrouble(LoadDataFileAt(path, io))));
  }
  // These are references into the vector, so nothing may be added to `versions` from here on.
  const LoadedCatalogue& mine = versions[0];
  const LoadedCatalogue& theirs = versions[2];
  // The merge sees digests only, and takes the base first, unlike the command line. Its result
  // names records by side and index, which hold only while the loaded vectors keep their order.
  const store::CatalogueMerge merge =
      store::MergeCatalogues(store::DigestEach(versions[1].records),
                             store::DigestEach(mine.records), store::DigestEach(theirs.records));
  std::vector<store::program_info> merged;
  merged.reserve(merge.records.size());
  // Turns each side and index back into a whole record. An index counts within its own side's
  // records, so looking it up in the other side would pick an unrelated record.
  for (const store::MergedRecord& record : merge.records) {
    merged.push_back(record.side == store::MergeSide::kMine ? mine.records[record.index]
                                                            : theirs.records[record.index]);
  }
  // Without -o the result goes over MINE, the first operand.
  const std::string out_path = line.Value("-o").value_or(line.operands[0]);
  if (const base::Result<void> folder = CheckFolderOf(out_path); !folder.ok()) {
    return AsTrouble(ReportedError(io, folder.failure().message));
  }
  if (base::Result<SavedCatalogue> saved = SaveCatalogue(DataFile(out_path, ""), merged);
      !saved.ok()) {
    return AsTrouble(ReportedError(io, out_path + ": " + saved.failure().message));
  }
  // Printed only once the save has succeeded, for example "a.dat: 12 records; 1 change of b.dat
  // came in; 0 records were kept in both versions".
  io.out << out_path << ": " << Count(merged.size(), "record", "records") << "; "
         << Count(merge.theirs_changes, "change", "changes") << " of " << line.operands[2]
         << " came in; " << Count(merge.kept_both, "record was", "records were")
         << " kept in both versions\n";
  // The merged file is already saved at this point, so this status does not mean that the merge
  // was given up. Git takes a nonzero status from a merge driver as a conflict, which leaves the
  // doubled records for the user to settle.
  return merge.kept_both > 0 ? kExitDifferent : kExitDone;
}

// Appends to `into` each record of `copy` that it does not hold yet, counting repeats: a
// record the copy holds twice and the catalogue once is appended once.
std::size_t AppendMissing(
    const std::vector<store::program_info>& copy,
    std::unordered_map<store::RecordDigest, std::size_t, store::RecordDigestHash>& held,
    std::vector<store::program_info>& into) {
  // Counts the repeats within this one copy and starts empty at each call, while `held` carries
  // over from one copy to the next.
  std::unordered_map<store::RecordDigest, std::size_t, store::RecordDigestHash> seen;
  std::size_t added = 0;
  for (const store::program_info& record : copy) {
    const store::RecordDigest digest = store::DigestRecord(record);
    // A digest new to either map starts at zero, so an unknown record compares 1 > 0 and is
    // appended. With the catalogue holding a record once and the copy twice, the first compares 1
    // > 1 and is passed over, the second 2 > 1 and is appended.
    if (++seen[digest] > held[digest]) {
      into.push_back(record);
      // Keeps `held` in step with `into` for the copies that follow. If two copies each hold a new
      // record twice, the first adds two and the second none; without this step the second would
      // add two more.
      ++held[digest];
      ++added;
    }
  }
  return added;
}

// The union writes the data file as import does and fails as it does, with status 1 (the
// three-way form answers as a compare, 2 for trouble).
base::Result<void> MergeUnion(const CommandLine& line, Io& io) {
  if (line.operands.empty()) {
    return ReportedUsage(io, "merge --union needs the copies to fold in", line.command);
  }
  // The catalogue of the folder is the target here, and the operands are only read.
  const DataFile file(line.folder);
  // The catalogue is read and written under the writers' lock, so nothing another writer
  // saves in between is lost.
  store::CatalogueLock lock;
  // `lock` is declared outside the if so that it lives on through the load, the appends and the
  // save.
  if (const base::Result<void> locked = LockForWriting(file, lock); !locked.ok()) {
    return ReportedError(io, file.path + ": " + locked.failure().message + "; nothing was merged");
  }
  LoadedCatalogue catalogue = TRY(LoadDataFileAt(file.path, io));
  // How many times the catalogue holds each record, by digest; a plain set would lose the repeats
  // that AppendMissing compares.
  std::unordered_map<store::RecordDigest, std::size_t, store::RecordDigestHash> held;
  for (const store::program_info& record : catalogue.records) {
    ++held[store::DigestRecord(record)];
  }
  std::size_t added = 0;
  // The lines are gathered and printed after the save, so a run that fails on a later copy or on
  // the save does not claim to have added anything.
  std::string said;
  for (const std::string& path : line.operands) {
    // A copy that fails to load ends the command before the save, so what earlier copies added
    // stays in memory and the data file is left as it was.
    const LoadedCatalogue copy = TRY(LoadDataFileAt(path, io));
    const std::size_t from_copy = AppendMissing(copy.records, held, catalogue.records);
    said += "Added " + Count(from_copy, "record", "records") + " from " + path + "\n";
    added += from_copy;
  }
  if (added > 0) {
    if (base::Result<SavedCatalogue> saved = SaveCatalogue(file, catalogue.records); !saved.ok()) {
      return ReportedError(io, file.path + ": " + saved.failure().message);
    }
  }
  io.out << said << file.path << " holds " << Count(catalogue.records.size(), "record", "records")
         << (added > 0 ? " now; the previous file is kept as " + file.backup : "; nothing changed")
         << "\n";
  return base::Ok();
}

// What the fold of one conflict copy did, in one line.
std::string FoldSaid(const std::string& copy, const store::ConflictFold& fold) {
  // In a union `changes_in` counts added records, and no count of records kept in both versions is
  // given.
  if (fold.as_union) {
    return "Added " + Count(fold.changes_in, "record", "records") + " from " + copy +
           " (no version common to both is known here, so none was removed); set aside as " +
           fold.set_aside_as + "\n";
  }
  return "Merged " + copy + ": " + Count(fold.changes_in, "change", "changes") + " came in; " +
         Count(fold.kept_both, "record was", "records were") +
         " kept in both versions; set aside as " + fold.set_aside_as + "\n";
}

// The sync fold answers as the three-way merge does: 1 when records were kept twice.
base::Result<int> MergeSync(const CommandLine& line, Io& io) {
  if (!line.operands.empty()) {
    return ReportedUsage(io, "merge --sync takes no operands: it folds every conflict copy",
                         line.command);
  }
  const DataFile file(line.folder);
  store::CatalogueLock lock;
  if (const base::Result<void> locked = LockForWriting(file, lock); !locked.ok()) {
    return AsTrouble(
        ReportedError(io, file.path + ": " + locked.failure().message + "; nothing was merged"));
  }
  // Searched for under the lock, which is held until the last fold is done. Finding none counts as
  // success.
  const std::vector<std::string> copies = store::FindConflictCopies(file.path);
  if (copies.empty()) {
    io.out << "No conflict copy stands beside " << file.path << "; nothing was merged\n";
    return kExitDone;
  }
  // Looked up once, before the first fold, so that each copy is folded against the same version.
  // It may be empty, and is handed on as it is.
  const std::optional<store::KnownVersion> ancestor = store::CommonAncestor(file.path);
  std::size_t kept_both = 0;
  // The folds work on the data file by its path, one after another. If one fails, the loop stops
  // there, with the earlier folds done and their lines already printed, unlike the union, which
  // saves once at the end.
  for (const std::string& copy : copies) {
    base::Result<store::ConflictFold> fold =
        store::FoldConflictCopy(file.path, file.backup.c_str(), copy, ancestor);
    if (!fold.ok()) {
      return AsTrouble(ReportedError(io, file.path + ": " + fold.failure().message));
    }
    io.out << FoldSaid(copy, fold.value());
    kept_both += fold.value().kept_both;
  }
  // The folds leave no records in memory here, so the file is read again to count what it holds
  // now.
  const LoadedCatalogue merged = TRY(AsTrouble(LoadDataFileAt(file.path, io)));
  io.out << file.path << " holds " << Count(merged.records.size(), "record", "records")
         << " now; the previous file is kept as " << file.backup << "\n";
  return kept_both > 0 ? kExitDifferent : kExitDone;
}

}  // namespace

// --union is looked at first and so wins over --sync when both are given; with neither, the
// three-way form runs.
int RunMerge(const CommandLine& line, Io& io) {
  if (line.Has("--union")) {
    return ExitStatus(MergeUnion(line, io));
  }
  return line.Has("--sync") ? ExitStatus(MergeSync(line, io)) : ExitStatus(MergeThreeWay(line, io));
}

namespace {

// Manual text in roff: a macro such as .IR works only at the start of a line, so the line breaks
// matter, and \- stands for a literal minus. The exit statuses given here must agree with what the
// functions above return.
constexpr CommandForm kForms[] = {
    {false, "MINE BASE THEIRS [-o FILE]", R"(Merges two versions of a data file that both came from
.IR base ,
as
.BR zandrel (1)
merges at Quit when another program saved the catalogue meanwhile.
Records are compared whole.
A stretch of records changed on one side takes that side; a stretch changed
alike on both is kept once; a stretch changed differently on both keeps both
versions, theirs then mine, so that no record is lost.
The result replaces
.IR mine ,
or goes to
.IR file .
Exits with 0 when merged, 1 when records were kept in both versions, 2 on
trouble, so that it serves as a git merge driver:
.B zandrel\-data merge %A %O %B \-o %A)"},
    {true, "--sync",
     R"(Folds the conflict copies that a sync folder left beside the data file (such as
.IR program.sync\-conflict\-20261225\-101010\-ABCDEFG.dat )
into it, as
.BR zandrel (1)
offers at a start: each three ways against the version of the catalogue that
this machine last took in from another machine (kept in
.IR $XDG_STATE_HOME/zandrel/versions ),
so that the edits and removals made on both machines carry and nothing comes
back; each copy is then set aside as
.IR copy .merged.
Where this machine knows no such version, the records of a copy that the
catalogue does not hold are added and none is removed.
Exits as the three-way form does.)"},
    {true, "--union COPY...",
     R"(Folds copies of the catalogue, such as the conflict copies that sync folders
make, into the data file: each record of a copy that the catalogue does not hold
yet is appended, in order (a record a copy holds twice and the catalogue once is
appended once).
The copies are left in place; nothing is written when no record is new.
Exits as import does: 0 when done, 1 when a file could not be read or written
or the writers' lock was not had in time.)"},
};
// The same account in plain text, so a change in behaviour has to be made in both.
constexpr std::string_view kDescription =
    R"(The first form merges two versions of a data file, MINE and THEIRS, that both
came from BASE, the way Zandrel merges at Quit when another program saved the
catalogue meanwhile: a stretch of records changed on one side takes that side, a
stretch changed alike on both is kept once, and a stretch changed differently on
both keeps both versions, theirs then mine, so no record is lost. The result
replaces MINE, or goes to FILE. Exit status: 0 merged, 1 merged with records
kept in both versions, 2 trouble. As a git merge driver:
  zandrel-data merge %A %O %B -o %A

The second form folds the conflict copies a sync folder left beside the data
file of DIR into it, as Zandrel offers at a start: each three ways against the
version this machine last took in from another machine, so that the edits and
removals of both machines carry; then it sets each copy aside as COPY.merged.
Where this machine knows no such version, a copy's records that the catalogue
does not hold are added and none removed. Exit status: as the first form.

The third form folds copies of the catalogue into the catalogue of DIR: each
record of a copy that the catalogue does not hold yet is appended, in order. The
copies are left in place. Exit status: as import, 0 done, 1 a file could not be
read or written (or the writers' lock was not had in time).
)";

}  // namespace

// The object is built at the first call and shared by later ones. Its values go by position, and
// the empty braces stand where list gives its formats, since merge has none.
const Command& MergeCommand() {
  static const Command command{
      "merge",      "merge two versions of a data file, or fold conflict copies back in",
      kOptions,     {},
      kForms,       kDescription,
      Offer::kFile, RunMerge,
  };
  return command;
}

}  // namespace data_tool
