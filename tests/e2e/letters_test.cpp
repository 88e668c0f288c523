// Letters beyond ASCII through the real window: typed with the X server's layout, as text
// (xdotool type) and as keys of a German keyboard, stored in data/program.dat as their code
// page 437 bytes, shown again in the font, and found by a search that ignores their case. A
// character the code page lacks is refused and stored as nothing.
#include <string>

#include "base/code_page.h"
#include "e2e/catalogue_file.h"
#include "e2e/harness.h"
#include "e2e/screens.h"
#include "support/field_dialog_clicks.h"

namespace e2e {
namespace {

// A record's fields taken from UTF-8 into code page 437, as the file holds them.
Record InCodePage(const Record& typed) {
  Record bytes;
  for (auto field : {&Record::title, &Record::publisher, &Record::type, &Record::computer,
                     &Record::version, &Record::media, &Record::copyright, &Record::cost}) {
    const base::Result<std::string> converted = base::Utf8ToCp437(typed.*field);
    EXPECT_TRUE(converted.ok()) << typed.*field;
    bytes.*field = converted.ok() ? *converted : "";
  }
  return bytes;
}

FrameCondition BrowserShowing(const Record& record) {
  return [record](const Frame& frame) {
    return screens::RecordBrowser(frame) && screens::ShowsRecord(frame, record);
  };
}

::testing::AssertionResult AddAndSave(Session& session, const Record& typed) {
  session.Key("ctrl+e");
  if (auto era = session.WaitFor("the E.R.A. menu", screens::EraMenu); !era) {
    return era;
  }
  session.Key("ctrl+a");
  if (auto added = screens::AnswerAddPrompts(session, typed, [&] { session.Key("ctrl+b"); });
      !added) {
    return added;
  }
  session.Key("ctrl+m");
  if (auto menu = session.WaitFor("the main menu", screens::MainMenu); !menu) {
    return menu;
  }
  session.Key("ctrl+q");
  if (auto asked = session.WaitFor("the save question", screens::QuitQuestion); !asked) {
    return asked;
  }
  session.Key("ctrl+y");
  return session.ExitsWith(0);
}

// On a US layout, xdotool types each letter the layout lacks through a key it maps to it for
// the moment, as a compose key or an input method hands a window a character. (Such a key
// has one symbol, which X gives in small letters unless Shift is held, so capitals are
// typed where the layout has them.) The euro sign reaches the program too, and is refused.
TEST(Letters, TypedAsTextAreStoredAsTheCodePagesBytesAndShown) {
  Session session;
  ASSERT_TRUE(screens::StartAtMainMenu(session));
  const Record typed{"Café Déjà vu ½", "Euro€Soft", "Jeu çà et là", "PC", "1.0", "3.5 DD",
                     "1994",           "9"};
  ASSERT_TRUE(AddAndSave(session, typed));

  Record kept = typed;
  kept.publisher = "EuroSoft";
  const Record stored = InCodePage(kept);
  EXPECT_EQ(stored.title, "Caf\x82 D\x82j\x85 vu \xAB");
  EXPECT_EQ(session.ReadFile("data/program.dat"), CatalogueBytes({stored}));

  ASSERT_TRUE(screens::StartAtMainMenu(session));
  session.Key("ctrl+v");
  EXPECT_TRUE(session.WaitFor("the browser showing the letters", BrowserShowing(stored)));
  session.Key("Escape");
  ASSERT_TRUE(session.WaitFor("the main menu after View", screens::MainMenu));
  ASSERT_TRUE(screens::QuitWithoutSaving(session));
}

// A German keyboard's own keys: ä, ö, ü and ß where that layout has them, é and ô by its dead
// keys, the euro sign on AltGr+E (refused). A search typed with the small letters finds the
// record whose title has capitals.
TEST(Letters, AGermanKeyboardTypesItsLettersAndTheSearchIgnoresTheirCase) {
  Session session;
  ASSERT_TRUE(session.UseKeyboardLayout("de"));
  ASSERT_TRUE(screens::StartAtMainMenu(session));
  const Record typed{"Ärger Öl Süß", "Müller éô", "Spiel", "PC", "2.0", "3.5 DD", "1995", "12"};
  session.Key("ctrl+e");
  ASSERT_TRUE(session.WaitFor("the E.R.A. menu", screens::EraMenu));
  session.Key("ctrl+a");
  ASSERT_TRUE(screens::AnswerPrompt(session, typed.title, [&] {
    session.Key("Adiaeresis r g e r space Odiaeresis l space S udiaeresis ssharp EuroSign");
  }));
  ASSERT_TRUE(screens::AnswerPrompt(session, typed.publisher, [&] {
    session.Key("M udiaeresis l l e r space dead_acute e dead_circumflex o");
  }));
  ASSERT_TRUE(screens::AnswerPrompt(session, typed.computer));
  ASSERT_TRUE(session.WaitFor("the media dialog", screens::MediaDialog));
  session.Key("ctrl+b");
  for (const std::string* text : {&typed.type, &typed.version, &typed.copyright, &typed.cost}) {
    ASSERT_TRUE(screens::AnswerPrompt(session, *text));
  }
  ASSERT_TRUE(session.WaitFor("the E.R.A. menu after adding", screens::EraMenu));
  session.Key("ctrl+m");
  ASSERT_TRUE(session.WaitFor("the main menu", screens::MainMenu));

  const Record stored = InCodePage(typed);
  EXPECT_EQ(stored.title, "\x8Erger \x99l S\x81\xE1");

  session.Key("ctrl+s");
  ASSERT_TRUE(session.WaitFor("the field selection", screens::FieldSelection));
  session.Click(testing_support::kFieldClickX, testing_support::FieldClickY('T'));
  ASSERT_TRUE(screens::AnswerPrompt(session, "äRGER öL süß", [&] {
    session.Key("adiaeresis R G E R space odiaeresis L space s udiaeresis ssharp");
  }));
  EXPECT_TRUE(session.WaitFor("the match", BrowserShowing(stored)));
  session.Key("Escape");
  ASSERT_TRUE(session.WaitFor("the main menu after the search", screens::MainMenu));

  session.Key("ctrl+q");
  ASSERT_TRUE(session.WaitFor("the save question", screens::QuitQuestion));
  session.Key("ctrl+y");
  ASSERT_TRUE(session.ExitsWith(0));
  EXPECT_EQ(session.ReadFile("data/program.dat"), CatalogueBytes({stored}));
}

}  // namespace
}  // namespace e2e
