// The catalogue session: the load or restore at the start of the main menu, the work a
// termination signal leaves, the checked save at Quit and the reload after Create.
#include "session/catalogue_session.h"

#include <utility>

#include "input/mouse.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "screens/catalogue_file.h"
#include "screens/create.h"
#include "session/disk_notice.h"
#include "session/early_load.h"
#include "store/atomic_file.h"
#include "store/catalogue.h"
#include "store/file_ops.h"
#include "store/file_result.h"
#include "store/list_notes.h"
#include "store/record_digest_array.h"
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

}  // namespace

bool DataPresent(const store::program_info* first, int have_data) {
  return have_data == 1 && first != nullptr;
}

CatalogueSession::CatalogueSession(EarlyLoad* early) {
  have_data_ = Open(early);
  if (unfinished_ == nullptr) {
    keep_unsaved_.emplace([this] { KeepWhatIsUnsaved(); });
  }
}

void CatalogueSession::FinishLoading() {
  if (unfinished_ == nullptr) {
    return;
  }
  // The menu drawn so far is seen while the reading is made or ends; no input is taken
  // meanwhile.
  platform::PresentNow();
  store::ListNotes notes;
  const store::FileResult result = std::exchange(unfinished_, nullptr)->Take(first_, notes);
  if (!result.ok()) {
    // Told on a clear screen, exactly as when the load comes before the menu is drawn.
    platform::cleardevice();
  }
  screens::ShowLoadResult(result);
  Loaded(notes);
  keep_unsaved_.emplace([this] { KeepWhatIsUnsaved(); });
}

CatalogueSession::~CatalogueSession() {
  keep_unsaved_.reset();
  store::Remove(first_);
}

bool CatalogueSession::Save() {
  // Another copy of the program, or another machine on a shared folder, saved since: its
  // records are lost unless the user says so.
  if (saved_.DataFileReplaced() &&
      !AnsweredYes("Data File Changed", "Another program changed the data.",
                   "Do you wish to save over it?")) {
    return false;
  }
  store::RecordDigestArray digests;
  store::FileResult result;
  RunWithDiskNotice([&] { result = store::WriteDataFile(first_, digests); });
  screens::ShowSaveResult(result);
  if (saved_.restored()) {
    store::RemoveKeptChanges();
  }
  saved_.Matched(std::move(digests));
  return true;
}

void CatalogueSession::Create() {
  screens::Create(have_data_);
  if (have_data_ == 1) {
    store::Remove(first_);
    LoadDataFile();
  } else {
    // Ended with Cancel: the new data file holds the records typed before it, which the
    // catalogue in memory does not.
    saved_.FileWritten();
  }
}

int CatalogueSession::Open(EarlyLoad* early) {
  if (RestoreKeptChanges()) {
    return 1;
  }
  const int have_data = store::exist_file(store::kDataFilePath);
  if (have_data == 1 && early != nullptr && early->pending()) {
    unfinished_ = early;
  } else if (have_data == 1) {
    LoadDataFile();
  } else {
    saved_.Matched(store::RecordDigestArray());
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
  segments_.Clear();
  if (restore && store::ReadKeptChanges(first_).ok()) {
    saved_.Restored();
    return true;
  }
  store::Remove(first_);
  return false;
}

void CatalogueSession::LoadDataFile() {
  store::ListNotes notes;
  store::FileResult result;
  RunWithDiskNotice([&] { result = store::ReadDataFile(first_, notes); });
  screens::ShowLoadResult(result);
  Loaded(notes);
}

void CatalogueSession::Loaded(store::ListNotes& notes) {
  saved_.Matched(std::move(notes.digests));
  segments_ = std::move(notes.segments);
}

void CatalogueSession::KeepWhatIsUnsaved() const {
  store::AbandonUnfinishedSaves();
  if (saved_.HasUnsavedChanges()) {
    // Nothing more can be done when this fails: the run is ending.
    [[maybe_unused]] const store::FileResult kept = store::KeepUnsavedChanges(first_);
  }
}

}  // namespace session
