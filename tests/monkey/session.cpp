// The two kinds of session. Each fills its folder with a starting state, then runs the
// program's entry with a script that a generator refills whenever the program waits.
#include "session.h"

#include <signal.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generator.h"
#include "menus/startup.h"
#include "platform/backend.h"
#include "platform/bios_keys.h"
#include "platform/termination.h"
#include "signal_pairs.h"
#include "store/program_info.h"
#include "store/record_fields.h"
#include "support/field_dialog_clicks.h"
#include "support/search_oracle.h"

namespace monkey {

namespace {

constexpr std::uint16_t kEnter = 0x1C0D;
constexpr std::uint16_t kEscape = 0x011B;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Each call replaces the whole file, so the last outcome written before the process ends is the
// one the parent judges. The path is relative and lands in the session's folder because the child
// has already changed into it.
void Outcome(const std::string& what) {
  std::ofstream(kOutcomeFile, std::ios::trunc) << what << "\n";
}

// The places a click reaches in the field dialog, for the fields in its order.
constexpr char kFieldLetters[] = {'T', 'L', 'C', 'V', 'Y', 'M', 'R', 'S'};
// Edit and Search draw an index from 0 to 7 into this array, so its length and those ranges must
// change together.
static_assert(store::NamesEveryFieldOnce(kFieldLetters));

std::string FieldOf(const store::program_info& record, char letter) {
  return std::string(store::RecordFieldOf(letter).member.read(record));
}

void SetField(store::program_info& record, char letter, const std::string& value) {
  store::RecordFieldOf(letter).member.store(record, value);
}

// Records follow each other with no header or separator, and no records give an empty string. The
// starting files and the expected file are both made here, so the parent can compare them byte for
// byte with what the program writes.
std::string Encoded(const std::vector<store::program_info>& records) {
  std::string bytes;
  for (const store::program_info& record : records) {
    const store::RecordBytes encoded = store::EncodeRecord(record);
    bytes.append(encoded.data(), encoded.size());
  }
  return bytes;
}

// The draws are made in the order of kFieldLetters. Changing that order or the number of draws
// changes what every seed replays. The media field takes one of six names, for the letters A to F.
store::program_info RandomRecord(Generator& g) {
  store::program_info record;
  for (char letter : kFieldLetters) {
    SetField(
        record, letter,
        letter == 'M' ? store::MediaName(static_cast<char>('A' + g.Between(0, 5))) : g.Text(0, 24));
  }
  return record;
}

// Ends the run by `signal`: handed in through the script, or sent for real as one of the
// pairs a terminal or a logout sends (the run then ends here).
void EndBySignal(Generator& g, int signal, Signals signals) {
  // The outcome is on disk before the signal is handed over, because the run may end without
  // coming back here.
  if (signals == Signals::kScripted) {
    Outcome("signal " + std::to_string(signal));
    g.Signal(signal);
    return;
  }
  const SignalPair pair = ChoosePair(g, signal);
  // More than one status can be right for a pair. On Linux a logout gives "signal 1 15", and the
  // parent then accepts 129 or 143.
  std::string ending = "signal";
  for (int taken : pair.ending) {
    ending += " " + std::to_string(taken);
  }
  Outcome(ending);
  g.Note("signals: " + pair.Description());
  SendAndAwaitTheEnd(pair);
}

// Runs the entry with these arguments until it returns; a script that cannot go on (a
// story whose screen is not the one the model expects, a program that does not end) is
// the session's failure.
int RunProgram(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  // The program gets pointers into these copies, so they must stay alive and unmoved until it
  // returns. That is why argv is filled only once the vector is complete.
  std::vector<std::string> owned = arguments;
  for (std::string& argument : owned) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  try {
    return menus::ZandrelMain(static_cast<int>(owned.size()), argv.data());
  } catch (const script::ScriptExhausted& stuck) {
    // This replaces an outcome the session may already have written, such as "saved". The status
    // 70 fails the session in any case, since the parent accepts only 0 or 128 plus a signal
    // number.
    Outcome(std::string("stuck: ") + stuck.what());
    return 70;
  }
}

// Wild: anything, in any order; when the events are spent, whatever ends a run, and at
// last a signal.
class Wild {
 public:
  Wild(Generator& g, int events, Signals signals) : g_(g), budget_(events), signals_(signals) {}

