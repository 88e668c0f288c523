// The catalogue session: the load or restore at the start of the main menu, the work a
// termination signal leaves, the checked save at Quit and the reload after Create.
#include "session/catalogue_session.h"

#include <chrono>
#include <string>
#include <vector>

#include "input/mouse.h"
#include "platform/backend.h"
#include "screens/catalogue_file.h"
#include "screens/create.h"
#include "screens/file_error.h"
#include "store/atomic_file.h"
#include "store/catalogue.h"
#include "store/catalogue_lock.h"
#include "store/file_ops.h"
#include "store/file_result.h"
#include "store/shared_folder.h"
#include "store/unsaved_changes.h"
#include "toolkit/button_codes.h"
#include "toolkit/message_boxes.h"

namespace session {

namespace {

// A question the user answers Yes or No; Escape counts as No.
bool AnsweredYes(const char* caption, const char* line1, const char* line2) {
  toolkit::YesNoWindw box(caption, line1, line2);
  box.DrawWindow();
  box.RunWindow();
  return box.GetButton() == toolkit::kButtonYes;
}

// Takes the writers' lock of the data file. When another writer holds it, waits for it with
// the disk notice on the screen; when it is not let go in time, the save cannot open the
// data file.
void TakeLock(store::CatalogueLock& lock) {
  if (lock.Acquire(store::kDataFilePath, std::chrono::milliseconds(0)).ok()) {
    return;
  }
  store::FileResult waited;
  {
    const input::ScopedHiddenPointer hidden;  // until the notice has put back what it covered
    toolkit::CapTWindw notice("Accessing Disk", "Please wait...", "");
    notice.DrawWindow();
    platform::PresentNow();
    waited = lock.Acquire(store::kDataFilePath);
  }
  if (!waited.ok()) {
    screens::FileError(waited, store::kDataFilePath);
  }
}

std::vector<store::program_info*> NodesOf(store::program_info* first) {
  std::vector<store::program_info*> nodes;
  for (store::program_info* node = first; node != nullptr; node = node->next) {
    nodes.push_back(node);
  }
  return nodes;
}

std::vector<store::RecordDigest> DigestsOf(const std::vector<store::program_info*>& nodes) {
  std::vector<store::RecordDigest> digests;
  digests.reserve(nodes.size());
  for (const store::program_info* node : nodes) {
    digests.push_back(store::DigestRecord(*node));
  }
  return digests;
}

std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

// The one box that says what a merge brought.
void TellMerge(const store::CatalogueMerge& merge) {
  const std::string came_in =
      Counted(merge.theirs_changes, " change", " changes") + " of the other program came in.";
  const std::string kept_both =
      Counted(merge.kept_both, " record was", " records were") + " kept in both versions.";
  input::mouse.ShowMouse();
  toolkit::OKWindw box("Data File Merged", came_in.c_str(), kept_both.c_str());
  box.DrawWindow();
  box.RunWindow();
  input::mouse.HideMouse();
}

}  // namespace

bool DataPresent(const store::program_info* first, int have_data) {
  return have_data == 1 && first != nullptr;
}

CatalogueSession::CatalogueSession() {
  have_data_ = Open();
  keep_unsaved_.emplace([this] { KeepWhatIsUnsaved(); },
                        [this] { return saved_.HasUnsavedChanges(first_); });
}

CatalogueSession::~CatalogueSession() {
  keep_unsaved_.reset();
  store::Remove(first_);
}

bool CatalogueSession::Save() {
  {
    // Where copies of the program share the folder without file locks (two tabs of the web
    // page), the check and the write are also one transaction of the folder, whose start
    // sees what the others saved.
    const store::SharedFolderTransaction transaction;
    store::CatalogueLock lock;
    TakeLock(lock);
    if (!DataFileChanged()) {
      screens::SaveAll(first_);
      MatchedDataFile();
      return Saved();
    }
  }
  // Another copy of the program, or another machine on a shared folder, saved since. The
  // question waits for the user with neither the lock nor the folder held, so other writers
  // are not kept waiting; the merge then reads the data file as it is at that moment.
  if (!AnsweredYes("Data File Changed", "Another program changed the data.",
                   "Do you wish to merge the changes?")) {
    return false;
  }
  store::CatalogueMerge merge;
  {
    const store::SharedFolderTransaction transaction;
    store::CatalogueLock lock;
    TakeLock(lock);
    merge = MergeDataFile();
    screens::SaveAll(first_);
    MatchedDataFile();
  }
  TellMerge(merge);
  return Saved();
}

bool CatalogueSession::Saved() {
  if (saved_.restored()) {
    store::RemoveKeptChanges();
  }
  saved_.Matched(first_);
  return true;
}

void CatalogueSession::Create() {
  screens::Create(have_data_);
  if (have_data_ == 1) {
    store::Remove(first_);
    LoadDataFile();
  } else {
    // Ended with Cancel: the new data file holds the records typed before it, which the
    // catalogue in memory does not. This run wrote it, so it is no other writer's change.
    saved_.FileWritten();
    MatchedDataFile();
  }
}

int CatalogueSession::Open() {
  if (RestoreKeptChanges()) {
    return 1;
  }
  const int have_data = store::exist_file(store::kDataFilePath);
  if (have_data == 1) {
    LoadDataFile();
  } else {
    saved_.Matched(first_);
    MatchedDataFile();
  }
  return have_data;
}

bool CatalogueSession::RestoreKeptChanges() {
  if (!store::HasKeptChanges()) {
    return false;
  }
  input::mouse.ShowMouse();
  const bool restore =
      AnsweredYes("Unsaved Data", "Do you wish to restore the data", "that was not saved?");
  input::mouse.HideMouse();
  // Kept changes that cannot be read are left for another start; the data file is loaded
  // as usual.
  if (restore && store::ReadKeptChanges(first_).ok()) {
    saved_.Restored();
    MatchedDataFile();
    return true;
  }
  store::Remove(first_);
  return false;
}

void CatalogueSession::LoadDataFile() {
  screens::LoadAll(first_);
  saved_.Matched(first_);
  matched_ = store::DataFileDigests{true, store::DigestList(first_)};
}

void CatalogueSession::MatchedDataFile() {
  // A file that cannot be read now reads as changed at Quit, and the merge then tells why.
  [[maybe_unused]] const store::FileResult read =
      store::DigestDataFile(store::kDataFilePath, matched_);
}

bool CatalogueSession::DataFileChanged() const {
  store::DataFileDigests now;
  const store::FileResult read = store::DigestDataFile(store::kDataFilePath, now);
  if (!read.ok()) {
    return true;
  }
  return now.exists && now != matched_;
}

store::CatalogueMerge CatalogueSession::MergeDataFile() {
  store::program_info* theirs_first = nullptr;
  screens::LoadAll(theirs_first);
  const std::vector<store::program_info*> mine = NodesOf(first_);
  const std::vector<store::program_info*> theirs = NodesOf(theirs_first);
  const store::CatalogueMerge merge =
      store::MergeCatalogues(matched_.records, DigestsOf(mine), DigestsOf(theirs));
  // The merged list is made of the nodes of both lists; those it leaves out are freed.
  std::vector<bool> mine_kept(mine.size());
  std::vector<bool> theirs_kept(theirs.size());
  first_ = nullptr;
  store::ListBuilder merged(first_, nullptr);
  for (const store::MergedRecord& record : merge.records) {
    const bool is_mine = record.side == store::MergeSide::kMine;
    (is_mine ? mine_kept : theirs_kept)[record.index] = true;
    merged.Append(is_mine ? mine[record.index] : theirs[record.index]);
  }
  for (std::size_t i = 0; i < mine.size(); ++i) {
    if (!mine_kept[i]) {
      delete mine[i];
    }
  }
  for (std::size_t i = 0; i < theirs.size(); ++i) {
    if (!theirs_kept[i]) {
      delete theirs[i];
    }
  }
  return merge;
}

void CatalogueSession::KeepWhatIsUnsaved() const {
  store::AbandonUnfinishedSaves();
  if (saved_.HasUnsavedChanges(first_)) {
    // Writers of the catalogue take turns; but the run is ending, so the changes are kept
    // even when another writer holds on to the lock.
    store::CatalogueLock lock;
    [[maybe_unused]] const store::FileResult locked =
        lock.Acquire(store::kDataFilePath, std::chrono::milliseconds(500));
    // Nothing more can be done when this fails: the run is ending.
    [[maybe_unused]] const store::FileResult kept = store::KeepUnsavedChanges(first_);
  }
}

}  // namespace session
