// data/program.dat from any bytes, through the screens: the catalogue loads, the browser
// shows it, a search through the dialogs on every field by a value of one of its records
// ends in the matches or the not-found box, and a save writes back exactly the whole
// records read, their link areas zero. Drawing makes each input slow; fuzz_data_file runs
// the same loading, searching and saving without the screens, many times faster.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue_checks.h"
#include "fuzz_session.h"
#include "platform/graphics.h"
#include "screens/record_browser.h"
#include "screens/search.h"
#include "store/catalogue.h"
#include "store/program_info.h"

namespace {

// Where the search's field dialog takes a click for each field, in the dialog's order.
constexpr int kFieldX = 230;
constexpr int kFieldY[] = {140, 155, 170, 185, 200, 215, 230, 245};
constexpr int kMediaIndex = 5;

std::string_view FieldOfRecord(const store::program_info& record, int index) {
  switch (index) {
    case 0:
      return store::FieldText(record.title);
    case 1:
      return store::FieldText(record.publisher);
    case 2:
      return store::FieldText(record.computer);
    case 3:
      return store::FieldText(record.version);
    case 4:
      return store::FieldText(record.type);
    case 6:
      return store::FieldText(record.copyright);
    default:
      return store::FieldText(record.cost);
  }
}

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

void BrowseAndSearch(script::ScriptBackend& script, store::program_info* first,
                     const std::uint8_t* data, std::size_t size) {
  script.SetRefill(nullptr);
  script.Ctrl('N').Ctrl('N').Ctrl('N').Ctrl('P').Ctrl('P').Key(0x011B);
  screens::ViewAll(first);
  fuzzing::Require(script.Pending() == 0, "the browser takes Next, Prev and Escape");

  for (int field = 0; field < 8; ++field) {
    const std::size_t pick = size > 0 ? data[static_cast<std::size_t>(field) % size] : 0;
    const store::program_info* record = fuzzing::NthRecord(first, pick);
    script.SetRefill(nullptr);
    script.Click(kFieldX, kFieldY[field]);
    if (field == kMediaIndex) {
      script.Ctrl(static_cast<char>('A' + pick % 6));
    } else {
      script.Text(Typable(FieldOfRecord(*record, field))).Key(0x1C0D);
    }
    AnswerWhatTheSearchShows(script);
    screens::SearchRecord(first);
  }
  script.SetRefill(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  script::ScriptBackend& script = fuzzing::Session();
  store::program_info* first = fuzzing::LoadInput(data, size);
  platform::cleardevice();
  if (first != nullptr) {
    try {
      BrowseAndSearch(script, first, data, size);
    } catch (const script::ScriptExhausted& stuck) {
      fuzzing::Require(false, stuck.what());
    }
  }
  fuzzing::CheckSave(first, data, size);
  store::Remove(first);
  return 0;
}
