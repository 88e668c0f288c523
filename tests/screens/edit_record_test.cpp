// Editing a record: the picker, the field dialog and the entry window with the present value
// and its prompt; the new value replaces only the chosen field of the chosen node.
#include "screens/edit_record.h"

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "input/event.h"
#include "screens/record_screen_test.h"
#include "support/case_name.h"
#include "support/field_dialog_clicks.h"
#include "support/store_files.h"

namespace {

using platform::BLACK;
using platform::DARKGRAY;
using platform::WHITE;
using testing_support::FieldClickY;
using testing_support::FilledCatalogue;
using testing_support::kFieldClickX;
using testing_support::MakeRecord;
using testing_support::RecordFileBytes;

// Edits the middle one of three records and checks that nothing else moves. The fixture builds the
// list and remembers its nodes; a test queues the picking with PickSecond, then the choice of a
// field and the new value, and calls EditData to play them. The picked record is then compared
// with what it should hold, and ExpectOthersUnchanged compares its neighbours and the order of the
// list with the start.
class EditRecordTest : public RecordScreenTest {
 protected:
  // No two records share a value in any field, so a value written to or shown from the wrong
  // record is noticed.
  EditRecordTest()
      : catalogue_(
            {MakeRecord("First", "Alpha", "Game", "IBM", "1.0", "3.5 HD", "1990", "10"),
             MakeRecord("Second", "Beta", "Tool", "Amiga", "3.1", "CD-ROM", "1991", "20"),
             MakeRecord("Third", "Gamma", "Editor", "Mac", "2.0", "5.25 DD", "1992", "30")}) {}

  void SetUp() override {
    // The base fixture is made ready first; the nodes are then noted before a test changes
    // anything.
    RecordScreenTest::SetUp();
    nodes_ = catalogue_.Nodes();
  }

  // Picks the second record in the picker, checking the picker's caption on the way.
  void PickSecond() {
    WhenWaiting([] {
      EXPECT_TRUE(TextIs(CentredLeft("Edit Record", 342), 107, "Edit Record", WHITE, DARKGRAY));
    });
    // One Next moves from the first record to the second, and the other key selects it.
    script().Ctrl('N').Ctrl('S');
  }

  // The first and third records, and the order and links of all three, are as before.
  void ExpectOthersUnchanged() const {
    // Compares addresses, so the same three nodes must still stand in the same order, whatever
    // their fields hold.
    EXPECT_EQ(catalogue_.Nodes(), nodes_);
    EXPECT_EQ(RecordFileBytes({*nodes_[0]}),
              RecordFileBytes(
                  {MakeRecord("First", "Alpha", "Game", "IBM", "1.0", "3.5 HD", "1990", "10")}));
    EXPECT_EQ(RecordFileBytes({*nodes_[2]}),
              RecordFileBytes(
                  {MakeRecord("Third", "Gamma", "Editor", "Mac", "2.0", "5.25 DD", "1992", "30")}));
  }

  FilledCatalogue catalogue_;
  // Points into `catalogue_` and owns nothing, so it holds good only while no node is removed.
  std::vector<const store::program_info*> nodes_;
};

// One field to edit: what its window must show, what is typed, and the whole record expected
// afterwards.
struct EditCase {
  const char* name;
  char field;  // the letter of the field picked in the field dialog
  const char* caption;
  const char* current;
  const char* prompt;
  std::string entry;
  store::program_info after;  // the second record afterwards
};

void PrintTo(const EditCase& c, std::ostream* out) {
  *out << c.name;
}

class EditFieldTest : public EditRecordTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditFieldTest, ReplacesTheChosenFieldOnly) {
  const EditCase& c = GetParam();
  PickSecond();
  script().Click(kFieldClickX, FieldClickY(c.field));
  // Captures by reference, which is sound because the check runs inside EditData below, while `c`
  // still exists.
  WhenWaiting([&] {
    EXPECT_TRUE(TextIs(CentredLeft(c.caption), 191, c.caption, WHITE, DARKGRAY));
    EXPECT_TRUE(TextIs(CentredLeft(c.current), 220, c.current, BLACK));
    EXPECT_TRUE(TextIs(CentredLeft(c.prompt), 235, c.prompt, BLACK));
    // The entry starts empty: the field is plain black.
    EXPECT_TRUE(NoPixelOf(CentredLeft(c.current) - 20, 252, 400, 260, WHITE));
    // The pointer is hidden while text is typed and must be back once the edit is over.
    EXPECT_FALSE(PointerVisible());
  });
  script().Text(c.entry).Key(input::kEnterKey);

  screens::EditData(catalogue_);

  EXPECT_EQ(script().Pending(), 0u);
  // Compares the whole record, not just the edited field, so a value that spills into a
  // neighbouring field fails too.
  EXPECT_EQ(RecordFileBytes({*nodes_[1]}), RecordFileBytes({c.after}));
  ExpectOthersUnchanged();
  ExpectScreenAsBefore();
  EXPECT_TRUE(PointerVisible());
}

