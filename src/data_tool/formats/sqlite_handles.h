// Owners of the SQLite library's handles, so a database and its statements are closed on
// every way out of the code that opened them.
#pragma once

#include <sqlite3.h>

#include <memory>

namespace data_tool {

struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

}  // namespace data_tool
