// The stage of the run's result, shared by the command's thread and the signal watcher.
#include "data_tool/signal_hold.h"

#include <condition_variable>
#include <mutex>

#include "store/atomic_file.h"

namespace data_tool {

namespace {

enum class Stage { kWorking, kPuttingInPlace, kTold };

std::mutex stage_mutex;
std::condition_variable stage_changed;
Stage stage = Stage::kWorking;

}  // namespace

void HoldSignalsUntilTold() {
  std::lock_guard lock(stage_mutex);
  if (stage == Stage::kWorking) {
    stage = Stage::kPuttingInPlace;
  }
}

void ResultTold() {
  std::lock_guard lock(stage_mutex);
  if (stage == Stage::kPuttingInPlace) {
    stage = Stage::kTold;
  }
  stage_changed.notify_all();
}

void ForgetHeldResult() {
  std::lock_guard lock(stage_mutex);
  stage = Stage::kWorking;
}

void EndRunForSignal(int signal) {
  std::unique_lock lock(stage_mutex);
  stage_changed.wait(lock, [] { return stage != Stage::kPuttingInPlace; });
  if (stage == Stage::kWorking) {
    // The lock stays taken: no result starts being put in place while the run ends, and
    // the store removes each new file not yet in place under its own lock, then ends it.
    store::EndRemovingUnfinishedSaves(128 + signal);
  }
}

}  // namespace data_tool
