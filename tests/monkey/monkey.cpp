// The monkey: seeded random sessions through the whole program, each in a child process and
// a fresh folder, judged afterwards by what the folder holds and how the run ended.
//   monkey [--kind wild|story|both] [--seeds FIRST-LAST] [--events N] [--jobs N]
//          [--signals scripted|pairs]
// With --signals pairs a session's termination signals are real ones, sent in pairs as a
// closing terminal or a logout sends them, to a session that has a terminal of its own.
// A failure prints its kind, seed and the events that led to it, and keeps its folder; the
// same seed replays it exactly. Ends with status 1 when any session failed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "session.h"
#include "signal_pairs.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kSessionSeconds = 120;  // a session still running then has hung

// A file that is missing or cannot be opened reads as an empty string, so callers cannot tell it
// from an empty file.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Options {
  bool wild = true;
  bool story = true;
  std::uint64_t first = 1;
  std::uint64_t last = 100;
  int events = 300;
  int jobs = 4;
  monkey::Signals signals = monkey::Signals::kScripted;
};

struct Session {
  monkey::Kind kind;
  std::uint64_t seed;
  fs::path folder;
  pid_t pid = -1;
};

// The name is part of the session's folder and of the failure report.
const char* NameOf(monkey::Kind kind) {
  return kind == monkey::Kind::kWild ? "wild" : "story";
}

// Starts a session in a child process with a folder of its own.
Session Start(monkey::Kind kind, std::uint64_t seed, const Options& options, const fs::path& base) {
  Session session{kind, seed, base / (std::string(NameOf(kind)) + "-" + std::to_string(seed))};
  fs::remove_all(session.folder);
  fs::create_directories(session.folder);
  session.pid = ::fork();
  if (session.pid == 0) {
    // The session's folder is its user's home too: what the program keeps in the state
    // folder stays with the session.
    if (::chdir(session.folder.c_str()) != 0 ||
        ::setenv("XDG_STATE_HOME", (session.folder / "state").c_str(), 1) != 0) {
      ::_exit(71);
    }
    const int output = ::open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (output < 0 || nothing < 0 || ::dup2(output, 1) < 0 || ::dup2(output, 2) < 0 ||
        ::dup2(nothing, 0) < 0) {
      ::_exit(71);
    }
    if (options.signals == monkey::Signals::kPairs && !monkey::BecomeATerminalsSession()) {
      ::_exit(71);
    }
    ::alarm(kSessionSeconds);
    // exit, not _exit: the leak check runs at the end of a session that ends normally.
    std::exit(monkey::RunSession(kind, seed, options.events, options.signals));
  }
  return session;
}

// The names of new files a save had not finished with, anywhere in the folder.
std::vector<std::string> LeftoverTemporaries(const fs::path& folder) {
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().filename().string().find(".tmp-") != std::string::npos) {
      left.push_back(fs::relative(entry.path(), folder).string());
    }
  }
  return left;
}

