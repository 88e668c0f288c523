// merge: the three-way merge of data files that the program does when another writer saved
// the catalogue meanwhile (so that it serves as a merge driver for version control), and the
// union that folds the conflict copies of sync folders back into the catalogue.
#include <unordered_map>

#include "data_tool/commands.h"
#include "store/catalogue_merge.h"

namespace data_tool {

namespace {

std::string Count(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

base::Result<int> MergeThreeWay(const CommandLine& line, Io& io) {
  if (line.operands.size() != 3) {
    return ReportedUsage(io, "merge takes MINE BASE THEIRS, or --union and the copies",
                         line.command);
  }
  std::vector<LoadedCatalogue> versions;
  for (const std::string& path : line.operands) {
    versions.push_back(TRY(AsTrouble(LoadDataFileAt(path, io))));
  }
  const LoadedCatalogue& mine = versions[0];
  const LoadedCatalogue& theirs = versions[2];
  const store::CatalogueMerge merge =
      store::MergeCatalogues(store::DigestEach(versions[1].records),
                             store::DigestEach(mine.records), store::DigestEach(theirs.records));
  std::vector<store::program_info> merged;
  merged.reserve(merge.records.size());
  for (const store::MergedRecord& record : merge.records) {
    merged.push_back(record.side == store::MergeSide::kMine ? mine.records[record.index]
                                                            : theirs.records[record.index]);
  }
  const std::string out_path = line.Value("-o").value_or(line.operands[0]);
  if (base::Result<SavedCatalogue> saved = SaveCatalogue(DataFile(out_path, ""), merged);
      !saved.ok()) {
    return AsTrouble(ReportedError(io, out_path + ": " + saved.failure().message));
  }
  io.out << out_path << ": " << Count(merged.size(), "record", "records") << "; "
         << Count(merge.theirs_changes, "change", "changes") << " of " << line.operands[2]
         << " came in; " << Count(merge.kept_both, "record was", "records were")
         << " kept in both versions\n";
  return merge.kept_both > 0 ? kExitDifferent : kExitDone;
}

// Appends to `into` each record of `copy` that it does not hold yet, counting repeats: a
// record the copy holds twice and the catalogue once is appended once.
std::size_t AppendMissing(
    const std::vector<store::program_info>& copy,
    std::unordered_map<store::RecordDigest, std::size_t, store::RecordDigestHash>& held,
    std::vector<store::program_info>& into) {
  std::unordered_map<store::RecordDigest, std::size_t, store::RecordDigestHash> seen;
  std::size_t added = 0;
  for (const store::program_info& record : copy) {
    const store::RecordDigest digest = store::DigestRecord(record);
    if (++seen[digest] > held[digest]) {
      into.push_back(record);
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
  const DataFile file(line.folder);
  // The catalogue is read and written under the writers' lock, so nothing another writer
  // saves in between is lost.
  store::CatalogueLock lock;
  if (const base::Result<void> locked = LockForWriting(file, lock); !locked.ok()) {
    return ReportedError(io, file.path + ": " + locked.failure().message + "; nothing was merged");
  }
  LoadedCatalogue catalogue = TRY(LoadDataFileAt(file.path, io));
  std::unordered_map<store::RecordDigest, std::size_t, store::RecordDigestHash> held;
  for (const store::program_info& record : catalogue.records) {
    ++held[store::DigestRecord(record)];
  }
  std::size_t added = 0;
  std::string said;
  for (const std::string& path : line.operands) {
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

}  // namespace

int RunMerge(const CommandLine& line, Io& io) {
  return line.Has("--union") ? ExitStatus(MergeUnion(line, io))
                             : ExitStatus(MergeThreeWay(line, io));
}

}  // namespace data_tool
