// The restore of unsaved changes from any bytes: a copy an earlier run left (its records, and
// how much of the data file it started from) beside any data file, the answer to the restore
// question, then Quit with Yes, No or Cancel, or the end of the run by a signal. Whatever the
// bytes, the catalogue is the copy merged with what the data file gained since (or the data
// file, after No), and each file holds what it must: the saved catalogue, the data file as it
// was, the copy still offered, set aside, or replaced by the run's own.
//
// The input: byte 0 the answer (even: Yes), byte 1 what then (0 Quit Yes, 1 Quit No, 2 Quit
// Cancel then a signal, 3 a signal), byte 2 how many of the data file's records the copy
// started from, bytes 3-4 the copy's length (little-endian), then the copy's bytes and the
// data file's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_session.h"
#include "menus/main_menu.h"
#include "platform/backend.h"
#include "platform/termination.h"
#include "session/catalogue_session.h"
#include "store/catalogue.h"
#include "store/catalogue_merge.h"
#include "store/context.h"
#include "store/record_digest.h"
#include "store/record_fields.h"
#include "store/unsaved_changes.h"

namespace {

constexpr const char* kEarlierCopy = "data/program.dat.unsaved-1";
constexpr const char* kRunCopy = "data/program.dat.unsaved-run";
constexpr std::uint16_t kEnter = 0x1C0D;
constexpr std::uint16_t kEscape = 0x011B;

enum class Then { kQuitYes, kQuitNo, kCancelThenSignal, kSignal };

struct Input {
  bool restore = true;
  Then then = Then::kQuitYes;
  std::size_t based_on = 0;
  std::vector<char> copy;
  std::vector<char> data;
};

// A copy as a run writes it: every field ends within its width. (A damaged copy is never
// merged, only added to; its cases are a table of the session's tests.)
void EndEveryField(std::vector<char>& copy) {
  for (std::size_t record = 0; record + store::kRecordSize <= copy.size();
       record += store::kRecordSize) {
    for (std::size_t field = 0; field < store::kFieldCount; ++field) {
      const std::size_t start = record + store::FieldOffset(field);
      const std::size_t end = start + store::kRecordFields[field].width;
      if (std::find(copy.begin() + static_cast<std::ptrdiff_t>(start),
                    copy.begin() + static_cast<std::ptrdiff_t>(end),
                    '\0') == copy.begin() + static_cast<std::ptrdiff_t>(end)) {
        copy[end - 1] = '\0';
      }
    }
  }
}

Input Parse(const std::uint8_t* data, std::size_t size) {
  Input input;
  auto at = [&](std::size_t i) { return i < size ? data[i] : std::uint8_t{0}; };
  input.restore = at(0) % 2 == 0;
  input.then = static_cast<Then>(at(1) % 4);
  input.based_on = at(2);
  const std::size_t rest = size > 5 ? size - 5 : 0;
  const std::size_t copy_size =
      std::min<std::size_t>(std::size_t{at(3)} | (std::size_t{at(4)} << 8), rest);
  const char* bytes = reinterpret_cast<const char*>(data) + std::min<std::size_t>(size, 5);
  input.copy.assign(bytes, bytes + copy_size);
  EndEveryField(input.copy);
  input.data.assign(bytes + copy_size, bytes + rest);
  return input;
}

std::vector<store::RecordDigest> DigestsOfFile(const char* path) {
  const std::string bytes = fuzzing::ReadWholeFile(path);
  return store::DigestRecords(bytes);
}

// What the catalogue must be after the restore question: the copy merged with what the data
// file gained since the copy's start, or the data file.
std::vector<store::RecordDigest> Expected(const Input& input,
                                          const std::vector<store::RecordDigest>& base) {
  const std::vector<store::RecordDigest> copy = store::DigestRecords(input.copy);
  const std::vector<store::RecordDigest> data = store::DigestRecords(input.data);
  if (!input.restore) {
    return data;
  }
  if (data == base) {
    return copy;
  }
  const store::CatalogueMerge merge = store::MergeCatalogues(base, copy, data);
  std::vector<store::RecordDigest> merged;
  for (const store::MergedRecord& record : merge.records) {
    merged.push_back(record.side == store::MergeSide::kMine ? copy[record.index]
                                                            : data[record.index]);
  }
  return merged;
}

// Leaves the copy as an earlier run's end would have: its records and its note.
std::vector<store::RecordDigest> LeaveEarlierCopy(const Input& input) {
  fuzzing::WriteWholeFile("copy-bytes", reinterpret_cast<const std::uint8_t*>(input.copy.data()),
                          input.copy.size());
  store::program_info* copy = nullptr;
  fuzzing::Require(store::ReadDataFile(copy, "copy-bytes").ok(), "the copy's bytes read");
  std::vector<store::RecordDigest> base = store::DigestRecords(input.data);
  base.resize(std::min(base.size(), input.based_on));
  store::context().unsaved_copy_name = kEarlierCopy;
  const store::CopyBase copy_base{.records = base, .size = base.size() * store::kRecordSize};
  fuzzing::Require(store::KeepUnsavedChanges(copy, copy_base).kept(),
                   "the earlier copy is written");
  store::Remove(copy);
  std::filesystem::remove("copy-bytes");
  return base;
}

// Answers the restore question, and OK to the box that tells of a merge.
void AnswerTheStart(script::ScriptBackend& script, bool restore) {
  script.SetRefill(nullptr);
  script.Ctrl(restore ? 'Y' : 'N');
  script.SetRefill([answers = 0](script::ScriptBackend& s) mutable {
    if (++answers > 4 || std::string(platform::CurrentScreen()) != "Data File Merged") {
      return false;
    }
    s.Key(kEnter);
    return true;
  });
}

// The copies the next start would offer, and the copies set aside.
std::vector<std::string> OfferedNext() {
  store::context().unsaved_copy_name = "data/program.dat.unsaved-next";
  std::vector<std::string> paths;
  for (const store::FoundCopy& copy : store::FindKeptChanges()) {
    paths.push_back(copy.path);
  }
  return paths;
}

void CheckCopies(const Input& input, bool saved, const std::vector<store::RecordDigest>& expected,
                 bool changed) {
  const std::vector<std::string> offered = OfferedNext();
  const bool set_aside = std::filesystem::exists("data/program.dat.set-aside-1");
  fuzzing::Require(set_aside == !input.restore, "No, and only No, sets the copy aside");
  if (saved || !input.restore) {
    fuzzing::Require(offered.empty(), "nothing is offered after a save or No");
  } else if (changed) {
    fuzzing::Require(offered == std::vector<std::string>{kRunCopy},
                     "the run's own copy replaces the one restored");
    fuzzing::Require(DigestsOfFile(kRunCopy) == expected, "the run's copy holds the catalogue");
  } else {
    fuzzing::Require(offered == std::vector<std::string>{kEarlierCopy},
                     "the restored copy is offered again until saved");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  script::ScriptBackend& script = fuzzing::Session();
  ::setenv("XDG_STATE_HOME", (std::filesystem::current_path() / "state").c_str(), 1);
  std::filesystem::remove_all("data");
  std::filesystem::remove_all("state");
  const Input input = Parse(data, size);
  fuzzing::WriteWholeFile("data/program.dat",
                          reinterpret_cast<const std::uint8_t*>(input.data.data()),
                          input.data.size());
  const std::vector<store::RecordDigest> base = LeaveEarlierCopy(input);
  store::context().unsaved_copy_name = kRunCopy;
  const std::vector<store::RecordDigest> expected = Expected(input, base);
  const std::string data_before = fuzzing::ReadWholeFile("data/program.dat");

  AnswerTheStart(script, input.restore);
  std::optional<session::CatalogueSession> catalogue;
  try {
    catalogue.emplace();
  } catch (const script::ScriptExhausted& stuck) {
    fuzzing::Require(false, stuck.what());
  }
  fuzzing::Require(store::DigestList(catalogue->catalogue().first()) == expected,
                   "the catalogue is the copy merged with the data file, or the data file");

  bool saved = false;
  int running = 1;
  script.SetRefill(nullptr);
  switch (input.then) {
    case Then::kQuitYes:
      script.Ctrl('Y');
      menus::Quit(*catalogue, running);
      saved = true;
      fuzzing::Require(DigestsOfFile("data/program.dat") == expected, "Yes saves the catalogue");
      break;
    case Then::kQuitNo:
      script.Ctrl('N');
      menus::Quit(*catalogue, running);
      break;
    case Then::kCancelThenSignal:
      script.Key(kEscape);
      menus::Quit(*catalogue, running);
      fuzzing::Require(running == 1, "Cancel goes back to the menu");
      [[fallthrough]];
    case Then::kSignal:
      fuzzing::Require(platform::DoLastWork(), "the changes are kept");
      break;
  }
  fuzzing::Require(script.Pending() == 0, "every answer was taken");
  if (!saved) {
    fuzzing::Require(fuzzing::ReadWholeFile("data/program.dat") == data_before,
                     "the data file is untouched unless saved");
  }
  const bool at_end = input.then == Then::kSignal || input.then == Then::kCancelThenSignal;
  CheckCopies(input, saved, expected, at_end && input.restore);
  catalogue.reset();
  return 0;
}
