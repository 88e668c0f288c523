// The search: a field from the field dialog, a key typed into an entry window (or a media
// button), then a whole-field comparison with every record of the catalogue. The matches
// are copied into a list of their own, browsed, and released.
#include "screens/search.h"

#include <cctype>
#include <string_view>

#include "screens/field_dialog.h"
#include "screens/media_dialog.h"
#include "screens/record_browser.h"
#include "store/catalogue.h"
#include "store/program_info.h"
#include "store/record_fields.h"
#include "toolkit/button_codes.h"
#include "toolkit/input_windw.h"
#include "toolkit/message_boxes.h"

namespace screens {
namespace {

// The whole texts are equal when upper and lower case are not told apart.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Asks for the key in an entry window and cuts it to the field's width. Answers false when
// the user cancelled.
bool AskTextKey(const store::RecordField& search, store::program_info& key) {
  toolkit::InputWindw window(search.search_caption, search.search_prompt, "");
  window.DrawWindow();
  window.RunWindow();
  if (window.GetButton() != toolkit::kButtonOK) {
    return false;
  }
  char entry[toolkit::kInputTextSize];
  window.GetInput(entry);
  search.field.store(key, entry);
  return true;
}

// Copies every record of the catalogue that `matches` into a new list, in catalogue order.
template <typename Matches>
store::program_info* CollectMatches(store::program_info* first, Matches matches) {
  store::program_info* results = nullptr;
  store::ListBuilder list(results);
  for (const store::program_info* record = first; record != nullptr; record = record->next) {
    if (matches(*record)) {
      list.AppendCopy(*record);
    }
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

void SearchRecord(store::program_info* first) {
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
  ShowResults(FindMatches(first, letter, key));
}

store::program_info* FindMatches(store::program_info* first, char letter,
                                 const store::program_info& key) {
  const store::RecordField* field = store::FindRecordField(letter);
  if (field == nullptr) {
    return nullptr;
  }
  const std::string_view wanted = field->field.read(key);
  // Media names are compared as they stand; the other fields ignoring case.
  if (field->is_media) {
    return CollectMatches(first, [field, wanted](const store::program_info& record) {
      return field->field.read(record) == wanted;
    });
  }
  return CollectMatches(first, [field, wanted](const store::program_info& record) {
    return EqualIgnoringCase(field->field.read(record), wanted);
  });
}

void NotFound() {
  toolkit::OKWindw window("Bad search:", "Not Found!", "Try again.");
  window.DrawWindow();
  window.RunWindow();
}

}  // namespace screens
