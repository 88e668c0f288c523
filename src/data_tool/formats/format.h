// The formats the tool reads and writes, by the name --format takes and the extensions a
// file's name may end in: one small table, which both the choice by name and the choice by
// extension read.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace data_tool {

enum class Format { kTable, kCsv, kTsv, kJson, kJsonLines, kSqlite, kXlsx, kOds, kHtml };

struct FormatEntry {
  Format format;
  std::string_view name;                       // as --format takes it
  std::array<std::string_view, 3> extensions;  // lower case, without the dot; "" unused
  // The manual's paragraph on the format, in roff; FIELDS stands for the header row's names.
  std::string_view manual;
};

std::span<const FormatEntry> FormatTable();

std::optional<Format> FormatNamed(std::string_view name);
std::string_view NameOfFormat(Format format);

// The format a file's extension names, whatever the case of its letters (.csv, .CSV, .Json).
std::optional<Format> FormatOfExtension(std::string_view path);

// "csv (.csv), json (.json), ..." for the formats of `allowed` that have extensions.
std::string FormatsWithExtensions(std::span<const Format> allowed);

}  // namespace data_tool
