// The record's file form and its text-field rules.
#include "store/program_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "store/record_fields.h"

namespace {

using store::program_info;

// Each field is filled to its full width with its own letter, so a field that is shifted, swapped
// or cut changes the bytes. The widths add up to 107 bytes of text, and the 8 zero bytes of the
// link area make 115.
TEST(RecordCodec, EachFieldSitsAtItsOffsetAndTheLinkAreaIsZero) {
  program_info record;
  std::memset(record.title, 'T', sizeof record.title);
  std::memset(record.publisher, 'P', sizeof record.publisher);
  std::memset(record.type, 'Y', sizeof record.type);
  std::memset(record.computer, 'C', sizeof record.computer);
  std::memset(record.version, 'V', sizeof record.version);
  std::memset(record.media, 'M', sizeof record.media);
  std::memset(record.copyright, 'R', sizeof record.copyright);
  std::memset(record.cost, 'S', sizeof record.cost);
  program_info neighbour;
  // Both links are set to a real address, so the zeros expected in the link area show that
  // pointers never reach the file.
  record.prev = &neighbour;
  record.next = &neighbour;

  std::string bytes(store::EncodeRecord(record).data(), store::kRecordSize);

  std::string expected = std::string(20, 'T') + std::string(20, 'P') + std::string(20, 'Y') +
                         std::string(10, 'C') + std::string(10, 'V') + std::string(12, 'M') +
                         std::string(5, 'R') + std::string(10, 'S') + std::string(8, '\0');
  EXPECT_EQ(bytes, expected);
}

TEST(RecordCodec, DecodingKeepsAllTextBytesAndLeavesTheLinksAlone) {
  // A fixed seed gives the same bytes on every run. They may include NULs and bytes above 127,
  // which must survive even after a field's first NUL.
  std::mt19937 generator(7);
  store::RecordBytes in;
  for (char& byte : in) {
    byte = static_cast<char>(generator());
  }
  program_info record;
  program_info neighbour;
  // Only next is set, so the test sees both a set link and a null one left alone, although the
  // last 8 input bytes are random too.
  record.next = &neighbour;

  store::DecodeRecord(in.data(), record);

  EXPECT_EQ(record.next, &neighbour);
  EXPECT_EQ(record.prev, nullptr);
  store::RecordBytes out = store::EncodeRecord(record);
  // Only the text is compared with the input, because encoding writes zeros over whatever the
  // input had in the link area.
  EXPECT_EQ(std::string(out.data(), store::kTextSize), std::string(in.data(), store::kTextSize));
  EXPECT_EQ(std::string(out.data() + store::kTextSize, 8), std::string(8, '\0'));
}

TEST(FieldText, StopsAtTheFirstNulOrAtTheFieldsWidth) {
  // Exactly as wide as the longest case, with no room for a terminator, so reading past the
  // field's width would leave the array.
  char five[5];
  std::memcpy(five, "ab\0cd", 5);
  EXPECT_EQ(store::FieldText(five), "ab");
  std::memcpy(five, "\0bcde", 5);
  EXPECT_EQ(store::FieldText(five), "");
  std::memcpy(five, "1992\0", 5);
  EXPECT_EQ(store::FieldText(five), "1992");
  std::memcpy(five, "\xE9\xFF\x80zz", 5);  // no NUL at all: the width bounds it
  EXPECT_EQ(store::FieldText(five), "\xE9\xFF\x80zz");
}

TEST(StoreField, KeepsSizeLessOneCharactersAndFillsTheRestWithNul) {
  struct Case {
    const char* entry;
    const char* kept;
  };
  const Case cases[] = {
      {"", ""},
      {"IBM", "IBM"},
      {"123456789", "123456789"},            // exactly size - 1
      {"1234567890", "123456789"},           // one too many
      {"Commodore Amiga 500", "Commodore"},  // far too many
  };
  for (const Case& c : cases) {
    char field[10];
    std::memset(field, 'x', sizeof field);  // what was there before must not survive
    store::StoreField(field, c.entry);
    // All ten bytes are compared, not just the text: "IBM" must be followed by seven NULs, with
    // none of the earlier x bytes left.
    std::string expected(c.kept);
    expected.resize(sizeof field, '\0');
    EXPECT_EQ(std::string(field, sizeof field), expected) << "entry \"" << c.entry << '"';
  }
}

TEST(MediaName, NamesTheSixMediaLetters) {
  EXPECT_STREQ(store::MediaName('A'), "3.5 HD");
  EXPECT_STREQ(store::MediaName('B'), "3.5 DD");
  EXPECT_STREQ(store::MediaName('C'), "5.25 HD");
  EXPECT_STREQ(store::MediaName('D'), "5.25 DD");
  EXPECT_STREQ(store::MediaName('E'), "CD-ROM");
  EXPECT_STREQ(store::MediaName('F'), "Hard Drive");
  // An unknown letter answers an empty string and not null, which EXPECT_STREQ tells apart. Lower
  // case counts as unknown.
  EXPECT_STREQ(store::MediaName('G'), "");
  EXPECT_STREQ(store::MediaName('a'), "");
}

}  // namespace

