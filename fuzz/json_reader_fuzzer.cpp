// The JSON and JSON Lines readers on any bytes, within small limits so that the limits are
// met often, with a position that may be a number: no crash, no string beyond the limit,
// and every object read comes back the same when written by the JSON writer and read again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "data_tool/formats/json.h"
#include "fuzz_session.h"

namespace {

constexpr data_tool::InputLimits kLimits{64, 256, 16, 1000};

std::string Written(const data_tool::JsonRecordReader::Members& members) {
  std::string text = "[{";
  for (std::size_t i = 0; i < members.size(); ++i) {
    text += i > 0 ? ", " : "";
    data_tool::AppendJsonString(text, members[i].first);
    text += ": ";
    data_tool::AppendJsonString(text, members[i].second);
  }
  return text + "}]";
}

void ReadAll(const std::string& bytes, data_tool::JsonRecordReader::Layout layout) {
  using Reader = data_tool::JsonRecordReader;
  std::istringstream in(bytes);
  Reader reader(in, layout, kLimits);
  Reader::Members members;
  base::Result<bool> read = false;
  std::size_t records = 0;
  while ((read = reader.Next(members)).ok() && *read) {
    fuzzing::Require(reader.Record() == ++records, "records are counted from 1");
    for (const auto& [name, value] : members) {
      fuzzing::Require(
          name.size() <= kLimits.value_bytes + 4 && value.size() <= kLimits.value_bytes + 4,
          "no string beyond the limit");
    }
    std::istringstream again(Written(members));
    Reader back(again, Reader::Layout::kArray);
    Reader::Members reread;
    const base::Result<bool> read_back = back.Next(reread);
    fuzzing::Require(read_back.ok() && *read_back && reread == members,
                     "an object written as JSON reads back the same");
  }
  fuzzing::Require(read.ok() || !read.failure().message.empty(), "a malformed input says why");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadAll(bytes, data_tool::JsonRecordReader::Layout::kArray);
  ReadAll(bytes, data_tool::JsonRecordReader::Layout::kLines);
  return 0;
}
