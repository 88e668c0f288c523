/*
 * Lists the copies beside the data file, asks once about all of them, takes the lock and passes
 * the list to FoldAll, whose running total TellFolded puts into words. An empty list, a No or a
 * lock that was not obtained ends it before a fold. The as_union flag, set when no common ancestor
 * is known, picks the wording.
 */
#include "session/conflict_copy_offer.h"

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "input/mouse.h"
#include "screens/catalogue_file.h"
#include "session/disk_notice.h"
#include "session/session_steps.h"
#include "store/catalogue.h"
#include "store/conflict_copies.h"
#include "store/shared_folder.h"
#include "toolkit/message_boxes.h"

namespace session {

namespace {

// The words bring their own leading space: 1 gives "1 record", 0 gives "0 records".
std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

// The one box that says what the copies brought: a union adds records and removes none.
void TellFolded(const store::ConflictFold& total) {
  const std::string first =
      total.as_union
          ? Counted(total.changes_in, " record", " records") + " of the other copy added;"
          : Counted(total.changes_in, " change", " changes") + " of the other copy came in.";
  const std::string second =
      total.as_union
          ? std::string("no record was removed.")
          : Counted(total.kept_both, " record was", " records were") + " kept in both versions.";
  input::mouse.ShowMouse();
  toolkit::OKWindw box("Data File Merged", first.c_str(), second.c_str());
  box.DrawWindow();
  box.RunWindow();
  input::mouse.HideMouse();
}

// Folds every copy in turn against the ancestor known before the first; stops at the first
// failure, which is shown. Answers what came in.
store::ConflictFold FoldAll(const std::vector<std::string>& copies) {
  // Looked up once, before a fold changes the data file, so each copy is compared with the same
  // version.
  const std::optional<store::KnownVersion> ancestor = store::CommonAncestor(store::kDataFilePath);
  store::ConflictFold total;
  total.as_union = !ancestor;
  for (const std::string& copy : copies) {
    // A placeholder the work overwrites; RunWithDiskNotice returns only when the work has ended,
    // so reading it afterwards needs no lock.
    base::Result<store::ConflictFold> folded = base::Fail("not folded");
    RunWithDiskNotice([&] {
      folded =
          store::FoldConflictCopy(store::kDataFilePath, store::kDataBackupPath, copy, ancestor);
    });
    // Later copies are not tried, but the counts of those already folded still reach the closing
    // box.
    if (!folded.ok()) {
      screens::ShowSaveResult(base::Result<void>(folded.TakeFailure()));
      break;
    }
    total.changes_in += folded.value().changes_in;
    total.kept_both += folded.value().kept_both;
  }
  return total;
}

}  // namespace

bool ConflictCopiesWaiting() {
  return !store::FindConflictCopies(store::kDataFilePath).empty();
}

void OfferConflictCopies() {
  const std::vector<std::string> copies = store::FindConflictCopies(store::kDataFilePath);
  if (copies.empty()) {
    return;
  }
  input::mouse.ShowMouse();
  const bool wanted = AnsweredYes("Data File Copy", "Another copy of the catalogue was found.",
                                  "Do you wish to merge it?");
  input::mouse.HideMouse();
  if (!wanted) {
    return;
  }
  store::ConflictFold total;
  {
    // The block ends before the closing box, so the lock is not kept while the user reads; it goes
    // before the transaction, being declared after it.
    const store::SharedFolderTransaction transaction;
    store::CatalogueLock lock;
    TakeLock(lock);
    if (!lock.held()) {
      return;
    }
    total = FoldAll(copies);
  }
  TellFolded(total);
}

}  // namespace session
