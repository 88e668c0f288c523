// The catalogue session: the load or restore at the start of the main menu, the work a
// termination signal leaves, the checked save at Quit and the reload after Create.
#include "session/catalogue_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/result.h"
#include "input/mouse.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "screens/catalogue_file.h"
#include "screens/create.h"
#include "screens/file_error.h"
#include "session/conflict_copy_offer.h"
#include "session/disk_notice.h"
#include "session/early_load.h"
#include "session/session_steps.h"
#include "store/atomic_file.h"
#include "store/catalogue.h"
#include "store/catalogue_lock.h"
#include "store/checked_save.h"
#include "store/common_ancestor.h"
#include "store/data_file_digests.h"
#include "store/file_ops.h"
#include "store/list_merge.h"
#include "store/list_notes.h"
#include "store/record_digest_array.h"
#include "store/shared_folder.h"
#include "store/unsaved_changes.h"
#include "toolkit/button_codes.h"
#include "toolkit/message_boxes.h"

namespace session {

namespace {

bool IsRegularDataFile() {
  struct stat info;
  return ::stat(store::kDataFilePath, &info) == 0 && S_ISREG(info.st_mode);
}

// Whether the data file holds a whole record, which is what a load would find it to have.
bool DataFileHoldsARecord() {
  struct stat info;
  return ::stat(store::kDataFilePath, &info) == 0 &&
         info.st_size >= static_cast<off_t>(store::kRecordSize);
}

// This machine wrote the data file: what it replaced may have come from another machine.
void NoteOwnWrite(const store::RecordDigestArray& written) {
  store::NoteOwnWrite(store::kDataFilePath, store::kDataBackupPath, written.view());
}

std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

// Whether there is no data file at all (one that is there but cannot be read is no removal:
// its load then says why).
bool DataFileRemoved() {
  return ::access(store::kDataFilePath, F_OK) != 0 && errno == ENOENT;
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

// The box for a copy of unsaved changes that cannot be read now (it is too large, or the
// disk fails): the copy stays where it is.
void TellUnreadableCopy() {
  input::mouse.ShowMouse();
  toolkit::OKWindw box("Unsaved Data", "The unsaved data cannot be read;", "it is kept for later.");
  box.DrawWindow();
  box.RunWindow();
  input::mouse.HideMouse();
}

// The question's lines for a copy of unsaved changes: a damaged one says what is wrong with
// it, and only its whole records are offered.
std::pair<std::string, std::string> QuestionFor(const store::CopyDamage& damage) {
  if (!damage.any()) {
    return {"Do you wish to restore the data", "that was not saved?"};
  }
  const std::string damaged =
      Counted(damage.unsound_records, " damaged record", " damaged records");
  const std::string what = !damage.cut_short ? "The unsaved data has " + damaged + "."
                           : damage.unsound_records == 0
                               ? std::string("The unsaved data is cut short.")
                               : "The unsaved data is cut short, with " + damaged + ".";
  return {what, "Do you wish to add its whole records?"};
}

// Asks about one copy; while more copies wait after it, "Restore all" and "Set all aside"
// answer for them too, and `for_the_rest` keeps that answer.
bool RestoreWanted(const store::CopyDamage& damage, bool more_to_come,
                   std::optional<bool>& for_the_rest) {
  const auto [line1, line2] = QuestionFor(damage);
  input::mouse.ShowMouse();
  int answer = 0;
  if (more_to_come) {
    toolkit::YesNoForAllWindw box("Unsaved Data", line1.c_str(), line2.c_str(), "^Restore all",
                                  "^Set all aside");
    box.DrawWindow();
    box.RunWindow();
    answer = box.GetButton();
  } else {
    answer = AnsweredYes("Unsaved Data", line1.c_str(), line2.c_str()) ? toolkit::kButtonYes
                                                                       : toolkit::kButtonNo;
  }
  input::mouse.HideMouse();
  if (answer == toolkit::kButtonYesToAll || answer == toolkit::kButtonNoToAll) {
    for_the_rest = answer == toolkit::kButtonYesToAll;
  }
  return answer == toolkit::kButtonYes || answer == toolkit::kButtonYesToAll;
}

// The box for a copy folded in as a union: every record the catalogue held stays.
void TellFoldedIn(std::size_t added) {
  const std::string line = Counted(added, " record", " records") + " of the unsaved data added;";
  input::mouse.ShowMouse();
  toolkit::OKWindw box("Unsaved Data", line.c_str(), "no record was removed.");
  box.DrawWindow();
  box.RunWindow();
  input::mouse.HideMouse();
}

}  // namespace

CatalogueSession::CatalogueSession(EarlyLoad* early) {
  catalogue_.set_have_data(Open(early));
  if (unfinished_ == nullptr) {
    keep_unsaved_.emplace([this] { return KeepWhatIsUnsaved(); },
                          [this] { return saved().HasUnsavedChanges(); });
  }
}

void CatalogueSession::FinishLoading() {
  if (unfinished_ == nullptr) {
    return;
  }
  // What is drawn so far is seen while the rest of the reading is waited for; no input is
  // taken meanwhile.
  platform::PresentNow();
  store::ListNotes notes;
  store::program_info* first = nullptr;
  const base::Result<void> result = std::exchange(unfinished_, nullptr)->Take(first, notes);
  if (!result.ok()) {
    // Told on a clear screen, exactly as when the load comes before the menu is drawn.
    platform::cleardevice();
  }
  Loaded(first, notes);
  screens::ShowLoadResult(result);
  keep_unsaved_.emplace([this] { return KeepWhatIsUnsaved(); },
                        [this] { return saved().HasUnsavedChanges(); });
}

CatalogueSession::~CatalogueSession() {
  keep_unsaved_.reset();
}

bool CatalogueSession::Save() {
  // A signal meanwhile waits for the save's end, the run's next safe point.
  const platform::WorkToFinish saving;
  {
    // Where copies of the program share the folder without file locks (two tabs of the web
    // page), the check and the write are also one transaction of the folder, whose start
    // sees what the others saved.
    const store::SharedFolderTransaction transaction;
    store::CatalogueLock lock;
    TakeLock(lock);
    store::ListSave save;
    RunWithDiskNotice(
        [&] { save = store::SaveUnlessChanged(catalogue_.first(), MatchedBase(), lock); });
    if (!save.refused) {
      screens::ShowSaveResult(save.result);
      if (save.result.ok()) {
        NoteOwnWrite(save.digests);
      }
      return Saved(std::move(save.digests));
    }
  }
  // Another copy of the program, or another machine on a shared folder, saved since. The
  // question waits for the user with neither the lock nor the folder held, so other writers
  // are not kept waiting; the merge then reads the data file as it is at that moment.
  if (!AnsweredYes("Data File Changed", "Another program changed the data.",
                   "Do you wish to merge the changes?")) {
    return false;
  }
  std::optional<store::CatalogueMerge> merge;
  store::RecordDigestArray written;
  {
    const store::SharedFolderTransaction transaction;
    store::CatalogueLock lock;
    TakeLock(lock);
    // A data file removed while the question waited holds nobody's records, as one removed
    // before it: the catalogue is written as it is, with nothing merged.
    if (!DataFileRemoved()) {
      merge = MergeDataFile();
    }
    written = WriteCatalogue();
  }
  if (merge) {
    TellMerge(*merge);
  }
  return Saved(std::move(written));
}

store::RecordDigestArray CatalogueSession::WriteCatalogue() {
  store::RecordDigestArray written;
  base::Result<void> result;
  RunWithDiskNotice([&] { result = store::WriteDataFile(catalogue_.first(), written); });
  screens::ShowSaveResult(result);
  if (result.ok()) {
    NoteOwnWrite(written);
  }
  return written;
}

bool CatalogueSession::Saved(store::RecordDigestArray written) {
  if (saved().restored()) {
    for (const store::FoundCopy& copy : restored_copies_) {
      store::RemoveKeptChanges(copy);
    }
    restored_copies_.clear();
  }
  const std::uint64_t size = written.size() * store::kRecordSize;
  saved().Matched(std::move(written), size);
  return true;
}

void CatalogueSession::Create() {
  // The new data file replaces the one still being read.
  catalogue_.AwaitLoad();
  int have_data = catalogue_.have_data();
  screens::Create(have_data);
  catalogue_.set_have_data(have_data);
  if (have_data == 1) {
    LoadDataFile();
  } else {
    // Ended with Cancel: the new data file holds the records typed before it, which the
    // catalogue in memory does not. This run wrote it, so it is no other writer's change.
    saved().FileWritten();
    MatchedDataFile();
  }
}

int CatalogueSession::Open(EarlyLoad* early) {
  store::RemoveStaleCopyTemporaries();
  OfferConflictCopies();
  const std::vector<store::FoundCopy> copies = store::FindKeptChanges();
  std::optional<bool> for_the_rest;  // restore (or set aside) every copy still to come
  bool restored = false;
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const bool more_to_come = i + 1 < copies.size();
    restored = RestoreKeptChanges(copies[i], !restored, more_to_come, for_the_rest) || restored;
  }
  if (restored) {
    saved().Restored();
    MatchedDataFile();
    return 1;
  }
  const int have_data = store::exist_file(store::kDataFilePath);
  if (have_data == 1 && early != nullptr && early->pending()) {
    // The menu takes input at once; the first step that needs the records waits for them.
    // What is no file at all (a folder, a FIFO) is told at the start, before anything can
    // be typed, as a load of the session's own tells it.
    unfinished_ = early;
    if (IsRegularDataFile()) {
      catalogue_.LoadLater([this] { FinishLoading(); }, DataFileHoldsARecord());
    } else {
      FinishLoading();
    }
  } else if (have_data == 1) {
    LoadDataFile();
  } else {
    saved().Matched(store::RecordDigestArray(), 0);
  }
  return have_data;
}

bool CatalogueSession::RestoreKeptChanges(const store::FoundCopy& copy, bool first_copy,
                                          bool more_to_come, std::optional<bool>& for_the_rest) {
  const store::CopyDamage damage = store::CheckKeptChanges(copy);
  const bool restore =
      for_the_rest ? *for_the_rest : RestoreWanted(damage, more_to_come, for_the_rest);
  if (!restore) {
    // Set aside, so it is never offered again; it stays for the user to look at.
    [[maybe_unused]] const base::Result<void> set_aside = store::SetKeptChangesAside(copy);
    return false;
  }
  store::program_info* kept = nullptr;
  std::optional<store::CopyBase> base;
  if (!store::ReadKeptChanges(copy, kept, base).ok()) {
    // Left for another start, when it may be read (or set aside).
    store::Remove(kept);
    TellUnreadableCopy();
    return false;
  }
  if (!base || damage.any()) {
    // Without a note it can trust, nobody can tell what the copy removed and what the data
    // file gained since: nothing is removed, the copy's records join what is there.
    if (first_copy && store::exist_file(store::kDataFilePath) == 1) {
      catalogue_.RebuildList([](store::program_info*& first) { screens::LoadAll(first); });
    }
    TellFoldedIn(FoldIn(kept));
  } else if (first_copy) {
    catalogue_.ReplaceList(kept);
    // The data file gained other changes since the copy was made: they join it.
    // A data file that cannot be read counts as changed: its load then says why.
    const base::Result<bool> differs = store::DataFileDiffers(
        store::kDataFilePath, store::DataFileBase{true, base->records, base->size, &base->key});
    if (!differs.ok() || differs.value()) {
      store::program_info* theirs_first = nullptr;
      screens::LoadAll(theirs_first);
      TellMerge(MergeWith(base->records, theirs_first, base->key));
    }
  } else {
    // A copy of another run joins the catalogue restored so far.
    TellMerge(MergeWith(base->records, kept, base->key));
  }
  restored_copies_.push_back(copy);
  return true;
}

std::size_t CatalogueSession::FoldIn(store::program_info* kept) {
  return catalogue_.RebuildList(
      [kept](store::program_info*& first) { return store::FoldInList(first, kept); });
}

void CatalogueSession::LoadDataFile() {
  store::ListNotes notes;
  store::program_info* first = nullptr;
  base::Result<void> result;
  RunWithDiskNotice([&] { result = store::ReadDataFile(first, notes); },
                    screens::ReadTakesAWhile() ? std::chrono::milliseconds(0) : kDiskNoticeDelay);
  Loaded(first, notes);
  screens::ShowLoadResult(result);
}

void CatalogueSession::Loaded(store::program_info* first, store::ListNotes& notes) {
  catalogue_.ReplaceList(first, std::move(notes.segments));
  saved().Matched(std::move(notes.digests), notes.file_size);
}

void CatalogueSession::MatchedDataFile() {
  // A file that cannot be read now reads as changed at Quit, and the merge then tells why.
  store::DataFileDigests now;
  [[maybe_unused]] const base::Result<void> read = store::DigestDataFile(store::kDataFilePath, now);
  saved().BaseIs(std::move(now));
}

store::DataFileBase CatalogueSession::MatchedBase() const {
  return store::DataFileBase{saved().matched_file_existed(), saved().matched_digests(),
                             saved().matched_size()};
}

store::CatalogueMerge CatalogueSession::MergeDataFile() {
  store::program_info* theirs_first = nullptr;
  screens::LoadAll(theirs_first);
  return MergeWith(saved().matched_digests(), theirs_first, store::ProcessDigestKey());
}

store::CatalogueMerge CatalogueSession::MergeWith(std::span<const store::RecordDigest> base,
                                                  store::program_info* theirs_first,
                                                  const store::DigestKey& key) {
  // The list is rebuilt: the segments a search walks and its index are found again.
  return catalogue_.RebuildList([&](store::program_info*& first) {
    return store::MergeLists(first, theirs_first, base, key);
  });
}

bool CatalogueSession::KeepWhatIsUnsaved() const {
  store::AbandonUnfinishedSaves();
  if (!saved().HasUnsavedChanges()) {
    return true;
  }
  // Writers of the catalogue take turns; but the run is ending, so the changes are kept
  // even when another writer holds on to the lock.
  store::CatalogueLock lock;
  [[maybe_unused]] const base::Result<void> locked =
      lock.Acquire(store::kDataFilePath, std::chrono::milliseconds(500));
  const std::span<const store::RecordDigest> matched = saved().matched_digests();
  const std::optional<store::CopyBase> base =
      saved().matched_file_existed()
          ? std::optional(store::CopyBase{.records = {matched.begin(), matched.end()},
                                          .size = saved().matched_size()})
          : std::nullopt;
  const store::KeptCopy kept = store::KeepUnsavedChanges(catalogue_.first(), base);
  if (!kept.kept()) {
    std::fprintf(stderr, "zandrel: the unsaved changes could not be kept anywhere: %s\n",
                 std::strerror(kept.result.error()));
    return false;
  }
  if (kept.in_state_folder) {
    std::fprintf(stderr,
                 "zandrel: the unsaved changes could not be written in data/ (%s); they are "
                 "kept in %s, and the next start in this folder offers them\n",
                 std::strerror(kept.in_data.error()), kept.where.c_str());
  }
  // What the copies restored in this run held is in this run's copy now.
  for (const store::FoundCopy& copy : restored_copies_) {
    store::RemoveKeptChanges(copy);
  }
  return true;
}

}  // namespace session
