// The copies of the data file a sync folder makes when two machines saved the catalogue
// while apart ("program.sync-conflict-<date>-<id>.dat", "program (conflicted copy
// <date>).dat"), and their fold back into the catalogue: three ways against the common
// ancestor this machine knows (see common_ancestor.h), so that edits and removals made on
// either machine carry and nothing comes back; as a union, adding what the data file lacks,
// when no ancestor is known.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "store/common_ancestor.h"

namespace store {

// Whether `name` is a conflict copy of the data file named `data_name`.
bool IsConflictCopy(const std::string& name, const std::string& data_name);

// The conflict copies beside the data file at `data_path`, by name (their names begin with
// the time they were made, so this is the order they were made in).
std::vector<std::string> FindConflictCopies(const std::string& data_path);

// What the fold of one copy did.
struct ConflictFold {
  // The copy's changes that came in, counted as a merge counts them; or, folded as a union,
  // the records it added.
  std::size_t changes_in = 0;
  // The records written in both versions where both machines changed the same records.
  std::size_t kept_both = 0;
  bool as_union = false;
  // The name the copy was set aside under.
  std::string set_aside_as;
};

// Folds the conflict copy at `copy` into the data file at `data_path`, writes the result
// there (the replaced file kept at `backup_path`) and sets the copy aside under a name that
// is no conflict copy's, so it is never folded in twice. `ancestor` is the common ancestor
// known when the folding of the copies began; without one the copy is a union. The caller
// holds the writers' lock. On a failure the data file and the copy are as they were, unless
// the failure says that only the setting aside failed.
base::Result<ConflictFold> FoldConflictCopy(const std::string& data_path, const char* backup_path,
                                            const std::string& copy,
                                            const std::optional<KnownVersion>& ancestor);

}  // namespace store
