// The table of formats and the look-ups over it.
#include "data_tool/formats/format.h"

#include <algorithm>

namespace data_tool {

namespace {

constexpr FormatEntry kFormats[] = {
    {Format::kTable, "table", {}},
    {Format::kCsv, "csv", {"csv"}},
    {Format::kTsv, "tsv", {"tsv", "tab"}},
    {Format::kJson, "json", {"json"}},
    {Format::kJsonLines, "jsonl", {"jsonl", "ndjson"}},
    {Format::kSqlite, "sqlite", {"sqlite", "sqlite3", "db"}},
    {Format::kXlsx, "xlsx", {"xlsx"}},
    {Format::kOds, "ods", {"ods"}},
    {Format::kHtml, "html", {"html", "htm"}},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == y; });
}

}  // namespace

std::span<const FormatEntry> FormatTable() {
  return kFormats;
}

std::optional<Format> FormatNamed(std::string_view name) {
  for (const FormatEntry& entry : kFormats) {
    if (entry.name == name) {
      return entry.format;
    }
  }
  return std::nullopt;
}

std::string_view NameOfFormat(Format format) {
  for (const FormatEntry& entry : kFormats) {
    if (entry.format == format) {
      return entry.name;
    }
  }
  return "";
}

std::optional<Format> FormatOfExtension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return std::nullopt;
  }
  const std::string_view extension = path.substr(dot + 1);
  for (const FormatEntry& entry : kFormats) {
    for (std::string_view known : entry.extensions) {
      if (!known.empty() && SameIgnoringCase(extension, known)) {
        return entry.format;
      }
    }
  }
  return std::nullopt;
}

std::string FormatsWithExtensions(std::span<const Format> allowed) {
  std::string list;
  for (const FormatEntry& entry : kFormats) {
    if (entry.extensions[0].empty() ||
        std::find(allowed.begin(), allowed.end(), entry.format) == allowed.end()) {
      continue;
    }
    list += list.empty() ? "" : ", ";
    list += std::string(entry.name) + " (";
    for (std::size_t i = 0; i < entry.extensions.size() && !entry.extensions[i].empty(); ++i) {
      list.append(i > 0 ? " ." : ".").append(entry.extensions[i]);
    }
    list += ")";
  }
  return list;
}

}  // namespace data_tool
