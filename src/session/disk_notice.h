// Disk work that may take a while, such as loading or saving a large catalogue: it runs on a
// thread of its own while this one waits, and when it lasts longer than a moment the
// "Accessing Disk" notice is shown until it ends, so a slow start or save never looks stuck.
#pragma once

#include <chrono>
#include <functional>
#include <future>

namespace session {

// How long disk work may run before the notice comes up: short enough that a user does not
// wonder (the notice is up within 0.3 s of the window at a start), long enough that a quick
// load or save does not flash a box.
inline constexpr std::chrono::milliseconds kDiskNoticeDelay{250};

// Runs `work` and returns when it has ended. A `delay` of zero shows the notice at once,
// with threads or without; otherwise, without threads, the work runs here with no notice.
// `work` draws nothing: what it found is shown after it returns.
void RunWithDiskNotice(const std::function<void()>& work,
                       std::chrono::milliseconds delay = kDiskNoticeDelay);

// Waits for disk work already running elsewhere to be `done` (valid), under the notice when
// the wait outlasts `delay`, and takes its end.
void WaitWithDiskNotice(std::future<void>& done,
                        std::chrono::milliseconds delay = kDiskNoticeDelay);

}  // namespace session
