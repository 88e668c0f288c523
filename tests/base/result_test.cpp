// The result type: a value or a failure, and TRY passing a failure up unchanged.
#include "base/result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

namespace {

// Parsed and Written fail on request, and Doubled chains them through TRY while recording in
// reached how far it got, so the table test can tell which step returned early. Made and Unwrapped
// then send a move-only value through the same macro.
base::Result<int> Parsed(const std::string& text) {
  if (text.empty())
    return base::Fail("nothing to read", 2);
  return std::stoi(text);
}

base::Result<void> Written(bool fails) {
  if (fails)
    return base::FileFailure(base::Step::kWrite, ENOSPC);
  return base::Ok();
}

// Uses TRY both in an expression and alone, and counts how far it got.
base::Result<int> Doubled(const std::string& text, bool write_fails, int& reached) {
  const int value = TRY(Parsed(text));
  reached = 1;
  TRY(Written(write_fails));
  reached = 2;
  return value * 2;
}

TEST(Result, TryYieldsTheValueOrReturnsTheFirstFailureUnchanged) {
  struct Case {
    std::string text;
    bool write_fails;
    int reached;
    base::Step step;
    int error;
    int exit_status;
  };
  // In the second row Parsed fails before reached is set, so it stays 0 and the exit status is the
  // 2 given to Fail. In the third, "21" parses, reached becomes 1, and Written's ENOSPC returns
  // before the 2.
  const Case cases[] = {
      {"21", false, 2, base::Step::kNone, 0, 0},
      {"", false, 0, base::Step::kOther, 0, 2},
      {"21", true, 1, base::Step::kWrite, ENOSPC, base::kFailureExitStatus},
  };
  for (const Case& c : cases) {
    int reached = 0;
    const base::Result<int> result = Doubled(c.text, c.write_fails, reached);
    SCOPED_TRACE("text \"" + c.text + "\", write fails " + std::to_string(c.write_fails));
    EXPECT_EQ(reached, c.reached);
    EXPECT_EQ(result.step(), c.step);
    EXPECT_EQ(result.error(), c.error);
    if (result.ok()) {
      EXPECT_EQ(*result, 42);
    } else {
      EXPECT_EQ(result.failure().exit_status, c.exit_status);
    }
  }
  int reached = 0;
  EXPECT_EQ(Doubled("", false, reached).failure().message, "nothing to read");
}

base::Result<std::unique_ptr<int>> Made() {
  return std::make_unique<int>(7);
}

base::Result<int> Unwrapped() {
  // A unique_ptr has no copy constructor, so this line compiles only while TRY moves the value
  // out.
  std::unique_ptr<int> made = TRY(Made());
  return *made;
}

TEST(Result, ATryMovesAValueThatCannotBeCopied) {
  EXPECT_EQ(*Unwrapped(), 7);
}

}  // namespace
