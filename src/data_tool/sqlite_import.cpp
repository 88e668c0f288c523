// The SQLite reader. The database is opened read-only; the only SQL run names the table and
// its own column names, quoted as identifiers, so nothing in the file becomes SQL.
#include "data_tool/sqlite_import.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>

#include "data_tool/sqlite_handles.h"

namespace data_tool {

namespace {

constexpr char kMagic[] = "SQLite format 3";  // its NUL is part of the 16 bytes

std::string QuotedName(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    quoted += c;
    if (c == '"') {
      quoted += '"';
    }
  }
  return quoted + '"';
}

Statement Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
  return Statement(raw);
}

// The table's columns in their order, read from the schema.
std::vector<std::string> ColumnsOf(sqlite3* db) {
  std::vector<std::string> columns;
  Statement info = Prepare(db, "SELECT name FROM pragma_table_info('programs')");
  while (info && sqlite3_step(info.get()) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(info.get(), 0);
    columns.emplace_back(name != nullptr ? reinterpret_cast<const char*>(name) : "");
  }
  return columns;
}

std::string Problem(sqlite3* db, const char* what) {
  return std::string(what) + " (" + sqlite3_errmsg(db) + ")";
}

base::Result<ImportedTable> ReadDatabase(sqlite3* db) {
  ImportedTable table;
  // A damaged or crafted file must not make a query run for ever or take all memory.
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 1 << 24);
  std::vector<std::string> columns = ColumnsOf(db);
  if (columns.empty()) {
    Statement probe = Prepare(db, "SELECT count(*) FROM sqlite_schema");
    return base::Fail(probe && sqlite3_step(probe.get()) == SQLITE_ROW
                          ? "the database has no table named programs"
                          : Problem(db, "is not a database that can be read"));
  }
  std::string select = "SELECT ";
  std::string order = "rowid";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    select += (i > 0 ? ", " : "") + QuotedName(columns[i]);
    if (columns[i] == "position") {
      order = QuotedName(columns[i]) + ", rowid";
    } else {
      table.header.push_back(columns[i]);
    }
  }
  if (table.header.empty()) {
    return base::Fail("the table programs has no column but position");
  }
  Statement rows = Prepare(db, select + " FROM programs ORDER BY " + order);
  if (!rows) {
    return base::Fail(Problem(db, "the table programs cannot be read"));
  }
  int stepped;
  while ((stepped = sqlite3_step(rows.get())) == SQLITE_ROW) {
    if (table.rows.size() == kMostImportedRows) {
      return base::Fail("the table holds more than " + std::to_string(kMostImportedRows) + " rows");
    }
    ImportedRow row;
    row.where = "row " + std::to_string(table.rows.size() + 1) + " in position order";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i] == "position") {
        continue;
      }
      // Any type reads as its text, as sqlite3 shows it; NULL is an empty field.
      const int column = static_cast<int>(i);
      const unsigned char* text = sqlite3_column_text(rows.get(), column);
      row.values.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), column)));
    }
    table.rows.push_back(std::move(row));
  }
  if (stepped != SQLITE_DONE) {
    return base::Fail(Problem(db, "reading the table programs failed"));
  }
  return table;
}

}  // namespace

bool LooksLikeSqlite(std::string_view start) {
  return start.size() >= sizeof kMagic && std::memcmp(start.data(), kMagic, sizeof kMagic) == 0;
}

base::Result<ImportedTable> ReadSqliteFile(const std::string& path) {
  sqlite3* raw = nullptr;
  // Read-only, and no journal left behind by another program is ever rolled back.
  const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  Database db(raw);
  if (opened != SQLITE_OK) {
    return base::Fail(std::string("cannot be opened as a database (") +
                      (raw != nullptr ? sqlite3_errmsg(raw) : "no memory") + ")");
  }
  return ReadDatabase(db.get());
}

base::Result<ImportedTable> ReadSqliteBytes(std::string_view bytes) {
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(raw);
    return base::Fail("no memory for the database");
  }
  Database db(raw);
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  if (copy == nullptr && !bytes.empty()) {
    return base::Fail("no memory for the database");
  }
  if (!bytes.empty()) {
    std::memcpy(copy, bytes.data(), bytes.size());
  }
  const int loaded =
      sqlite3_deserialize(db.get(), "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                          static_cast<sqlite3_int64>(bytes.size()),
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
  if (loaded != SQLITE_OK) {
    return base::Fail(Problem(db.get(), "cannot be read as a database"));
  }
  return ReadDatabase(db.get());
}

}  // namespace data_tool
