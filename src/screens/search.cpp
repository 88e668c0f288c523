// The search: a field from the field dialog, a key typed into an entry window (or a media
// button), then the records whose field matches it whole, found by the catalogue. The
// matches are copied into a list of their own, browsed, and released.
#include "screens/search.h"

#include <vector>

#include "screens/field_dialog.h"
#include "screens/field_texts.h"
#include "screens/media_dialog.h"
#include "screens/record_browser.h"
#include "store/catalogue.h"
#include "store/field_match.h"
#include "store/list_segments.h"
#include "store/program_info.h"
#include "store/record_fields.h"
#include "toolkit/button_codes.h"
#include "toolkit/input_windw.h"
#include "toolkit/message_boxes.h"

namespace screens {
namespace {

// Asks for the key in an entry window and cuts it to the field's width. Answers false when
// the user cancelled.
bool AskTextKey(const store::RecordField& field, store::program_info& key) {
  const FieldTexts& texts = TextsOf(field.letter);
  toolkit::InputWindw window(texts.search_caption, texts.search_prompt, "");
  window.DrawWindow();
  window.RunWindow();
  if (window.GetButton() != toolkit::kButtonOK) {
    return false;
  }
  char entry[toolkit::kInputTextSize];
  window.GetInput(entry);
  field.member.store(key, entry);
  return true;
}

// Copies the records found into a new list, in the order found.
store::program_info* CopiesOf(const std::vector<const store::program_info*>& found) {
  store::program_info* results = nullptr;
  store::ListBuilder list(results);
  for (const store::program_info* record : found) {
    list.AppendCopy(*record);
  }
  return results;
}

void ShowResults(store::program_info* results) {
  if (results == nullptr) {
    NotFound();
    return;
  }
  ViewAll(results);
  store::Remove(results);
}

}  // namespace

void SearchRecord(store::Catalogue& catalogue) {
  const char letter = SelectField();
  const store::RecordField* field = store::FindRecordField(letter);
  if (field == nullptr) {
    return;
  }
  store::program_info key;
  if (field->is_media) {
    AskMedia("Search: ", key);
  } else if (!AskTextKey(*field, key)) {
    return;
  }
  ShowResults(FindMatches(catalogue, letter, key));
}

store::program_info* FindMatches(store::Catalogue& catalogue, char letter,
                                 const store::program_info& key) {
  const store::RecordField* field = store::FindRecordField(letter);
  if (field == nullptr) {
    return nullptr;
  }
  return CopiesOf(catalogue.Find(store::FieldMatch(*field, key)));
}

store::program_info* FindMatches(const store::program_info* first, char letter,
                                 const store::program_info& key) {
  const store::RecordField* field = store::FindRecordField(letter);
  if (field == nullptr) {
    return nullptr;
  }
  const store::FieldMatch match(*field, key);
  store::ListSegments segments;
  return CopiesOf(store::FindNodes(first, segments, [&match](const store::program_info& record) {
    return match.Matches(record);
  }));
}

void NotFound() {
  toolkit::OKWindw window("Bad search:", "Not Found!", "Try again.");
  window.DrawWindow();
  window.RunWindow();
}

}  // namespace screens
