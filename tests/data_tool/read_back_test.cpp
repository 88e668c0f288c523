// Other programs read what export writes: Python's csv module the CSV file and the sqlite3
// command the database give back every value, compared as the bytes of its UTF-8 text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/code_page.h"
#include "tool_session.h"

namespace {

using namespace data_tool_testing;

// Builds 17 records: three written by hand, then 14 that carry the bytes 1 to 255 in their titles.
// The last of the three has only empty fields, so the readers must also give back a row with no
// text in it.
std::vector<store::program_info> AwkwardRecords() {
  std::vector<store::program_info> records = {
      MakeRecord("Windows", "Microsoft", "Operating System", "IBM", "3.11", "3.5 HD", "1992",
                 "157.25"),
      MakeRecord("a,b \"q\" ;", "\"", ",", ";", " x ", "CD-ROM", "", "$12"), MakeRecord("")};
  // Every 8-bit character, and the control codes CSV and SQL care about.
  std::string high;
  // Starts at 1 because MakeRecord gets a C string below, which a zero byte would cut short.
  for (int byte = 1; byte < 256; ++byte) {
    high += static_cast<char>(byte);
  }
  // Steps of 19 over 255 bytes make 13 full titles and a last one of 8 bytes, since substr stops
  // at the end of the string.
  for (std::size_t at = 0; at < high.size(); at += 19) {
    records.push_back(MakeRecord(high.substr(at, 19).c_str()));
  }
  return records;
}

// The case of the digits follows the reader: Python's hex() prints lower case, SQLite's hex()
// upper case.
std::string Hex(const std::string& bytes, bool upper) {
  static const char* lower_digits = "0123456789abcdef";
  static const char* upper_digits = "0123456789ABCDEF";
  const char* digits = upper ? upper_digits : lower_digits;
  std::string hex;
  for (char c : bytes) {
    // Without the cast a byte above 127 would be negative where char is signed, and index before
    // the digits. 0xE1 gives 14 and 1, so "e1".
    hex += digits[static_cast<unsigned char>(c) >> 4];
    hex += digits[static_cast<unsigned char>(c) & 0xF];
  }
  return hex;
}

// One line a record: the values' UTF-8 bytes in hex, joined by `separator`, after the
// record's position when asked for.
std::string ExpectedLines(const std::vector<store::program_info>& records, char separator,
                          bool with_position, bool upper) {
  std::string lines;
  for (std::size_t at = 0; at < records.size(); ++at) {
    const store::program_info& r = records[at];
    std::vector<std::string> cells;
    if (with_position) {
      // Positions count from 1 and stay decimal, as the query prints that column without hex().
      cells.push_back(std::to_string(at + 1));
    }
    // The order must match both the CSV header and the query's column list. An empty field still
    // adds an empty cell, so the separators keep their number.
    for (std::string_view field :
         {store::FieldText(r.title), store::FieldText(r.publisher), store::FieldText(r.type),
          store::FieldText(r.computer), store::FieldText(r.version), store::FieldText(r.media),
          store::FieldText(r.copyright), store::FieldText(r.cost)}) {
      cells.push_back(Hex(base::Cp437ToUtf8(field), upper));
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
      lines += (i > 0 ? std::string(1, separator) : "") + cells[i];
    }
    lines += "\n";
  }
  return lines;
}

TEST(ReadBack, PythonsCsvModuleReadsTheHeaderAndEveryValue) {
  if (!HaveProgram("python3")) {
    GTEST_SKIP() << "python3 is not installed";
  }
  TempFolder folder;
  const auto records = AwkwardRecords();
  WriteCatalogue(records);
  ASSERT_EQ(RunTool({"export", "-o", "out.csv"}).status, 0);
  // With newline='' Python leaves line ends inside quoted values alone, and strict=True turns
  // malformed CSV into an error that the status check catches. Printing hex keeps commas and line
  // breaks in the values from blurring the output.
  WriteFileBytes("read.py",
                 "import csv, sys\n"
                 "with open('out.csv', newline='', encoding='utf-8') as f:\n"
                 "    rows = list(csv.reader(f, strict=True))\n"
                 "print(','.join(rows[0]))\n"
                 "for row in rows[1:]:\n"
                 "    print(','.join(v.encode('utf-8').hex() for v in row))\n");
  auto read = RunShell("python3 read.py");
  ASSERT_EQ(read.status, 0) << read.out;
  EXPECT_EQ(read.out, "title,publisher,type,computer,version,media,copyright,cost\n" +
                          ExpectedLines(records, ',', false, false));
}

TEST(ReadBack, PythonsCodePage437AgreesOnTheUpperHalf) {
  if (!HaveProgram("python3")) {
    GTEST_SKIP() << "python3 is not installed";
  }
  TempFolder folder;
  std::string upper;
  for (int byte = 128; byte < 256; ++byte) {
    upper += static_cast<char>(byte);
  }
  // Python's own cp437 decoder supplies the expected text, so the conversion that ExpectedLines
  // relies on is checked against a separate table.
  auto read = RunShell(
      "python3 -c \"print(bytes(range(128, 256)).decode('cp437').encode('utf-8').hex())\"");
  ASSERT_EQ(read.status, 0) << read.out;
  EXPECT_EQ(read.out, Hex(base::Cp437ToUtf8(upper), false) + "\n");
}

TEST(ReadBack, TheSqlite3CommandReadsTheTableWithItsPositions) {
  if (!HaveProgram("sqlite3")) {
    GTEST_SKIP() << "the sqlite3 command is not installed";
  }
  TempFolder folder;
  const auto records = AwkwardRecords();
  WriteCatalogue(records);
  ASSERT_EQ(RunTool({"export", "-o", "out.sqlite"}).status, 0);
  // SQL promises no row order without ORDER BY, and the comparison goes line by line. The '|'
  // expected below is the command's default column separator.
  auto read = RunShell(
      "sqlite3 out.sqlite \"SELECT position, hex(title), hex(publisher), hex(type), "
      "hex(computer), hex(version), hex(media), hex(copyright), hex(cost) FROM programs "
      "ORDER BY position\"");
  ASSERT_EQ(read.status, 0) << read.out;
  EXPECT_EQ(read.out, ExpectedLines(records, '|', true, true));
}

}  // namespace
