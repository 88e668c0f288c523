// find: the records whose field equals, contains or matches a text. Fields are compared as
// the UTF-8 text the user types; ignoring case concerns the letters A to Z.
#include <algorithm>
#include <regex>

#include "data_tool/commands.h"
#include "data_tool/cp437.h"
#include "data_tool/fields.h"

namespace data_tool {

namespace {

enum class Match { kEquals, kContains, kRegex };

// Both sides of a comparison must go through this with the same `ignore_case`, or a capital on one
// side alone would prevent a match.
std::string Folded(std::string text, bool ignore_case) {
  if (ignore_case) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  }
  return text;
}

}  // namespace

int RunFind(const CommandLine& line, Io& io) {
  int status = kExitDone;
  std::optional<Format> format =
      ChosenFormat(line, io, {"table", "csv", "json", "tsv"}, Format::kTable, status);
  if (!format) {
    return status;
  }
  if (line.operands.size() != 1) {
    return ReportUsage(io, "find needs one text to look for", line.command);
  }
  if (line.Has("--contains") && line.Has("--regex")) {
    return ReportUsage(io, "--contains and --regex do not go together", line.command);
  }
  std::optional<std::size_t> only_field;
  // Without --field, or with "all", only_field stays empty and every field is searched.
  if (std::optional<std::string> name = line.Value("--field"); name && *name != "all") {
    only_field = FieldIndex(*name);
    if (!only_field) {
      return ReportUsage(
          io,
          "no field called '" + *name + "'; the fields are " + FieldNameList(", ") + " (or all)",
          line.command);
    }
  }
  const Match match = line.Has("--regex")      ? Match::kRegex
                      : line.Has("--contains") ? Match::kContains
                                               : Match::kEquals;
  const bool ignore_case = !line.Has("--case-sensitive");
  // Folded once here, while each field's text is folded as it is compared.
  const std::string wanted = Folded(line.operands.front(), ignore_case);
  std::regex pattern;
  if (match == Match::kRegex) {
    try {
      auto flags =
          std::regex::ECMAScript | (ignore_case ? std::regex::icase : std::regex::flag_type{});
      // The pattern is compiled as typed, not from `wanted`: folding would turn \D (not a digit)
      // into \d (a digit). The icase flag ignores case instead.
      pattern = std::regex(line.operands.front(), flags);
    } catch (const std::regex_error& error) {
      return ReportUsage(
          io, "'" + line.operands.front() + "' is not a regular expression: " + error.what(),
          line.command);
    }
  }

  // Loaded only after the options and the pattern have passed, so a usage error is reported
  // without reading the catalogue.
  std::optional<LoadedCatalogue> loaded = LoadForReading(line, io);
  if (!loaded) {
    return kExitUnsound;
  }
  auto matches = [&](const store::program_info& record, std::size_t field) {
    // Converted to UTF-8 first, because the text or pattern from the command line is compared with
    // it byte for byte.
    std::string text = Cp437ToUtf8(FieldValue(record, field));
    switch (match) {
      case Match::kRegex:
        return std::regex_search(text, pattern);
      case Match::kContains:
        // An empty text is contained in every field, so it matches every record; with kEquals it
        // finds just the records with an empty field.
        return Folded(std::move(text), ignore_case).find(wanted) != std::string::npos;
      case Match::kEquals:
        return Folded(std::move(text), ignore_case) == wanted;
    }
    return false;
  };
  std::vector<std::size_t> positions;
  for (std::size_t at = 0; at < loaded->records.size(); ++at) {
    for (std::size_t field = 0; field < kFieldCount; ++field) {
      if ((!only_field || field == *only_field) && matches(loaded->records[at], field)) {
        positions.push_back(at);
        // One matching field is enough. Stopping here lists a record once, however many of its
        // fields match, and the positions stay in the catalogue's order.
        break;
      }
    }
  }
  if (positions.empty()) {
    io.err << "zandrel-data: no record matched\n";
    // Finding nothing gives the same exit status as a catalogue that could not be loaded; the
    // message on io.err tells them apart, and io.out gets nothing from here.
    return kExitUnsound;
  }
  return ShowRecords(*format, loaded->records, positions, io);
}

}  // namespace data_tool
