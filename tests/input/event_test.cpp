// GetEvent and KeyEvent through the script backend: key codes, key events' fields, keys
// held back while a mouse button is down, and waiting instead of repeating events.
#include "input/event.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "input/mouse.h"
#include "platform/bios_keys.h"
#include "platform/input_queue.h"
#include "platform/mouse_driver.h"
#include "support/queued_input.h"
#include "support/scripted_test.h"

namespace {

using input::EventMsg;
using input::GetEvent;
using testing_support::QueueClick;
using testing_support::QueueText;

class EventTest : public ScriptedTest {
 protected:
  // Each call fills a fresh message, so a check cannot pass on a field left over from the previous
  // event.
  EventMsg Next() {
    EventMsg e;
    GetEvent(e);
    return e;
  }
};

// The codes a BIOS gives for Ctrl+A to Ctrl+Z, written out as it reports them; a small
// letter gives the code of its capital, anything else no code.
TEST(CtrlKeys, AreTheBiosCodesOfCtrlAndEachLetter) {
  constexpr std::uint16_t kBiosCodes[26] = {
      0x1E01, 0x3002, 0x2E03, 0x2004, 0x1205, 0x2106, 0x2207, 0x2308, 0x1709,
      0x240A, 0x250B, 0x260C, 0x320D, 0x310E, 0x180F, 0x1910, 0x1011, 0x1312,
      0x1F13, 0x1414, 0x1615, 0x2F16, 0x1117, 0x2D18, 0x1519, 0x2C1A,
  };
  constexpr char kCapitals[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  constexpr char kSmall[] = "abcdefghijklmnopqrstuvwxyz";
  for (std::size_t i = 0; i < 26; ++i) {
    EXPECT_EQ(input::ctrlkeys[i], kBiosCodes[i]) << "Ctrl+" << kCapitals[i];
    EXPECT_EQ(platform::BiosCodeForCtrl(kCapitals[i]), kBiosCodes[i]) << "Ctrl+" << kCapitals[i];
    EXPECT_EQ(platform::BiosCodeForCtrl(kSmall[i]), kBiosCodes[i]) << "Ctrl+" << kSmall[i];
  }
  for (char other : {'@', '[', '`', '{', '1', ' ', '\0'}) {
    EXPECT_EQ(platform::BiosCodeForCtrl(other), 0) << "Ctrl+" << other;
  }
}

struct KeyCase {
  const char* what;
  // A plain function pointer, so the lambdas below cannot capture and get the script as an
  // argument.
  void (*type)(script::ScriptBackend&);
  std::uint16_t code;
};

// The high byte is the key's scan code and the low byte its character: "a" and "A" share 0x1E and
// differ in 0x61 against 0x41. Ctrl with a lower-case letter gives the same kind of control code,
// 0x03 for 'c'.
TEST_F(EventTest, KeysArriveAsKeyEventsWithTheirBiosCodes) {
  const KeyCase cases[] = {
      {"Ctrl+O", [](script::ScriptBackend& s) { s.Ctrl('O'); }, 0x180F},
      {"Ctrl+c", [](script::ScriptBackend& s) { s.Ctrl('c'); }, 0x2E03},
      {"Enter", [](script::ScriptBackend& s) { s.Key(input::kEnterKey); }, 0x1C0D},
      {"Escape", [](script::ScriptBackend& s) { s.Key(input::kEscapeKey); }, 0x011B},
      {"a", [](script::ScriptBackend& s) { s.Text("a"); }, 0x1E61},
      {"A", [](script::ScriptBackend& s) { s.Text("A"); }, 0x1E41},
      {"space", [](script::ScriptBackend& s) { s.Text(" "); }, 0x3920},
      {"?", [](script::ScriptBackend& s) { s.Text("?"); }, 0x353F},
      {"7", [](script::ScriptBackend& s) { s.Text("7"); }, 0x0837},
  };
  for (const KeyCase& c : cases) {
    c.type(script());
    const EventMsg e = Next();
    EXPECT_EQ(e.kind, 2) << c.what;
    EXPECT_EQ(e.key, c.code) << c.what;
    // A key event carries no pointer position, which -1 marks, since 0 would be a real coordinate.
    EXPECT_EQ(e.x, -1) << c.what;
    EXPECT_EQ(e.y, -1) << c.what;
    EXPECT_EQ(e.buttons, 0) << c.what;
  }
}

TEST_F(EventTest, TextIsTypedOneKeyAWait) {
  script().Text("Ab1");
  EXPECT_EQ(Next().key, 0x1E41);
  // One wait took one character out of three, so "b" and "1" are still in the script.
  EXPECT_EQ(script().Pending(), 2u);
  EXPECT_EQ(Next().key, 0x3062);
  EXPECT_EQ(Next().key, 0x0231);
}

// Each of the four script steps is used up by one event: press, key, move, release. The release
// step yields the key event, not a mouse event of its own.
TEST_F(EventTest, KeyTypedWhileAButtonIsHeldArrivesOnlyAfterTheRelease) {
  script().Press(100, 50).Text("x").Move(110, 60).Release(110, 60);

  EventMsg e = Next();
  EXPECT_EQ(e.kind, 1);
  EXPECT_EQ(e.x, 100);
  EXPECT_EQ(e.y, 50);
  EXPECT_EQ(e.buttons, 1);

  e = Next();  // the key came in; the button is still held, so it stays queued
  EXPECT_EQ(e.kind, 1);
  EXPECT_EQ(platform::PeekKey(), std::optional<std::uint16_t>(0x2D78));

  e = Next();
  EXPECT_EQ(e.kind, 1);
  EXPECT_EQ(e.x, 110);
  EXPECT_EQ(e.y, 60);

  e = Next();  // released: now the key
  EXPECT_EQ(e.kind, 2);
  EXPECT_EQ(e.key, 0x2D78);
  EXPECT_EQ(script().Pending(), 0u);
}

// What an event shows the program: a held button where the pointer is, or a key with the
// pointer where the driver had it when the key was answered.
std::string Seen(const EventMsg& e) {
  char text[48];
  if (e.kind == input::kMouseEventKind) {
    std::snprintf(text, sizeof text, "button %d at %d,%d", e.buttons, e.x, e.y);
  } else {
    std::snprintf(text, sizeof text, "key %04X at %d,%d", e.key, platform::mouse_driver().x(),
                  platform::mouse_driver().y());
  }
  return text;
}

struct QueuedCase {
  const char* what;
  void (*queue)();  // all of it before the program looks, as after a busy spell
  std::vector<std::string> seen;
};

// Input that queued up together comes out in the order it went in: no pointer change
// overtakes a key that came before it, and no key overtakes a pointer change that came
// before it. A key typed during a hold still waits for the release.
TEST_F(EventTest, InputQueuedTogetherIsSeenInTheOrderItCame) {
  const QueuedCase cases[] = {
      {"a key, a click, a key",
       [] {
         QueueText("a");
         QueueClick(100, 50);
         QueueText("b");
       },
       {"key 1E61 at 320,240", "button 1 at 100,50", "key 3062 at 100,50"}},
      {"a click, a key",
       [] {
         QueueClick(100, 50);
         QueueText("a");
       },
       {"button 1 at 100,50", "key 1E61 at 100,50"}},
      {"two clicks, a key",
       [] {
         QueueClick(10, 10);
         QueueClick(20, 20);
         QueueText("a");
       },
       {"button 1 at 10,10", "button 1 at 20,20", "key 1E61 at 20,20"}},
      {"a move between two keys",
       [] {
         QueueText("a");
         platform::PushPointerMove(10, 20);
         QueueText("b");
       },
       {"key 1E61 at 320,240", "key 3062 at 10,20"}},
      {"a key during a hold, a click",
       [] {
         platform::PushPointerButtons(100, 50, 1);
         QueueText("a");
         platform::PushPointerButtons(110, 60, 0);
         QueueClick(200, 100);
       },
       {"button 1 at 100,50", "key 1E61 at 110,60", "button 1 at 200,100"}},
  };
  for (const QueuedCase& c : cases) {
    platform::PushPointerMove(320, 240);  // each case starts from the pointer at rest there
    input::mouse.Event();
    c.queue();
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < c.seen.size(); ++i) {
      seen.push_back(Seen(Next()));
    }
    EXPECT_EQ(seen, c.seen) << c.what;
    input::mouse.ButtonUp();  // nothing of this case is left for the next one
    EXPECT_FALSE(platform::PeekKey().has_value()) << c.what;
    EXPECT_FALSE(platform::HasPointerEvents()) << c.what;
  }
}

TEST_F(EventTest, HeldButtonWithNothingNewWaitsForInputInsteadOfRepeating) {
  script().Press(30, 40, 2);
  const EventMsg e = Next();
  EXPECT_EQ(e.kind, 1);
  EXPECT_EQ(e.buttons, 2);
  // Another event would be the same one again: GetEvent must wait, and the empty script
  // says so instead of the test spinning.
  EXPECT_THROW(Next(), script::ScriptExhausted);
}

// The position stays at (1, 1), so the changed mask alone has to count as something new: 1, then
// 1+2, then 1+2+4.
TEST_F(EventTest, EveryButtonOfTheMaskIsReported) {
  script().Press(1, 1, 1).Press(1, 1, 3).Press(1, 1, 7);
  EXPECT_EQ(Next().buttons, 1);
  EXPECT_EQ(Next().buttons, 3);
  EXPECT_EQ(Next().buttons, 7);
}

TEST_F(EventTest, ClickIsSeenHeldByOnePollAndReleasedByTheNext) {
  script().Click(200, 100).Text("k");
  const EventMsg e = Next();
  EXPECT_EQ(e.kind, 1);
  EXPECT_EQ(e.x, 200);
  EXPECT_EQ(e.y, 100);
  // This second poll sees the release without taking the "k" from the script, which the last check
  // still finds.
  EXPECT_EQ(input::mouse.Event(), 0);
  EXPECT_EQ(input::mouse.GetButton(), 0);
  EXPECT_EQ(Next().key, 0x256B);
}

TEST_F(EventTest, WithoutAMouseDriverOnlyKeyEventsComeBack) {
  // The driver has to be gone before the new Mouse is made, or GotMouse would not answer 0.
  platform::mouse_driver().set_present(false);
  input::mouse = input::Mouse{};  // a run that starts without a driver
  ASSERT_EQ(input::mouse.GotMouse(), 0);

  // One GetEvent call runs through the press and the click without returning, and comes back with
  // the key.
  script().Press(10, 10).Click(20, 20).Ctrl('Q');
  const EventMsg e = Next();
  EXPECT_EQ(e.kind, 2);
  EXPECT_EQ(e.key, 0x1011);
  EXPECT_EQ(input::mouse.Event(), 0);
}

TEST_F(EventTest, KeyEventAnswersZeroAtOnceWhenNoKeyWaits) {
  EXPECT_EQ(input::KeyEvent(), 0);  // the empty script is never asked
  // Goes into the queue directly, past the script. The first read takes the key out, so the second
  // finds nothing.
  platform::PushKey(0x1E61);
  EXPECT_EQ(input::KeyEvent(), 0x1E61);
  EXPECT_EQ(input::KeyEvent(), 0);
}

TEST_F(EventTest, CloseRequestArrivesOnceAsTheReservedKey) {
  platform::PushCloseRequest();
  platform::PushCloseRequest();  // clicked twice before the program looked
  EXPECT_EQ(Next().key, platform::kCloseRequestKey);
  EXPECT_EQ(input::KeyEvent(), 0);

  // Once the first request has been taken, a new one is delivered again.
  script().CloseRequest();
  EXPECT_EQ(Next().key, platform::kCloseRequestKey);
}

TEST_F(EventTest, RunningDryNamesTheScreenTheProgramWaitedIn) {
  platform::NoteScreen("Main Menu");
  // Caught by hand because the message is checked too, not just the exception's type.
  try {
    Next();
    FAIL() << "GetEvent returned with an empty script";
  } catch (const script::ScriptExhausted& dry) {
    EXPECT_STREQ(dry.what(), "script ran dry while the program waited for input in \"Main Menu\"");
  }
}

}  // namespace
