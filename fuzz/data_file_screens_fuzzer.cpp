// data/program.dat from any bytes, through the screens: the catalogue loads, the browser
// shows it, a search through the dialogs on every field by a value of one of its records
// ends in the matches or the not-found box, and a save writes back exactly the whole
// records read, their link areas zero. Drawing makes each input slow; fuzz_data_file runs
// the same loading, searching and saving without the screens, many times faster.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "catalogue_checks.h"
#include "fuzz_session.h"
#include "platform/graphics.h"
#include "screens/record_browser.h"
#include "screens/search.h"
#include "store/catalogue.h"
#include "store/program_info.h"
#include "store/record_fields.h"

namespace {

// The fields in the search's field dialog's order, and where it takes a click for each.
struct DialogRow {
  char letter;
  int y;
};
constexpr int kFieldX = 230;
constexpr DialogRow kDialogRows[] = {
    {store::kTitleField, 140},     {store::kPublisherField, 155}, {store::kComputerField, 170},
    {store::kVersionField, 185},   {store::kTypeField, 200},      {store::kMediaField, 215},
    {store::kCopyrightField, 230}, {store::kCostField, 245},
};
static_assert(store::NamesEveryFieldOnce(kDialogRows));

// The printable characters of a field, which is all a user can type of it.
std::string Typable(std::string_view text) {
  std::string typed;
  for (char c : text) {
    if (c >= 32 && c <= 126) {
      typed += c;
    }
  }
  return typed;
}

// After the key: the not-found box takes Enter, the browser over the matches Escape. A
// screen that asks again and again is a finding.
void AnswerWhatTheSearchShows(script::ScriptBackend& script) {
  script.SetRefill([answers = 0](script::ScriptBackend& s) mutable {
    if (++answers > 16) {
      return false;
    }
    if (std::string_view(platform::CurrentScreen()) == "Bad search:") {
      s.Key(0x1C0D);
    } else {
      s.Key(0x011B);
    }
    return true;
  });
}

void BrowseAndSearch(script::ScriptBackend& script, store::Catalogue& catalogue,
                     const std::uint8_t* data, std::size_t size) {
  store::program_info* first = catalogue.first();
  script.SetRefill(nullptr);
  script.Ctrl('N').Ctrl('N').Ctrl('N').Ctrl('P').Ctrl('P').Key(0x011B);
  screens::ViewAll(first);
  fuzzing::Require(script.Pending() == 0, "the browser takes Next, Prev and Escape");

  for (std::size_t row = 0; row < std::size(kDialogRows); ++row) {
    const std::size_t pick = size > 0 ? data[row % size] : 0;
    const store::program_info* record = fuzzing::NthRecord(first, pick);
    const store::RecordField& field = store::RecordFieldOf(kDialogRows[row].letter);
    script.SetRefill(nullptr);
    script.Click(kFieldX, kDialogRows[row].y);
    if (field.is_media) {
      script.Ctrl(static_cast<char>('A' + pick % 6));
    } else {
      script.Text(Typable(field.member.read(*record))).Key(0x1C0D);
    }
    AnswerWhatTheSearchShows(script);
    screens::SearchRecord(catalogue);
  }
  script.SetRefill(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  script::ScriptBackend& script = fuzzing::Session();
  store::Catalogue catalogue;
  catalogue.ReplaceList(fuzzing::LoadInput(data, size));
  store::program_info* first = catalogue.first();
  platform::cleardevice();
  if (first != nullptr) {
    try {
      BrowseAndSearch(script, catalogue, data, size);
    } catch (const script::ScriptExhausted& stuck) {
      fuzzing::Require(false, stuck.what());
    }
  }
  fuzzing::CheckSave(first, data, size);
  return 0;
}
