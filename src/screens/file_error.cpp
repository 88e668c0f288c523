// The report-and-stop for a failed file operation: a box the user must acknowledge, then
// text mode and the run-time's abnormal end. The failure letters live here alone: they are
// how the box's caption names the step of the file work that failed.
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
  char action;
  const char* verb;
};

constexpr FailedStep kFailedSteps[] = {
    {base::Step::kWrite, 'W', "writing "},
    {base::Step::kRead, 'R', "reading "},
    {base::Step::kOpen, 'O', "opening "},
    {base::Step::kClose, 'C', "closing "},
};

const char* Verb(char action) {
  for (const FailedStep& entry : kFailedSteps) {
    if (entry.action == action) {
      return entry.verb;
    }
  }
  return "";
}

// Any other step has no letter, so its caption has no verb.
char ActionOf(base::Step step) {
  for (const FailedStep& entry : kFailedSteps) {
    if (entry.step == step) {
      return entry.action;
    }
  }
  return '\0';
}

}  // namespace

void FileError(char action, const char* name) {
  // The caption is cut to what a caption bar holds, however long the name.
  char caption[toolkit::CapWindw::kCaptionSize];
  std::snprintf(caption, sizeof caption, "Error %s%s file.", Verb(action), name);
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

void FileError(const base::Result<void>& result, const char* name) {
  FileError(ActionOf(result.step()), name);
}

}  // namespace screens
