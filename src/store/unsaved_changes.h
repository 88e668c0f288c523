// The unsaved changes a run leaves when it ends before they are saved (a termination signal,
// a lost display, a save that failed): the catalogue in memory, kept as a copy of the
// program's own beside the data file (which stays untouched), with the version of the data
// file it started from, until the user restores it or sets it aside at a later start.
//
// Each run's copy has a name of its own, so two runs ended together never write over each
// other. It goes to data/ when that folder can take it, else to the user's state folder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "store/catalogue.h"
#include "store/record_digest.h"

namespace store {

// The user's state folder for copies that data/ could not take:
// ${XDG_STATE_HOME:-$HOME/.local/state}/zandrel; empty when neither variable is set.
std::string StateFolder();

// The name of this run's copy in data/ ("data/program.dat.unsaved-<run>"), chosen on first use
// and the same for the rest of the run (store::Context::unsaved_copy_name).
const std::string& UnsavedCopyPath();

// Where a copy was written, or why it could not be: `where` is its path, empty when nothing
// could be written, and `result` the failure of the last place tried.
struct KeptCopy {
  std::string where;
  bool in_state_folder = false;
  base::Result<void> result;
  // Why data/ could not take it, when it went to the state folder.
  base::Result<void> in_data;

  bool kept() const { return !where.empty(); }
};

// What the data file held when a kept catalogue last matched it: its records' digests, made
// with the key of the run that kept the copy (a later run has a key of its own, so it digests
// with this one whatever it compares with them), and its size in bytes.
struct CopyBase {
  DigestKey key = ProcessDigestKey();
  std::vector<RecordDigest> records;
  std::uint64_t size = 0;
};

// Writes the list at `first` as this run's copy, with `base`, the records of the data file
// the list started from (nothing when there was no data file). The copy is a new file
// renamed over whatever stands at its name (never written through a link), with the data
// file's mode and group. The caller holds the writers' lock. Shows nothing: nobody may be
// there to see it.
KeptCopy KeepUnsavedChanges(const program_info* first, const std::optional<CopyBase>& base);

// One copy a start finds, by its path (its note beside it is read with it).
struct FoundCopy {
  std::string path;
};

// What is wrong with a copy read as a data file, as the data tool's check tells it: a size
// that is not a whole number of records, records with a field that does not end within its
// width. A damaged copy is never trusted to say what was removed.
struct CopyDamage {
  bool cut_short = false;
  std::size_t unsound_records = 0;

  bool any() const { return cut_short || unsound_records > 0; }
};

// Checks a copy before it is offered. A copy that cannot be read counts as undamaged here:
// reading it for the restore tells why it cannot be.
CopyDamage CheckKeptChanges(const FoundCopy& copy);

// The data file's full path, as a note records it: found once, at the first use in the run.
const std::string& DataFileFullPath();

// The copies earlier runs left for the data file at data/program.dat, in data/ and in the
// state folder, oldest first (whatever stands at this run's own name is none of them).
std::vector<FoundCopy> FindKeptChanges();

// Reads a copy into a new list as the data file is read, and what it started from: `base`
// holds the records of that data file, none when there was none, and is nothing when the
// copy does not say (its note is missing, damaged or of an older version of the program,
// whose digests no run can make again).
base::Result<void> ReadKeptChanges(const FoundCopy& copy, program_info*& first,
                                   std::optional<CopyBase>& base);

// Removes a copy and what it records, once its changes are saved in the data file or in a
// newer copy. It answers nothing: a copy that cannot be removed holds nothing the data file
// lacks, and is offered again at the next start.
void RemoveKeptChanges(const FoundCopy& copy);

// Sets a copy aside: renamed "program.dat.set-aside..." beside where it was, never offered
// again, kept for the user to look at (`zandrel-data check` lists it).
base::Result<void> SetKeptChangesAside(const FoundCopy& copy);

// The copies set aside for the data folder `data_folder`, there and in the state folder.
std::vector<std::string> SetAsideCopies(const std::string& data_folder = "data");

// The new files a copy's writing left when it was cut short (".program.dat.unsaved-<run>.tmp"
// and its note's), in the data folder `data_folder` and in the state folder, whose run is
// over: its process is gone from this machine, or, for a run elsewhere, they are more than an
// hour old.
std::vector<std::string> StaleCopyTemporaries(const std::string& data_folder = "data");
// Removes them, as a start does: they hold nothing a copy in place does not.
void RemoveStaleCopyTemporaries();

// The copies in the state folder that no data file can claim: their note is missing or
// damaged, or names a data file by a path that is not a full one or whose folder is gone.
// No start offers them; the user folds them in by hand.
std::vector<std::string> UnplacedCopies();

}  // namespace store
