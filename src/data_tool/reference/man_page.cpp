// Writing the manual's synopsis, its entry on each command and its list of formats in roff.
#include "data_tool/reference/man_page.h"

#include <cctype>

#include "data_tool/commands.h"
#include "data_tool/fields.h"
#include "data_tool/formats/format.h"
#include "data_tool/help_text.h"

namespace data_tool {

namespace {

// Makes the marked stretches of a manual page anew and copies the rest through. ManPageFromTables
// walks the page line by line: a line starting with this marker names a section, Section builds
// its text from the command or format tables, and the old lines up to the end marker are dropped.
// Both marker lines are kept, so the result can itself be used as the next input page.
// RoffArguments gives usage lines the same fonts in the synopsis and in the command entries.
constexpr std::string_view kMarker = ".\\\" generated: ";
constexpr std::string_view kEndMarker = ".\\\" end of generated text";

// `text` with each '-' as roff's minus, which man pages use for options.
std::string RoffDashes(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c == '-' ? "\\-" : std::string(1, c);
  }
  return out;
}

// A value's name: capitals, as FILE or FILE1; an option such as -C is not one.
bool IsPlaceholder(std::string_view word) {
  if (word.starts_with('-')) {
    return false;
  }
  // Digits alone do not make a placeholder: FILE1 passes, 123 does not, and one small letter is
  // enough to refuse a word.
  bool has_letter = false;
  for (char c : word) {
    if (std::islower(static_cast<unsigned char>(c)) != 0) {
      return false;
    }
    has_letter = has_letter || std::isupper(static_cast<unsigned char>(c)) != 0;
  }
  return has_letter;
}

// A usage line in roff: options and literal words bold, values italic and in small
// letters, as manual pages write them; brackets, bars and dots as they are.
std::string RoffArguments(std::string_view arguments) {
  // Takes turns between separators and the words between them: "[--format FORMAT] FILE..." becomes
  // "[\fB\-\-format\fR \fIformat\fR] \fIfile\fR...".
  std::string out;
  std::size_t at = 0;
  while (at < arguments.size()) {
    const std::size_t end = arguments.find_first_of(" []|", at);
    const std::string_view word =
        arguments.substr(at, (end == std::string_view::npos ? arguments.size() : end) - at);
    // An empty word means a separator stands at this position; stepping over it by one character
    // is what keeps the loop moving.
    if (word.empty()) {
      out += arguments[at++];
      continue;
    }
    std::string_view name = word;
    std::string_view repeat;
    if (name.ends_with("...")) {
      repeat = "...";
      name.remove_suffix(3);
    }
    if (IsPlaceholder(name)) {
      std::string lower(name);
      for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      out += "\\fI" + lower + "\\fR";
    } else {
      out += "\\fB" + RoffDashes(name) + "\\fR";
    }
    out += repeat;
    // Advances by the whole word, not by name, which may have lost its three dots.
    at += word.size();
  }
  return out;
}

std::string Synopsis() {
  std::string text =
      ".B zandrel-data\n[\\fB\\-C\\fR \\fIdir\\fR] \\fIcommand\\fR [\\fIoptions\\fR]\n";
  for (const Command* command : Commands()) {
    for (const CommandForm& form : command->forms) {
      std::string line = FormLine(*command, form);
      // Drops the first word with its space, since the .B line written below gives the program's
      // name. Without a space, npos + 1 wraps to 0 and nothing is erased.
      line.erase(0, line.find(' ') + 1);
      text += ".br\n.B zandrel-data\n" + RoffArguments(line) + "\n";
    }
  }
  return text + ".br\n.B zandrel-data \\-\\-version\n";
}

std::string CommandEntries() {
  std::string text;
  for (const Command* command : Commands()) {
    for (const CommandForm& form : command->forms) {
      std::string header = "\\fB" + RoffDashes(command->name) + "\\fR";
      // A command with several forms gets an entry for each, told apart by their arguments; with a
      // single form the name is enough.
      if (command->forms.size() > 1) {
        header += " " + RoffArguments(FormArguments(*command, form));
      }
      text += ".TP\n" + header + "\n" + std::string(form.manual) + "\n";
    }
  }
  return text;
}

std::string FormatEntries() {
  std::string text;
  std::string extensions;
  std::size_t named = 0;
  for (const FormatEntry& format : FormatTable()) {
    std::string manual(format.manual);
    // Only the first FIELDS in a format's text is replaced; the 6 is that word's length.
    if (const std::size_t at = manual.find("FIELDS"); at != std::string::npos) {
      manual.replace(at, 6, FieldNameList(","));
    }
    text += ".TP\n.B " + std::string(format.name) + "\n" + manual + "\n";
    std::string these;
    // An empty extension ends the list, even when the array has more places.
    for (std::size_t i = 0; i < format.extensions.size() && !format.extensions[i].empty(); ++i) {
      // The last extension is joined with "or": three of them read "a, b or c", two read "a or b".
      // A single one is also last, but the test for i == 0 comes first and gives it no joiner.
      const bool last = i + 1 == format.extensions.size() || format.extensions[i + 1].empty();
      these += (i == 0 ? ""
                : last ? " or "
                       : ", ") +
               std::string("\\fB.") + std::string(format.extensions[i]) + "\\fR";
    }
    if (!these.empty()) {
      // Counts only formats that have extensions, so one without any leaves no stray comma. Each
      // new line starts with \fB, which keeps the extension's dot from being read as the start of
      // a roff request.
      extensions += (named++ == 0 ? "" : ",\n") + these;
    }
  }
  return text +
         ".PP\nA file's format is the one\n.B \\-\\-format\nnames, or else the one its extension "
         "names, whatever the case of its letters:\n" +
         extensions + ".\nA file with any other name needs\n.BR \\-\\-format .\n";
}

base::Result<std::string> Section(std::string_view name) {
  if (name == "SYNOPSIS") {
    return Synopsis();
  }
  if (name == "COMMANDS") {
    return CommandEntries();
  }
  if (name == "FORMATS") {
    return FormatEntries();
  }
  // The name must match exactly, so even a trailing space on the marker line ends up here.
  return base::Fail("no generated text called " + std::string(name), 1);
}

}  // namespace

