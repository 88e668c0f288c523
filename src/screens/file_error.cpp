// The report-and-stop for a failed file operation: a box the user must acknowledge, then
// text mode and the run-time's abnormal end.
#include "screens/file_error.h"

#include <cstdio>

#include "platform/graphics.h"
#include "platform/runtime.h"
#include "toolkit/message_boxes.h"

namespace screens {

namespace {

const char* Verb(char action) {
  switch (action) {
    case 'W':
      return "writing ";
    case 'R':
      return "reading ";
    case 'O':
      return "opening ";
    case 'C':
      return "closing ";
    default:
      return "";
  }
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
  platform::closegraph();
  platform::abort();
}

}  // namespace screens
