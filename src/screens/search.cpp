// The search: a field from the field dialog, a key typed into an entry window (or a media
// button), then a whole-field comparison with every record of the catalogue. The matches
// are copied into a list of their own, browsed, and released.
#include "screens/search.h"

#include <cctype>
#include <string_view>

#include "screens/field_dialog.h"
#include "screens/media_dialog.h"
#include "screens/record_browser.h"
#include "screens/text_field.h"
#include "store/catalogue.h"
#include "store/program_info.h"
#include "toolkit/button_codes.h"
#include "toolkit/input_windw.h"
#include "toolkit/message_boxes.h"

namespace screens {
namespace {

using store::program_info;

// One searchable text field: the entry window's texts and the field searched.
struct TextSearch {
  char letter;
  const char* caption;
  const char* prompt;
  TextField field;
};

constexpr TextSearch kTextSearches[] = {
    {'T', "Search: Title", "Enter title name:", FieldOf<&program_info::title>()},
    {'L', "Search: Publisher", "Enter publisher name:", FieldOf<&program_info::publisher>()},
    {'C', "Search: Computer", "Enter computer type:", FieldOf<&program_info::computer>()},
    {'V', "Search: Version", "Enter program version:", FieldOf<&program_info::version>()},
    {'Y', "Search: Type", "Enter program type:", FieldOf<&program_info::type>()},
    {'R', "Search: Copyright", "Enter copyright date:", FieldOf<&program_info::copyright>()},
    {'S', "Search: Cost", "Enter program price:", FieldOf<&program_info::cost>()},
};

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

const TextSearch* FindTextSearch(char letter) {
  for (const TextSearch& search : kTextSearches) {
    if (search.letter == letter) {
      return &search;
    }
  }
  return nullptr;
}

// Asks for the key in an entry window and cuts it to the field's width. Answers false when
// the user cancelled.
bool AskTextKey(const TextSearch& search, store::program_info& key) {
  toolkit::InputWindw window(search.caption, search.prompt, "");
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
  store::program_info key;

  if (letter == 'M') {
    store::StoreField(key.media, store::MediaName(MediaButtons("Search: ")));
  } else {
    const TextSearch* search = FindTextSearch(letter);
    if (search == nullptr || !AskTextKey(*search, key)) {
      return;
    }
  }
  ShowResults(FindMatches(first, letter, key));
}

store::program_info* FindMatches(store::program_info* first, char letter,
                                 const store::program_info& key) {
  if (letter == 'M') {
    const std::string_view media = store::FieldText(key.media);
    return CollectMatches(first, [media](const store::program_info& record) {
      return store::FieldText(record.media) == media;
    });
  }

  const TextSearch* search = FindTextSearch(letter);
  if (search == nullptr) {
    return nullptr;
  }
  const std::string_view wanted = search->field.read(key);
  return CollectMatches(first, [search, wanted](const store::program_info& record) {
    return EqualIgnoringCase(search->field.read(record), wanted);
  });
}

void NotFound() {
  toolkit::OKWindw window("Bad search:", "Not Found!", "Try again.");
  window.DrawWindow();
  window.RunWindow();
}

}  // namespace screens
