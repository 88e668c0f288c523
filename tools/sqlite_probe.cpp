// The sqlite3 half of tools/compare_performance's searches: the same question asked of the
// same rows in a database, timed as perf_probe times Zandrel's search, by the wall clock
// around the whole query in a process that has just opened the database: the statement
// prepared, every matching row stepped to and its columns copied out.
//
//   sqlite_probe DATABASE TITLE indexed     through an index on title COLLATE NOCASE
//   sqlite_probe DATABASE TITLE scan        the same query, the index not used
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

int Fail(const char* what, sqlite3* database) {
  std::fprintf(stderr, "sqlite_probe: %s: %s\n", what,
               database != nullptr ? sqlite3_errmsg(database) : "out of memory");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view how = argc == 4 ? argv[3] : "";
  if (how != "indexed" && how != "scan") {
    std::fputs("usage: sqlite_probe DATABASE TITLE indexed|scan\n", stderr);
    return 2;
  }
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(argv[1], &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    return Fail("cannot open the database", database);
  }
  const std::string query = std::string("SELECT * FROM programs") +
                            (how == "scan" ? " NOT INDEXED" : "") +
                            " WHERE title = ?1 COLLATE NOCASE";
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database, query.c_str(), -1, &statement, nullptr) != SQLITE_OK ||
      sqlite3_bind_text(statement, 1, argv[2], -1, SQLITE_STATIC) != SQLITE_OK) {
    return Fail("cannot prepare the query", database);
  }
  std::vector<std::vector<std::string>> rows;
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      row.emplace_back(text != nullptr ? text : "");
    }
  }
  const auto search_ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
  if (step != SQLITE_DONE) {
    return Fail("the query failed", database);
  }
  sqlite3_finalize(statement);
  sqlite3_close(database);
  std::printf("matches=%zu search_ns=%lld\n", rows.size(), static_cast<long long>(search_ns));
  return 0;
}
