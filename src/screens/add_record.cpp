// Adding a record: a text prompt for every typed field and the media dialog, one window at
// a time, then the new record joins the end of the catalogue. There is no way to cancel an
// addition.
#include "screens/add_record.h"

#include "input/mouse.h"
#include "screens/record_prompts.h"
#include "store/catalogue.h"
#include "store/program_info.h"
#include "store/record_fields.h"

namespace screens {

namespace {

constexpr NewRecordPrompts kAddPrompts{
    .caption = "Add new data",
    .media_prefix = "Add new data",
    .own_examples = {{store::kCopyrightField, "Example: 1993"},
                     {store::kCostField, "Example: 107.25"}},
};
static_assert(GivesEveryExample(kAddPrompts));

}  // namespace

void AddData(store::Catalogue& catalogue) {
  store::program_info record;
  input::mouse.HideMouse();
  AskField(store::RecordFieldOf(store::kTitleField), kAddPrompts, record);
  AskFieldsAfterTitle(kAddPrompts, record);
  catalogue.Append(record);
}

}  // namespace screens
