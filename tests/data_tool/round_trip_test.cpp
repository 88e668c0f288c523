// Export then import --replace gives back the data file byte for byte, in CSV and JSON (by
// standard output and input) and in the file formats SQLite, XLSX and ODS, for catalogues that
// stress the formats: nothing at all, full fields, empty fields, every 8-bit character, the
// characters CSV quotes, and many records.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tool_session.h"

namespace {

using namespace data_tool_testing;

using Records = std::vector<store::program_info>;

// Each field filled with the bytes that come next from `next`, as many as it keeps.
store::program_info FilledRecord(const std::function<char()>& next) {
  store::program_info record;
  auto fill = [&](auto& field) {
    std::string text;
    for (std::size_t i = 0; i + 1 < sizeof field; ++i) {
      text += next();
    }
    store::StoreField(field, text);
  };
  fill(record.title);
  fill(record.publisher);
  fill(record.type);
  fill(record.computer);
  fill(record.version);
  fill(record.media);
  fill(record.copyright);
  fill(record.cost);
  return record;
}

Records EveryEightBitCharacter() {
  int byte = 0;
  Records records;
  for (int i = 0; i < 3; ++i) {  // 3 records of 99 characters hold 1..255 and more
    records.push_back(FilledRecord([&] { return static_cast<char>(byte++ % 255 + 1); }));
  }
  return records;
}

Records ManyRecords(std::size_t count) {
  std::mt19937 random(13);
  const std::string letters = "abcXYZ 0123,;\"'\t.\x81\xE1\xFE";
  Records records;
  for (std::size_t i = 0; i < count; ++i) {
    store::program_info record = FilledRecord([&] { return letters[random() % letters.size()]; });
    // Shorter values too, so the NUL falls anywhere in a field.
    record.title[random() % sizeof record.title] = '\0';
    record.cost[random() % sizeof record.cost] = '\0';
    // The text after the first NUL is NUL too, as the program writes fields.
    store::StoreField(record.title, store::FieldText(record.title));
    store::StoreField(record.cost, store::FieldText(record.cost));
    // Media names as the program stores them, so the import has nothing to report.
    store::StoreField(record.media, store::MediaName(static_cast<char>('A' + i % 6)));
    records.push_back(record);
  }
  return records;
}

struct Catalogue {
  const char* name;
  std::function<Records()> records;
};

const Catalogue kCatalogues[] = {
    {"Empty", [] { return Records{}; }},
    {"OneRecord",
     [] {
       return Records{MakeRecord("Windows", "Microsoft", "Operating System", "IBM", "3.11",
                                 "3.5 HD", "1992", "157.25")};
     }},
    {"FullWidthFields", [] { return Records{FilledRecord([] { return 'W'; })}; }},
    {"EmptyFields",
     [] {
       return Records{MakeRecord(""), MakeRecord("", "", "", "IBM"), MakeRecord("")};
     }},
    {"EveryEightBitCharacter", EveryEightBitCharacter},
    {"CommasQuotesSemicolons",
     [] {
       return Records{
           MakeRecord("a,b", "\"quoted\"", "x;y", ",", "\"", ";;", "\"\"", "1,5"),
           MakeRecord("say \"hi\", ok;", "\"a\",\"b\"", " lead", "trail ", "", "CD-ROM", "", "")};
     }},
    {"HundredThousandRecords", [] { return ManyRecords(100000); }},
};

struct Case {
  Catalogue catalogue;
  const char* format;
};

bool IsFileFormat(const std::string& format) {
  return format == "sqlite" || format == "xlsx" || format == "ods";
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Catalogue& catalogue : kCatalogues) {
    for (const char* format : {"csv", "json", "sqlite", "xlsx", "ods"}) {
      // A sheet cannot tell records with every field empty at its end from the rows it
      // does not use, so a catalogue that ends with one is no case for a spreadsheet.
      if (std::string(catalogue.name) == "EmptyFields" && IsFileFormat(format) &&
          std::string(format) != "sqlite") {
        continue;
      }
      cases.push_back({catalogue, format});
    }
  }
  return cases;
}

class RoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(RoundTrip, ExportThenImportReplaceGivesTheSameDataFile) {
  TempFolder folder;
  const std::string original = CatalogueBytes(GetParam().catalogue.records());
  WriteFileBytes(kDataFile, original);
  const std::string format = GetParam().format;

  const bool to_file = IsFileFormat(format);
  const std::string file = "exported." + format;
  ToolRun exported =
      to_file ? RunTool({"export", "-o", file}) : RunTool({"export", "--format", format});
  ASSERT_EQ(exported.status, 0) << exported.err;
  // Overwrite the file with something else first, so the import has to rebuild it.
  WriteCatalogue({MakeRecord("something else")});
  ToolRun imported = to_file
                         ? RunTool({"import", "--replace", file})
                         : RunTool({"import", "--replace", "--format", format, "-"}, exported.out);
  ASSERT_EQ(imported.status, 0) << imported.err;

  const std::string after = ReadFileBytes(kDataFile);
  ASSERT_EQ(after.size(), original.size());
  EXPECT_TRUE(after == original) << "the data file differs after the round trip";
  EXPECT_EQ(ReadFileBytes(kBackupFile), CatalogueBytes({MakeRecord("something else")}))
      << "the replaced file is the backup";
}

INSTANTIATE_TEST_SUITE_P(Catalogues, RoundTrip, ::testing::ValuesIn(AllCases()),
                         [](const auto& param_info) {
                           return std::string(param_info.param.catalogue.name) + "_" +
                                  param_info.param.format;
                         });

}  // namespace
