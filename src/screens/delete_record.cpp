// Removing a record: the picker chooses it, a Yes/No question confirms, and on Yes the node
// is unlinked from the catalogue and freed. On No the question stays on the screen under a
// notice that nothing was removed.
#include "screens/delete_record.h"

#include "input/mouse.h"
#include "screens/record_browser.h"
#include "store/catalogue.h"
#include "store/program_info.h"
#include "toolkit/button_codes.h"
#include "toolkit/message_boxes.h"

namespace screens {
void DelData(store::Catalogue& catalogue) {
  store::program_info* picked = nullptr;
  View2Pick("Remove Record", catalogue.first(), picked);
  if (picked == nullptr) {
    return;
  }

  // Destroyed last, so the notice of a No opens on top of it.
  toolkit::YesNoWindw question("Delete record", "Are you sure you wish to", "delete this record?");
  question.DrawWindow();
  question.RunWindow();

  if (question.GetButton() != toolkit::kButtonYes) {
    toolkit::OKWindw notice("Not Deleted", "Your record was not removed.", "");
    notice.DrawWindow();
    notice.RunWindow();
    return;
  }
  catalogue.Remove(*picked);
  input::mouse.ShowMouse();
}

}  // namespace screens
