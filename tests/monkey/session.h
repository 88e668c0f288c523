// One random session of the monkey, run in a child process of its own: the whole program on
// the script backend, driven by a generator that follows the screen. Two kinds: wild ones
// (anything a user or the system could do, in any order) and story ones (whole additions,
// edits, removals and searches among noise, checked against a model of the catalogue).
#pragma once

#include <cstdint>
#include <string>

namespace monkey {

enum class Kind { kWild, kStory };

// How a session's termination signals come: one at a time, handed in through the script; or
// for real, in pairs as terminals and logouts send them (see signal_pairs.h).
enum class Signals { kScripted, kPairs };

// What the parent needs to judge a session that ended: written by the child into files of
// its folder, since the child may end by any path (a signal, the file-error stop). A run
// ended by signals has the outcome "signal" and the signals whose status it may end with.
inline constexpr const char* kEventLog = "events.log";        // one line an event
inline constexpr const char* kExpectedFile = "expected.dat";  // story: the model at Quit→Yes
inline constexpr const char* kOutcomeFile = "outcome.txt";    // "signal N...", "saved", "not saved"

// Runs the session for `seed` in the current folder (which it fills first) and answers the
// status the program ended with. Called in the child; may end the process itself. With
// Signals::kPairs the child must have become a terminal's session (BecomeATerminalsSession).
int RunSession(Kind kind, std::uint64_t seed, int events, Signals signals);

}  // namespace monkey