// The first cases take the typed fields one by one; the rest try the limits. "19935" is cut to
// "1993", a cost of 9 characters just fits, and 80 letters leave 19 in the title. An empty entry
// empties the field instead of keeping the old value. Captions and prompts are compared letter by
// letter, so a change of wording on the screen needs the same change here.
INSTANTIATE_TEST_SUITE_P(
    Fields, EditFieldTest,
    ::testing::Values(
        EditCase{"Title", 'T', "Edit Title", "Current: Second", "Enter new title name:", "Deux",
                 MakeRecord("Deux", "Beta", "Tool", "Amiga", "3.1", "CD-ROM", "1991", "20")},
        EditCase{"Publisher", 'L', "Edit PublisherName", "Current: Beta",
                 "Enter new publisher name:", "Delta",
                 MakeRecord("Second", "Delta", "Tool", "Amiga", "3.1", "CD-ROM", "1991", "20")},
        EditCase{"ComputerType", 'C', "Edit ComputerType", "Current: Amiga",
                 "Enter new computer tupe:", "Atari",
                 MakeRecord("Second", "Beta", "Tool", "Atari", "3.1", "CD-ROM", "1991", "20")},
        EditCase{"Version", 'V', "Edit Version", "Current: 3.1", "Enter new version:", "4.0",
                 MakeRecord("Second", "Beta", "Tool", "Amiga", "4.0", "CD-ROM", "1991", "20")},
        EditCase{"ProgramType", 'Y', "Edit Program Type", "Current: Tool",
                 "Enter new program type:", "Utility",
                 MakeRecord("Second", "Beta", "Utility", "Amiga", "3.1", "CD-ROM", "1991", "20")},
        EditCase{"CopyrightCutTo4", 'R', "Edit Copyright", "Current: 1991",
                 "Enter new copyright:", "19935",
                 MakeRecord("Second", "Beta", "Tool", "Amiga", "3.1", "CD-ROM", "1993", "20")},
        EditCase{
            "Cost", 'S', "Edit Cost", "Current: 20", "Enter new cost:", "123456789",
            MakeRecord("Second", "Beta", "Tool", "Amiga", "3.1", "CD-ROM", "1991", "123456789")},
        EditCase{"EmptyEntryEmptiesTheTitle", 'T', "Edit Title", "Current: Second",
                 "Enter new title name:", "",
                 MakeRecord("", "Beta", "Tool", "Amiga", "3.1", "CD-ROM", "1991", "20")},
        EditCase{"EightyCharacterTitleKeeps19", 'T', "Edit Title", "Current: Second",
                 "Enter new title name:", std::string(80, 'T'),
                 MakeRecord(std::string(19, 'T').c_str(), "Beta", "Tool", "Amiga", "3.1", "CD-ROM",
                            "1991", "20")}),
    testing_support::CaseName{});

TEST_F(EditRecordTest, CancelInTheFieldDialogChangesNothing) {
  PickSecond();
  // Leaves the field dialog without a choice, so no entry window opens and no further input is
  // scripted; a window that did open would find the script used up.
  script().Key(input::kEscapeKey);

  screens::EditData(catalogue_);

  EXPECT_EQ(script().Pending(), 0u);
  EXPECT_EQ(RecordFileBytes({*nodes_[1]}),
            RecordFileBytes(
                {MakeRecord("Second", "Beta", "Tool", "Amiga", "3.1", "CD-ROM", "1991", "20")}));
  ExpectOthersUnchanged();
  ExpectScreenAsBefore();
}

TEST_F(EditRecordTest, MediaComesFromTheMediaButtons) {
  PickSecond();
  // The media field leads to the buttons instead of an entry window, so a single key follows and
  // no text.
  script().Click(kFieldClickX, FieldClickY('M'));
  WhenWaiting([] {
    EXPECT_TRUE(TextIs(CentredLeft("Edit: Media", 374), 127, "Edit: Media", WHITE, DARKGRAY));
  });
  // The sixth button stands for "Hard Drive", which replaces the "CD-ROM" the record had.
  script().Ctrl('F');

  screens::EditData(catalogue_);

  EXPECT_EQ(RecordFileBytes({*nodes_[1]}),
            RecordFileBytes({MakeRecord("Second", "Beta", "Tool", "Amiga", "3.1", "Hard Drive",
                                        "1991", "20")}));
  ExpectOthersUnchanged();
  ExpectScreenAsBefore();
  EXPECT_TRUE(PointerVisible());
}

TEST_F(EditRecordTest, WholeTitleWithoutNulShowsInTheCurrentLine) {
  store::program_info* second = catalogue_.first()->next;
  // Fills the title to its last byte, leaving no room for a closing NUL. Reading it as an ordinary
  // C string would run on into whatever follows, so the line shown must stop after the 20 letters.
  std::memset(second->title, 'W', sizeof second->title);
  const std::string current = "Current: " + std::string(20, 'W');
  PickSecond();
  script().Click(kFieldClickX, FieldClickY('T'));
  // The check refers to `current`, which therefore has to outlive the call of EditData.
  WhenWaiting([&] { EXPECT_TRUE(TextIs(CentredLeft(current.c_str()), 220, current, BLACK)); });
  script().Text("Fixed").Key(input::kEnterKey);

  screens::EditData(catalogue_);

  // The new title must bring its own NUL, or the old letters would still follow "Fixed".
  EXPECT_STREQ(second->title, "Fixed");
  // The publisher shows that writing to a completely full title reached no further than the title.
  EXPECT_STREQ(second->publisher, "Beta");
  ExpectScreenAsBefore();
}

}  // namespace
