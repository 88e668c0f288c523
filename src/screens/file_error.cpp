// The report-and-stop for a failed file operation: a box the user must acknowledge, then
// text mode and the run-time's abnormal end. The verbs live here alone: they are how the
// box's caption names the step of the file work that failed.
#include "screens/file_error.h"

#include <cstdio>
#include <cstdlib>

#include "platform/graphics.h"
#include "platform/runtime.h"
#include "platform/termination.h"
#include "toolkit/message_boxes.h"

namespace screens {

namespace {

struct FailedStep {
  base::Step step;
  const char* verb;
};

constexpr FailedStep kFailedSteps[] = {
    {base::Step::kWrite, "writing "},
    {base::Step::kRead, "reading "},
    {base::Step::kOpen, "opening "},
    {base::Step::kClose, "closing "},
};

// Any other step has no verb of its own, so its caption names only the file.
const char* VerbOf(base::Step step) {
  for (const FailedStep& entry : kFailedSteps) {
    if (entry.step == step) {
      return entry.verb;
    }
  }
  return "";
}

}  // namespace

void FileError(const base::Result<void>& result, const char* name) {
  // The caption is cut to what a caption bar holds, however long the name.
  char caption[toolkit::CapWindw::kCaptionSize];
  std::snprintf(caption, sizeof caption, "Error %s%s file.", VerbOf(result.step()), name);
  {
    toolkit::OKWindw box(caption, "Hit \"OK\" to", "exit safetly.");
    box.DrawWindow();
    box.RunWindow();
  }
  // What the run changed and could not save is kept before it ends, as a signal keeps it.
  const bool kept = platform::DoLastWork();
  platform::closegraph();
  if (!kept) {
    std::_Exit(platform::kNothingKeptStatus);
  }
  platform::abort();
}

}  // namespace screens
