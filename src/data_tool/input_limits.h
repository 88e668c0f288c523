// The bounds on what an import reads, so that an endless or hostile input (/dev/zero, a
// single value of gigabytes) ends in a message naming its line instead of exhausting
// memory. Every field keeps a few dozen characters, so the bounds are far above any real
// record and still small beside a machine's memory.
#pragma once

#include <cstddef>

namespace data_tool {

struct InputLimits {
  std::size_t value_bytes = std::size_t{16} << 20;   // one value, as read
  std::size_t record_bytes = std::size_t{32} << 20;  // one record (a line, an object), as read
  std::size_t row_values = 1000;                     // the values of one CSV or TSV row
  std::size_t records = 1'000'000;                   // the whole input; --max-records raises it
};

}  // namespace data_tool