  void Prepare() {
    // One session in five starts with no data file, and a file that is written may hold no records
    // at all. About one record in five is 115 random characters, the length of a record, so the
    // file still starts as whole records and the parent's check on its size stays meaningful.
    if (g_.Chance(0.8)) {
      std::string bytes;
      for (int i = g_.Between(0, 12); i > 0; --i) {
        bytes += g_.Chance(0.2) ? g_.Text(115, 115) : Encoded({RandomRecord(g_)});
      }
      std::filesystem::create_directories("data");
      WriteFile("data/program.dat", bytes);
    }
    // Drawn apart from the data file, so a copy of unsaved changes may lie in a folder that has no
    // program.dat.
    if (g_.Chance(0.15)) {
      std::filesystem::create_directories("data");
      WriteFile("data/program.dat.unsaved", Encoded({RandomRecord(g_)}));
    }
    // The file has 0 to 7 bytes, so it may be empty or short. Most bytes are 0 or 1, and the rest
    // can take any value.
    if (g_.Chance(0.5)) {
      std::string options;
      for (int i = g_.Between(0, 7); i > 0; --i) {
        options += static_cast<char>(g_.Chance(0.7) ? g_.Between(0, 1) : g_.Between(0, 255));
      }
      WriteFile("database.cfg", options);
    }
    arguments_ = {"zandrel"};
    for (const char* option : {"notitle", "nojoke", "debug"}) {
      if (g_.Chance(0.5)) {
        arguments_.push_back(option);
      }
    }
  }

  bool Refill(script::ScriptBackend&) {
    if (g_.events() < budget_) {
      Anything();
    } else if (!Finish()) {
      return false;
    }
    return true;
  }

  const std::vector<std::string>& arguments() const { return arguments_; }

 private:
  void Anything() {
    // The limits are running totals out of 1000: 250 to 399 is typed text, 15 percent of the
    // draws. A signal has the single value 880, because it ends the run and a larger share would
    // cut many sessions short of their budget.
    const int pick = g_.Between(0, 999);
    if (pick < 250) {
      g_.Ctrl(static_cast<char>('A' + g_.Between(0, 25)));
    } else if (pick < 400) {
      g_.Typed(g_.Text(1, 8));
    } else if (pick < 480) {
      const std::pair<std::uint16_t, const char*> keys[] = {{kEnter, "enter"},
                                                            {kEscape, "escape"},
                                                            {platform::kBackspaceKey, "backspace"},
                                                            {platform::kTabKey, "tab"}};
      const auto& [code, name] = keys[g_.Between(0, 3)];
      g_.Key(code, name);
    } else if (pick < 650) {
      const std::vector<std::pair<int, int>> buttons = g_.ButtonsOnScreen();
      // A screen without buttons gets a click anywhere instead, so OneOf is never asked to choose
      // from an empty list.
      if (!buttons.empty()) {
        const auto& [x, y] = g_.OneOf(buttons);
        g_.Click(x, y);
      } else {
        g_.Click(g_.Between(0, 639), g_.Between(0, 479));
      }
    } else if (pick < 760) {
      g_.Click(g_.Between(0, 639), g_.Between(0, 479));
    } else if (pick < 810) {
      g_.Drag(g_.Between(0, 639), g_.Between(0, 479), g_.Between(0, 639), g_.Between(0, 479));
    } else if (pick < 860) {
      g_.Noise();
    } else if (pick < 880) {
      g_.CloseRequest();
    } else if (pick < 881) {
      Signal();
    } else {
      ++moves_;
      g_.Note("move");
      g_.script().Move(g_.Between(0, 639), g_.Between(0, 479));
    }
  }