namespace {

// The field table names every text byte of a record once, by letters the field dialog can
// tell apart, and marks exactly one field as the media field.
TEST(RecordFields, TheTableCoversTheRecordOnceWithDistinctLetters) {
  std::size_t bytes = 0;
  std::string letters;
  int media_fields = 0;
  store::program_info record;
  for (const store::RecordField& field : store::kRecordFields) {
    SCOPED_TRACE(field.export_name);
    bytes += field.width;
    // Looked up before the letter is added, otherwise every field would find itself.
    EXPECT_EQ(letters.find(field.letter), std::string::npos);
    letters += field.letter;
    media_fields += field.is_media ? 1 : 0;
    // Compares addresses: the lookup must return the table's own entry, not a copy or another
    // field with the same letter.
    EXPECT_EQ(store::FindRecordField(field.letter), &field);
    // A field stores into itself only, cut to its width less one.
    field.member.store(record, std::string(30, 'x'));
    // The 30 characters stored are more than any field holds, so each is cut to its width less
    // one, leaving room for the final NUL.
    EXPECT_EQ(field.member.read(record).size(), field.width - 1);
  }
  EXPECT_EQ(bytes, store::kTextSize);
  EXPECT_EQ(media_fields, 1);
  EXPECT_EQ(store::FindRecordField('Z'), nullptr);
  const store::RecordBytes encoded = store::EncodeRecord(record);
  // Every field holds x in all but its last byte, so with 8 fields the count is 107 - 8 = 99. Two
  // table entries sharing a member, or a member left out, would give fewer.
  EXPECT_EQ(std::count(encoded.begin(), encoded.end(), 'x'),
            static_cast<std::ptrdiff_t>(store::kTextSize - std::size(store::kRecordFields)));
}

// The check every screen's table of fields relies on: a table passes only when it names each
// field of the record once, whatever its order.
TEST(RecordFields, ATablePassesOnlyWhenItNamesEachFieldOnce) {
  constexpr char kReordered[] = {'S', 'R', 'M', 'V', 'C', 'Y', 'L', 'T'};
  constexpr char kOneLeftOut[] = {'T', 'L', 'Y', 'C', 'V', 'M', 'R'};
  // Has the right length but R twice and S missing, so counting the entries alone would let it
  // pass.
  constexpr char kOneTwice[] = {'T', 'L', 'Y', 'C', 'V', 'M', 'R', 'R'};
  constexpr char kOneUnknown[] = {'T', 'L', 'Y', 'C', 'V', 'M', 'R', 'Z'};
  // Names all eight fields correctly and then one unknown letter, so finding every field is not
  // enough either.
  constexpr char kOneTooMany[] = {'T', 'L', 'Y', 'C', 'V', 'M', 'R', 'S', 'Z'};
  // Stands in for a screen's table: the check must take rows that carry a letter member as well as
  // plain letters, and ignore the other members.
  struct Row {
    char letter;
    int y;
  };
  constexpr Row kRows[] = {{'T', 1}, {'L', 2}, {'Y', 3}, {'C', 4},
                           {'V', 5}, {'M', 6}, {'R', 7}, {'S', 8}};
  EXPECT_TRUE(store::NamesEveryFieldOnce(kReordered));
  EXPECT_TRUE(store::NamesEveryFieldOnce(kRows));
  EXPECT_FALSE(store::NamesEveryFieldOnce(kOneLeftOut));
  EXPECT_FALSE(store::NamesEveryFieldOnce(kOneTwice));
  EXPECT_FALSE(store::NamesEveryFieldOnce(kOneUnknown));
  EXPECT_FALSE(store::NamesEveryFieldOnce(kOneTooMany));
}

}  // namespace