// The copies of unsaved changes a session left in data/, by name.
std::vector<fs::path> UnsavedCopies(const fs::path& folder) {
  std::vector<fs::path> copies;
  std::error_code error;
  // A session may have no data folder at all. The error code then ends the loop before its first
  // step, and the result is empty.
  for (fs::directory_iterator entry(folder / "data", error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    // Files ending in ".base" share the prefix but are not counted as copies, which matters to the
    // story check that expects exactly one.
    if (name.starts_with("program.dat.unsaved") && !name.ends_with(".base")) {
      copies.push_back(entry->path());
    }
  }
  return copies;
}

// Records are 115 bytes: a file of 230 passes and one of 200 fails. A missing file and an empty
// one both count as whole.
bool WholeRecords(const fs::path& path) {
  std::error_code error;
  return !fs::exists(path) || fs::file_size(path, error) % 115 == 0;
}

// What is wrong with a session that ended with `status`; empty when nothing is.
std::string Judge(const Session& session, int status) {
  const fs::path& folder = session.folder;
  std::istringstream outcome_text(Read(folder / monkey::kOutcomeFile));
  std::string outcome;
  std::getline(outcome_text, outcome);
  std::ostringstream wrong;

  // A run ended by signals ends with the status of the one the watcher took first.
  std::vector<int> expected_statuses;
  if (outcome.rfind("signal ", 0) == 0) {
    std::istringstream signals(outcome.substr(7));
    for (int signal = 0; signals >> signal;) {
      expected_statuses.push_back(128 + signal);
    }
  } else {
    expected_statuses.push_back(0);
  }
  if (WIFSIGNALED(status)) {
    wrong << "ended by signal " << WTERMSIG(status)
          << (WTERMSIG(status) == SIGALRM ? " (hung)" : "") << "; ";
  } else if (std::find(expected_statuses.begin(), expected_statuses.end(), WEXITSTATUS(status)) ==
             expected_statuses.end()) {
    wrong << "ended with status " << WEXITSTATUS(status) << ", expected "
          << expected_statuses.front() << (outcome.empty() ? "" : " (" + outcome + ")") << "; ";
  }
  for (const std::string& left : LeftoverTemporaries(folder)) {
    wrong << "temporary left: " << left << "; ";
  }
  for (const char* file : {"data/program.dat", "data/program.dat.bak"}) {
    if (!WholeRecords(folder / file)) {
      wrong << file << " is not whole records; ";
    }
  }
  const std::vector<fs::path> copies = UnsavedCopies(folder);
  for (const fs::path& copy : copies) {
    if (!WholeRecords(copy)) {
      wrong << copy.filename().string() << " is not whole records; ";
    }
  }
  if (session.kind == monkey::Kind::kStory) {
    const std::string now = Read(folder / "data/program.dat");
    const std::string initial = Read(folder / "initial.dat");
    if (outcome == "saved" && now != Read(folder / monkey::kExpectedFile)) {
      wrong << "data/program.dat differs from the model after Quit→Yes; ";
    } else if (outcome == "saved" && Read(folder / "data/program.dat.bak") != initial) {
      wrong << "the backup is not the file the session started with; ";
    } else if (outcome == "not saved" && now != initial) {
      wrong << "data/program.dat changed though Quit→No; ";
    } else if (outcome.starts_with("signal ")) {
      // Ended by a signal or a lost display: the data file as it was, and the catalogue in
      // memory (the model) in the run's one copy when it differs from the file.
      const std::string expected = Read(folder / monkey::kExpectedFile);
      if (now != initial) {
        wrong << "data/program.dat changed though the run was ended; ";
      } else if (expected == initial && !copies.empty()) {
        wrong << "a copy was kept though nothing changed; ";
      } else if (expected != initial && (copies.size() != 1 || Read(copies.front()) != expected)) {
        wrong << copies.size() << " copies kept, expected one holding the model; ";
      }
    } else if (outcome != "saved" && outcome != "not saved") {
      wrong << "the story did not end with Quit (" << outcome << "); ";
    }
  }
  return wrong.str();
}

// The leading number of the last log line is the running total, and atoi stops at the space after
// it: "412 ctrl+Q" gives 412. An empty log gives 0.
int EventsOf(const fs::path& folder) {
  std::istringstream log(Read(folder / monkey::kEventLog));
  std::string line, last;
  while (std::getline(log, line)) {
    last = line;
  }
  return std::atoi(last.c_str());
}

void Report(const Session& session, const std::string& wrong) {
  std::fprintf(stderr, "\nFAILED: %s session, seed %llu: %s\n  folder kept: %s\n",
               NameOf(session.kind), static_cast<unsigned long long>(session.seed), wrong.c_str(),
               session.folder.c_str());
  std::istringstream log(Read(session.folder / monkey::kEventLog));
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) {
    lines.push_back(line);
  }
  // With 100 lines the listing starts at index 60; with 25 it starts at 0 and shows them all.
  const std::size_t from = lines.size() > 40 ? lines.size() - 40 : 0;
  std::fprintf(stderr, "  the last %zu of %zu logged events:\n", lines.size() - from, lines.size());
  for (std::size_t i = from; i < lines.size(); ++i) {
    std::fprintf(stderr, "    %s\n", lines[i].c_str());
  }
  const std::string output = Read(session.folder / "output.txt");
  if (!output.empty()) {
    std::fprintf(stderr, "  its output:\n%s\n", output.substr(0, 4000).c_str());
  }
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--kind") {
      options.wild = value == "wild" || value == "both";
      options.story = value == "story" || value == "both";
    } else if (name == "--seeds") {
      const std::size_t dash = value.find('-');
      options.first = std::stoull(value.substr(0, dash));
      options.last =
          dash == std::string::npos ? options.first : std::stoull(value.substr(dash + 1));
    } else if (name == "--events") {
      options.events = std::stoi(value);
    } else if (name == "--jobs") {
      options.jobs = std::max(1, std::stoi(value));
    } else if (name == "--signals" && (value == "scripted" || value == "pairs")) {
      options.signals = value == "pairs" ? monkey::Signals::kPairs : monkey::Signals::kScripted;
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && (options.wild || options.story);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: monkey [--kind wild|story|both] [--seeds FIRST-LAST] "
                 "[--events N] [--jobs N] [--signals scripted|pairs]\n");
    return 2;
  }
  std::string pattern = (fs::temp_directory_path() / "zandrel-monkey-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("monkey: a folder for the sessions");
    return 2;
  }
  const fs::path base = pattern;

  std::vector<std::pair<monkey::Kind, std::uint64_t>> planned;
  for (std::uint64_t seed = options.first; seed <= options.last; ++seed) {
    if (options.wild) {
      planned.emplace_back(monkey::Kind::kWild, seed);
    }
    if (options.story) {
      planned.emplace_back(monkey::Kind::kStory, seed);
    }
  }

  std::map<pid_t, Session> running;
  std::size_t next = 0;
  long long events = 0;
  int sessions = 0, failures = 0, signals = 0;
  while (next < planned.size() || !running.empty()) {
    while (next < planned.size() && static_cast<int>(running.size()) < options.jobs) {
      Session session = Start(planned[next].first, planned[next].second, options, base);
      running[session.pid] = session;
      ++next;
    }
    int status = 0;
    const pid_t done = ::wait(&status);
    if (done < 0) {
      break;
    }
    const Session session = running[done];
    running.erase(done);
    ++sessions;
    events += EventsOf(session.folder);
    signals += Read(session.folder / monkey::kOutcomeFile).rfind("signal", 0) == 0 ? 1 : 0;
    const std::string wrong = Judge(session, status);
    if (wrong.empty()) {
      fs::remove_all(session.folder);
    } else {
      ++failures;
      Report(session, wrong);
    }
  }
  if (failures == 0) {
    fs::remove_all(base);
  }
  std::printf("monkey: %d sessions, %lld events, %d ended by a signal, %d failed\n", sessions,
              events, signals, failures);
  return failures == 0 ? 0 : 1;
}