  // The ways out of any screen in turn; the Quit question gets a random answer.
  bool Finish() {
    // Counts refills since the budget was spent. Calls 1 to 60 try the ways out, calls 61 to 90
    // send a signal if none was sent before and otherwise press Enter, and call 91 gives up, which
    // leaves the script with nothing more to offer.
    ++finishing_;
    if (finishing_ > 90) {
      return false;
    }
    if (finishing_ > 60) {
      if (!signalled_) {
        Signal();
      } else {
        g_.Key(kEnter, "enter");
      }
      return true;
    }
    // The other half of the time the turn below goes on as usual, so the question can also meet
    // Escape, Enter or a close request.
    if (std::string(platform::CurrentScreen()) == "Quit" && g_.Chance(0.5)) {
      g_.Ctrl(g_.Chance(0.5) ? 'Y' : 'N');
      return true;
    }
    // The first call has the value 1 and presses Escape, then come Enter, a random letter and
    // Ctrl+Q, and the fifth call asks to close.
    switch (finishing_ % 5) {
      case 0:
        g_.CloseRequest();
        break;
      case 1:
        g_.Key(kEscape, "escape");
        break;
      case 2:
        g_.Key(kEnter, "enter");
        break;
      case 3:
        g_.Ctrl(g_.OneOf(std::vector<char>{'M', 'Q', 'C', 'A', 'Y', 'N'}));
        break;
      default:
        g_.Ctrl('Q');
        break;
    }
    return true;
  }

  void Signal() {
    const int signal =
        g_.OneOf(std::vector<int>{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM});
    // Keeps Finish from sending another signal when Anything has already sent one.
    signalled_ = true;
    EndBySignal(g_, signal, signals_);
  }

  Generator& g_;
  int budget_;
  Signals signals_;
  int finishing_ = 0;
  int moves_ = 0;
  bool signalled_ = false;
  std::vector<std::string> arguments_;
};

// Story: whole operations through the dialogs, with noise between their steps, checked
// against a model of the catalogue; Quit with a random answer.
class Story {
 public:
  Story(Generator& g, int events, Signals signals) : g_(g), budget_(events), signals_(signals) {}

  void Prepare() {
    // At least one record is needed: Edit and Search draw an index up to the size minus one.
    // Remove runs only with two or more, so the model never becomes empty.
    for (int i = g_.Between(1, 5); i > 0; --i) {
      model_.push_back(RandomRecord(g_));
    }
    std::filesystem::create_directories("data");
    WriteFile("data/program.dat", Encoded(model_));
    // A second copy that the program does not work on. The parent compares it with the data file
    // after Quit→No or a signal, and with the backup after a save.
    WriteFile("initial.dat", Encoded(model_));
  }

  bool Refill(script::ScriptBackend&) {
    // The keys already queued should have ended the run, so a program that asks for more gets
    // none.
    if (ended_) {
      return false;
    }
    // This comes before the budget check because the search's answer is still on the screen, and
    // keys for any other operation would go to the wrong dialog.
    if (awaiting_search_) {
      return AnswerSearch();
    }
    // The budget is looked at only between operations, so a session can run past it by the length
    // of the last one.
    if (g_.events() >= budget_) {
      // Real signals are what a session with them is for: it always ends by a pair.
      if (signals_ == Signals::kPairs || g_.Chance(0.3)) {
        EndAbruptly();
      } else {
        Quit(true);
      }
      return true;
    }
    const int pick = g_.Between(0, 99);
    if (pick < 30) {
      Add();
    } else if (pick < 55) {
      // With a single record a pick from 55 to 69 falls through to Search, whose share then rises
      // from 22 to 37 in 100.
      Edit();
    } else if (pick < 70 && model_.size() >= 2) {
      Remove();
    } else if (pick < 92) {
      Search();
    } else {
      Quit(false);
    }
    return true;
  }

