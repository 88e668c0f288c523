// The search: a field from the field dialog, a key typed into an entry window (or a media
// button), then a whole-field comparison with every record of the catalogue. The matches
// are copied into a list of their own, browsed, and released.
#include "screens/search.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "base/code_page.h"
#include "screens/field_dialog.h"
#include "screens/field_texts.h"
#include "screens/media_dialog.h"
#include "screens/record_browser.h"
#include "store/catalogue.h"
#include "store/list_segments.h"
#include "store/program_info.h"
#include "store/record_fields.h"
#include "toolkit/button_codes.h"
#include "toolkit/input_windw.h"
#include "toolkit/message_boxes.h"

namespace screens {
namespace {

using ByteTable = std::array<unsigned char, 256>;

// Upper and lower case are not told apart, for A..Z and the code page's accented letters
// alike: the same folding as the data tool's find, made once into a table so that comparing
// costs one lookup a byte.
const ByteTable& CaseFolding() {
  static const ByteTable table = [] {
    ByteTable folding;
    for (int byte = 0; byte < 256; ++byte) {
      folding[static_cast<std::size_t>(byte)] = base::FoldCase(static_cast<unsigned char>(byte));
    }
    return folding;
  }();
  return table;
}

// Media names are compared as they stand.
const ByteTable& SameBytes() {
  static const ByteTable table = [] {
    ByteTable same;
    for (int byte = 0; byte < 256; ++byte) {
      same[static_cast<std::size_t>(byte)] = static_cast<unsigned char>(byte);
    }
    return same;
  }();
  return table;
}

// One field of every record compared in place with a key: where the field lies in a record,
// its width, and the key's text through the table, NUL-filled to the width.
class FieldComparison {
 public:
  FieldComparison(const store::TextField& field, const store::program_info& key,
                  const ByteTable& table)
      : table_(table), width_(field.width) {
    // The field's text is a view into the record itself, so it also says where it lies.
    const std::string_view text = field.read(key);
    offset_ = static_cast<std::size_t>(text.data() - reinterpret_cast<const char*>(&key));
    for (std::size_t i = 0; i < text.size(); ++i) {
      wanted_[i] = table[static_cast<unsigned char>(text[i])];
    }
  }

  // The texts are equal up to the first NUL of both, and never read past the width.
  bool Matches(const store::program_info& record) const {
    const char* field = reinterpret_cast<const char*>(&record) + offset_;
    for (std::size_t i = 0; i < width_; ++i) {
      if (table_[static_cast<unsigned char>(field[i])] != wanted_[i]) {
        return false;
      }
      if (field[i] == '\0') {
        return true;
      }
    }
    return true;
  }

 private:
  const ByteTable& table_;
  std::size_t width_;
  std::size_t offset_ = 0;
  std::array<unsigned char, store::kWidestField> wanted_{};
};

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

// Copies every record of the catalogue that `matches` into a new list, in catalogue order.
template <typename Matches>
store::program_info* CollectMatches(store::program_info* first, store::ListSegments& segments,
                                    const Matches& matches) {
  store::program_info* results = nullptr;
  store::ListBuilder list(results);
  for (const store::program_info* record : store::FindNodes(first, segments, matches)) {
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

void SearchRecord(store::program_info* first) {
  store::ListSegments segments;
  SearchRecord(first, segments);
}

void SearchRecord(store::program_info* first, store::ListSegments& segments) {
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
  ShowResults(FindMatches(first, segments, letter, key));
}

store::program_info* FindMatches(store::program_info* first, char letter,
                                 const store::program_info& key) {
  store::ListSegments segments;
  return FindMatches(first, segments, letter, key);
}

store::program_info* FindMatches(store::program_info* first, store::ListSegments& segments,
                                 char letter, const store::program_info& key) {
  const store::RecordField* field = store::FindRecordField(letter);
  if (field == nullptr) {
    return nullptr;
  }
  const FieldComparison comparison(field->member, key,
                                   field->is_media ? SameBytes() : CaseFolding());
  return CollectMatches(first, segments, [&comparison](const store::program_info& record) {
    return comparison.Matches(record);
  });
}

void NotFound() {
  toolkit::OKWindw window("Bad search:", "Not Found!", "Try again.");
  window.DrawWindow();
  window.RunWindow();
}

}  // namespace screens
