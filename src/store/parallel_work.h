// Work shared among threads: how many processors the process may use, and a run of the same
// routine on several threads that take their shares from a queue of their own.
#pragma once

#include <cstddef>
#include <functional>

namespace store {

// Whether this build can start threads at all (the browser build without them cannot).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

// The processors this process may run on now: its affinity mask, which `taskset` or a
// container's processor set narrow; at least 1.
std::size_t UsableProcessors();

// How many threads should share `shares` pieces of work: one for each usable processor, never
// more than there are pieces, and one alone without threads.
std::size_t ThreadsFor(std::size_t shares);

// Runs `work` on the calling thread and on `threads - 1` more at once, and returns when every
// one has returned. A thread that cannot be started leaves its share to the others, so `work`
// must take its pieces from a queue that all of them share.
void RunOnThreads(std::size_t threads, const std::function<void()>& work);

// Runs `here` on the calling thread while `beside` runs on another, and returns when both
// have returned. Where no second processor may be used, or no thread can be started, `beside`
// runs first and `here` after it, so that work which `beside` may make needless (a check
// that stops a write) is never done in vain.
void RunBeside(const std::function<void()>& here, const std::function<void()>& beside);

}  // namespace store
