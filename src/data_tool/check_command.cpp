// check: whether the data file is sound, without changing it: a whole number of records,
// every field ending within its width, known media names, every record readable; and the
// copies of unsaved changes set aside beside it.
#include "data_tool/commands.h"
#include "data_tool/cp437.h"
#include "data_tool/fields.h"
#include "store/unsaved_changes.h"

namespace data_tool {

int RunCheck(const CommandLine& line, Io& io) {
  if (!line.operands.empty()) {
    return ReportUsage(io, "check takes no operands", line.command);
  }
  DataFile file(line.folder);
  LoadedCatalogue loaded = LoadCatalogue(file);
  if (loaded.error && !loaded.unreadable) {
    return ReportError(io, file.path + ": " + *loaded.error);
  }
  std::size_t problems = 0;
  auto problem = [&](const std::string& text) {
    ++problems;
    io.out << file.path << ": " << text << '\n';
  };
  for (std::size_t at = 0; at < loaded.records.size(); ++at) {
    const store::program_info& record = loaded.records[at];
    const std::string where = "record " + std::to_string(at + 1) + " (at byte " +
                              std::to_string(at * store::kRecordSize) + ")";
    for (std::size_t field = 0; field < kFieldCount; ++field) {
      if (!FieldHasNul(record, field)) {
        problem(where + ": the field " + std::string(kFields[field].name) + " has no NUL within " +
                "its " + std::to_string(kFields[field].Width()) + " bytes");
      }
    }
    std::string_view media = FieldValue(record, kMediaIndex);
    if (!IsKnownMedia(media)) {
      problem(where + ": the media \"" + Cp437ToUtf8(media) +
              "\" is not one of the six known names");
    }
  }
  if (loaded.error) {
    problem(*loaded.error + "; the records after it cannot be checked");
  }
  if (loaded.extra_bytes > 0) {
    problem(std::to_string(loaded.extra_bytes) + " bytes after the last whole record: the size " +
            "is not a whole number of " + std::to_string(store::kRecordSize) + "-byte records");
  }
  // Unsaved changes a user set aside at a start stay until someone looks at them.
  const std::size_t slash = file.path.rfind('/');
  for (const std::string& copy :
       store::SetAsideCopies(slash == std::string::npos ? "." : file.path.substr(0, slash))) {
    io.out << copy << ": unsaved changes set aside at a start, never offered again\n";
  }
  const std::string records =
      std::to_string(loaded.records.size()) + (loaded.records.size() == 1 ? " record" : " records");
  if (problems == 0) {
    io.out << file.path << ": " << records << ", sound\n";
    return kExitDone;
  }
  io.out << file.path << ": " << records << ", " << problems
         << (problems == 1 ? " problem" : " problems") << '\n';
  return kExitUnsound;
}

}  // namespace data_tool