base::Result<std::string> ManPageFromTables(std::string_view page,
                                            const std::optional<std::string>& version) {
  std::string out;
  std::optional<std::string> open;  // the generated text being replaced
  while (!page.empty()) {
    const std::size_t end = page.find('\n');
    // The line keeps its newline, so copied text stays byte for byte the same, including a last
    // line without one.
    std::string_view line = page.substr(0, end == std::string_view::npos ? page.size() : end + 1);
    page.remove_prefix(line.size());
    const std::string_view bare = line.substr(0, line.find('\n'));
    if (bare.starts_with(kMarker)) {
      if (open) {
        return base::Fail("generated text " + *open + " is not closed", 1);
      }
      open = std::string(bare.substr(kMarker.size()));
      // The marker line goes out before the new text; an unknown section name ends the whole run
      // with Section's failure.
      out += std::string(line) + TRY(Section(*open));
    } else if (bare == kEndMarker) {
      if (!open) {
        return base::Fail("the end of a generated text that was not begun", 1);
      }
      open.reset();
      out += line;
    } else if (!open) {
      if (version && bare.starts_with(".TH ")) {
        std::string heading(line);
        // The 9 counts the name with both quotes, so version 2.0 gives "Zandrel 2.0" in quotes. A
        // heading without that exact quoted name is copied unchanged.
        if (const std::size_t at = heading.find("\"Zandrel\""); at != std::string::npos) {
          heading.replace(at, 9, "\"Zandrel " + *version + "\"");
        }
        out += heading;
      } else {
        out += line;
      }
    }
  }
  // Without an end marker the rest of the page would have been dropped as old text, so this fails
  // instead of returning a shortened page.
  if (open) {
    return base::Fail("generated text " + *open + " is not closed", 1);
  }
  return out;
}

}  // namespace data_tool