 private:
  // The model does not follow noise, so the story holds only while noise leaves the catalogue and
  // the current screen as they were.
  void Step() {
    if (g_.Chance(0.1)) {
      g_.Noise();
    }
  }
  void Ctrl(char letter) {
    Step();
    g_.Ctrl(letter);
  }
  void Enter() {
    Step();
    g_.Key(kEnter, "enter");
  }
  // Returns what was typed so that the caller can give the model the same value. An empty text
  // sends Enter alone, and the model then holds the field as empty, even where Edit found an old
  // value.
  std::string Entry(int longest) {
    Step();
    std::string text = g_.Text(0, longest);
    if (!text.empty()) {
      g_.Typed(text);
    }
    Enter();
    return text;
  }
  char Media() {
    const char letter = static_cast<char>('A' + g_.Between(0, 5));
    Ctrl(letter);
    return letter;
  }
  void ClickField(int index) {
    Step();
    g_.Click(testing_support::kFieldClickX, testing_support::FieldClickY(kFieldLetters[index]));
  }
  // The picker: Next `index` times, then Select.
  void Pick(std::size_t index) {
    // Index 2 sends Ctrl+N twice and then Ctrl+S. This works only if the picker opens at the first
    // record and lists the records in the model's order.
    for (std::size_t i = 0; i < index; ++i) {
      Ctrl('N');
    }
    Ctrl('S');
  }

  void Add() {
    g_.Note("story: add");
    Ctrl('E');
    Ctrl('A');
    store::program_info record;
    // The keys must follow the order in which the dialog asks for the fields, which is not the
    // order of kFieldLetters. The media field comes between the two loops and takes a single key
    // with no Enter.
    for (char letter : {'T', 'L', 'C'}) {
      SetField(record, letter, Entry(24));
    }
    SetField(record, 'M', store::MediaName(Media()));
    for (char letter : {'Y', 'V', 'R', 'S'}) {
      SetField(record, letter, Entry(24));
    }
    Ctrl('M');
    model_.push_back(record);
  }

  void Edit() {
    const std::size_t index =
        static_cast<std::size_t>(g_.Between(0, static_cast<int>(model_.size()) - 1));
    const int field = g_.Between(0, 7);
    g_.Note("story: edit record " + std::to_string(index) + " field " + kFieldLetters[field]);
    Ctrl('E');
    Ctrl('E');
    Pick(index);
    ClickField(field);
    if (kFieldLetters[field] == 'M') {
      SetField(model_[index], 'M', store::MediaName(Media()));
    } else {
      // The model changes when the keys are queued, before the program has read them. The two
      // agree again by the next refill, which comes when the program waits for input.
      SetField(model_[index], kFieldLetters[field], Entry(24));
    }
    Ctrl('M');
  }

