// The no-data box of View and Search.
#include "extras/no_data.h"

#include "toolkit/message_boxes.h"

namespace extras {

void NoDataError(store::configure cfg) {
  // Create is offered only with the debug option, so only then is it named.
  const char* first_line = cfg.debug_mode == 1 ? "Please select the E.R.A. or Create button"
                                               : "Please select the E.R.A.";
  toolkit::OKWindw box("Error, no data in memory.", first_line, "to enter data into memory.");
  box.DrawWindow();
  box.RunWindow();
}

}  // namespace extras
