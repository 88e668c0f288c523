// Converting a record's fields between the data file's bytes and UTF-8 text.
#include "data_tool/record_values.h"

#include <algorithm>

#include "base/code_page.h"
#include "data_tool/excerpt.h"

namespace data_tool {

FieldValues ExportValues(const store::program_info& record) {
  FieldValues values;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    values[i] = base::Cp437ToUtf8(FieldValue(record, i));
  }
  return values;
}

namespace {

// The first control character of a UTF-8 text, if it holds one: these are the only
// characters below U+0080 that are not printable, and UTF-8 encodes them as themselves.
std::optional<unsigned char> FirstControl(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      return byte;
    }
  }
  return std::nullopt;
}

std::string CodePointName(unsigned char code) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("U+00") + kDigits[code >> 4] + kDigits[code & 0xF];
}

}  // namespace

base::Result<void> ImportValues(const std::array<std::optional<std::string>, kFieldCount>& values,
                                const std::string& where, std::string_view field_word,
                                store::program_info& record, std::vector<ImportWarning>& warnings) {
  record = store::program_info{};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (!values[i]) {
      continue;
    }
    const std::string& text = *values[i];
    base::Result<std::string> bytes = base::Utf8ToCp437(text);
    // Made only for a message: most values need none.
    auto field = [&] {
      return where + ", " + std::string(field_word) + " " + std::string(kFields[i].name);
    };
    if (!bytes.ok()) {
      return base::Fail(field() + ": " + bytes.failure().message);
    }
    const std::size_t capacity = kFields[i].Capacity();
    const std::size_t kept = std::min(bytes->size(), capacity);
    if (bytes->size() > capacity) {
      // A value of megabytes is shown by its start: the message stays a line long.
      warnings.push_back({ImportWarning::Kind::kCut,
                          field() + ": " + Excerpt(text) + " is " + std::to_string(bytes->size()) +
                              " characters long, cut to " + std::to_string(capacity) + ": \"" +
                              base::Cp437ToUtf8(std::string_view(*bytes).substr(0, kept)) + "\""});
    }
    if (const std::optional<unsigned char> control = FirstControl(text)) {
      // Shown as the program shows the stored byte, so no control reaches the terminal.
      const std::string shown = base::Cp437ToUtf8(std::string(1, static_cast<char>(*control)));
      warnings.push_back({ImportWarning::Kind::kControl,
                          field() + ": " + Excerpt(base::Cp437ToUtf8(*bytes)) +
                              " holds the control character " + CodePointName(*control) +
                              ", kept as it is (the program shows it as " + shown + ")"});
    }
    kFields[i].text.store(record, *bytes);
  }
  std::string_view media = FieldValue(record, kMediaIndex);
  if (!IsKnownMedia(media)) {
    warnings.push_back({ImportWarning::Kind::kUnknownMedia,
                        where + ": media \"" + base::Cp437ToUtf8(media) +
                            "\" is not one of the six known names (kept as it is)"});
  }
  return base::Ok();
}

}  // namespace data_tool