  void Remove() {
    const std::size_t index =
        static_cast<std::size_t>(g_.Between(0, static_cast<int>(model_.size()) - 1));
    const bool yes = g_.Chance(0.8);
    g_.Note("story: remove record " + std::to_string(index) + (yes ? " (yes)" : " (no)"));
    Ctrl('E');
    Ctrl('R');
    Pick(index);
    Ctrl(yes ? 'Y' : 'N');
    if (!yes) {
      Enter();  // the "Not Deleted" notice
    }
    Ctrl('M');
    if (yes) {
      // Later records move down by one place, as the next Pick will count them. A refused removal
      // leaves the model alone.
      model_.erase(model_.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }

  void Search() {
    const int field = g_.Between(0, 7);
    const char letter = kFieldLetters[field];
    store::program_info key;
    Ctrl('S');
    ClickField(field);
    if (letter == 'M') {
      SetField(key, 'M', store::MediaName(Media()));
    } else {
      std::string text;
      // Six searches in ten take their text from a record in the model, so that matches are
      // common. Some letters are raised to capitals, and MatchesAsSearched decides whether the
      // text still matches.
      if (g_.Chance(0.6)) {
        text = FieldOf(
            model_[static_cast<std::size_t>(g_.Between(0, static_cast<int>(model_.size()) - 1))],
            letter);
        for (char& c : text) {
          // The cast to unsigned char is needed because toupper is undefined for negative char
          // values other than EOF.
          c = g_.Chance(0.3) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        }
      } else {
        text = g_.Text(0, 6);
      }
      Step();
      if (!text.empty()) {
        g_.Typed(text);
      }
      Enter();
      SetField(key, letter, text);
    }
    const std::string wanted = FieldOf(key, letter);
    found_ = false;
    for (store::program_info& record : model_) {
      const std::string value = FieldOf(record, letter);
      found_ =
          found_ || testing_support::MatchesAsSearched(store::RecordFieldOf(letter), value, wanted);
    }
    g_.Note(std::string("story: search ") + letter + " for \"" + wanted + "\", expecting " +
            (found_ ? "matches" : "none"));
    // The result can be checked only after the program has worked through the queued keys, so that
    // is left to the next refill.
    awaiting_search_ = true;
  }

  bool AnswerSearch() {
    awaiting_search_ = false;
    const std::string screen = platform::CurrentScreen();
    const std::string expected = found_ ? "Program Record" : "Bad search:";
    if (screen != expected) {
      Outcome("model: the search shows \"" + screen + "\", the model expects \"" + expected + "\"");
      return false;
    }
    if (found_) {
      g_.Key(kEscape, "escape");
    } else {
      Enter();
    }
    return true;
  }

  void Quit(bool must_end) {
    // A Quit that must end draws only yes or no. Otherwise cancel is a third choice, and after it
    // the story goes on.
    const int answer = must_end ? g_.Between(0, 1) : g_.Between(0, 2);
    Ctrl('Q');
    if (answer == 0) {
      g_.Note("story: quit, yes");
      // The outcome and the expected file are written before the answer is queued, since the
      // program may end the process once it reads the key.
      Outcome("saved");
      WriteFile(kExpectedFile, Encoded(model_));
      Ctrl('Y');
      ended_ = true;
    } else if (answer == 1) {
      g_.Note("story: quit, no");
      Outcome("not saved");
      Ctrl('N');
      ended_ = true;
    } else {
      g_.Note("story: quit, cancel");
      g_.Key(kEscape, "escape");
    }
  }

  // The run ends as a logout or a kill ends it: by a termination signal, or the display
  // going away (only where signals are scripted). The catalogue in memory is the model, and
  // what must be kept.
  void EndAbruptly() {
    // The parent compares the one kept copy with this file, or expects no copy at all when it
    // equals initial.dat.
    WriteFile(kExpectedFile, Encoded(model_));
    ended_ = true;
    if (signals_ == Signals::kScripted && g_.Chance(0.2)) {
      g_.Note("story: the display goes away");
      // A lost display is judged as a hangup, so the run is expected to end with status 129 on
      // Linux.
      Outcome("signal " + std::to_string(SIGHUP));
      platform::EndForLostDisplay();
    }
    const int signal =
        g_.OneOf(std::vector<int>{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2});
    g_.Note("story: signal " + std::to_string(signal));
    EndBySignal(g_, signal, signals_);
  }

  Generator& g_;
  int budget_;
  Signals signals_;
  // The catalogue as the program should hold it in memory, unsaved changes included, in the same
  // order as its records.
  std::vector<store::program_info> model_;
  bool awaiting_search_ = false;
  bool found_ = false;
  bool ended_ = false;
};

}  // namespace

int RunSession(Kind kind, std::uint64_t seed, int events, Signals signals) {
  script::ScriptBackend backend;
  platform::SetBackend(&backend);
  // The starting files and the events draw from this one generator, so the seed fixes both.
  Generator generator(backend, seed);
  if (kind == Kind::kWild) {
    Wild wild(generator, events, signals);
    // The files must be in place before the program starts. The refill refers to the local session
    // object, which is sound because RunProgram is called while that object is alive.
    wild.Prepare();
    backend.SetRefill([&wild](script::ScriptBackend& s) { return wild.Refill(s); });
    return RunProgram(wild.arguments());
  }
  Story story(generator, events, signals);
  story.Prepare();
  backend.SetRefill([&story](script::ScriptBackend& s) { return story.Refill(s); });
  // The story's arguments are fixed, unlike the wild ones, because its keys are planned for a
  // known sequence of screens.
  return RunProgram({"zandrel", "notitle", "nojoke"});
}

}  // namespace monkey
