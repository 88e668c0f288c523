// What a routine that can fail answers, in every layer from the store to the command line:
// its value, or a failure saying which step failed, with the errno taken at the failing call,
// a message in words where the step and errno do not say enough, and the exit status a
// command ends with. The routine shows nothing; whoever calls it decides how to report.
//
// TRY passes a failure up to the caller and otherwise yields the value:
//   base::Result<std::size_t> Count(...) {
//     std::string text = TRY(ReadAll(path));
//     TRY(Check(text));  // a Result<void>
//     return text.size();
//   }
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace base {

// The step of the work that failed. Work on a file goes through open, read or write, close;
// work that has no such steps fails as kOther and says why in the message.
enum class Step { kNone, kOpen, kRead, kWrite, kClose, kOther };

// The exit status a command ends with when nothing more precise was chosen.
inline constexpr int kFailureExitStatus = 1;

struct Failure {
  Step step = Step::kOther;
  int error = 0;        // the errno of the failing call; 0 where none applies
  std::string message;  // what failed, in words; may be empty where step and errno say it
  int exit_status = kFailureExitStatus;
};

// The failure of a step of file work, with the errno it failed with.
inline Failure FileFailure(Step step, int error) {
  return Failure{step, error, {}};
}
// A failure told in words, with the status a command ends with.
inline Failure Fail(std::string message, int exit_status = kFailureExitStatus) {
  return Failure{Step::kOther, 0, std::move(message), exit_status};
}

template <typename T>
class [[nodiscard]] Result {
 public:
  static_assert(!std::is_same_v<std::remove_cv_t<T>, Failure>, "a failure is no value");

  Result(T value) : held_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Result(Failure failure) : held_(std::in_place_index<1>, std::move(failure)) {}  // NOLINT
  template <typename U>
  requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::decay_t<U>, Failure> &&
           !std::is_same_v<std::decay_t<U>, Result>) Result(U&& value)
      : held_(std::in_place_index<0>, std::forward<U>(value)) {}  // NOLINT

  bool ok() const { return held_.index() == 0; }
  // The failed step and errno; kNone and 0 on success.
  Step step() const { return ok() ? Step::kNone : failure().step; }
  int error() const { return ok() ? 0 : failure().error; }

  T& value() & { return std::get<0>(held_); }
  const T& value() const& { return std::get<0>(held_); }
  T&& value() && { return std::get<0>(std::move(held_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Failure& failure() const { return std::get<1>(held_); }
  Failure&& TakeFailure() { return std::get<1>(std::move(held_)); }
  // For TRY: a void result has nothing to yield.
  T&& TakeValue() { return std::move(value()); }

 private:
  std::variant<T, Failure> held_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;                                        // success
  Result(Failure failure) : failure_(std::move(failure)) {}  // NOLINT: implicit

  bool ok() const { return !failure_.has_value(); }
  Step step() const { return ok() ? Step::kNone : failure_->step; }
  int error() const { return ok() ? 0 : failure_->error; }

  const Failure& failure() const { return *failure_; }
  Failure&& TakeFailure() { return std::move(*failure_); }
  void TakeValue() {}

 private:
  std::optional<Failure> failure_;
};

inline Result<void> Ok() {
  return {};
}

}  // namespace base

// Evaluates a Result; on failure returns that failure from the enclosing function (whose
// result type takes a Failure), otherwise yields the value (nothing for Result<void>).
// A statement expression, which GCC and Clang both compile, so that TRY can stand inside an
// expression as well as alone.
#define TRY(...)                        \
  ({                                    \
    auto&& try_result_ = (__VA_ARGS__); \
    if (!try_result_.ok())              \
      return try_result_.TakeFailure(); \
    try_result_.TakeValue();            \
  })
