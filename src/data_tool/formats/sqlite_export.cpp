// The SQLite export. The database is built in a private file, every value passed as a bound
// parameter, in one transaction; then it is put in place as every export is.
#include "data_tool/formats/sqlite_export.h"

#include <sqlite3.h>

#include <memory>

#include "data_tool/built_file.h"
#include "data_tool/fields.h"
#include "data_tool/record_values.h"

#include "data_tool/formats/sqlite_handles.h"

namespace data_tool {

namespace {

// The statements name only the fixed field names; no value ever becomes part of SQL text.
std::string CreateTableSql() {
  // An INTEGER PRIMARY KEY is SQLite's rowid under another name, so the position needs no index of
  // its own.
  std::string sql = "CREATE TABLE programs (position INTEGER PRIMARY KEY";
  for (const Field& field : kFields) {
    sql += ", ";
    sql += field.name;
    sql += " TEXT NOT NULL";
  }
  return sql + ")";
}

std::string InsertSql() {
  std::string sql = "INSERT INTO programs (position";
  // The first mark belongs to `position`; each field then adds a name and a mark together, so two
  // fields would give "?, ?, ?". Names and marks follow the order of `kFields`, which the binding
  // in `Fill` relies on.
  std::string marks = "?";
  for (const Field& field : kFields) {
    sql += ", ";
    sql += field.name;
    marks += ", ?";
  }
  return sql + ") VALUES (" + marks + ")";
}

base::Result<void> Fill(sqlite3* db, const std::vector<store::program_info>& records) {
  // Reads the connection's latest error, so it must be called straight after the step that failed,
  // before another call on `db` replaces the message.
  auto failed = [db](const char* step) {
    return base::Fail(std::string(step) + ": " + sqlite3_errmsg(db));
  };
  if (sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr,
                   nullptr) != SQLITE_OK ||
      sqlite3_exec(db, CreateTableSql().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return failed("creating the table failed");
  }
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, InsertSql().c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    return failed("preparing the insert failed");
  }
  Statement insert(raw);
  for (std::size_t at = 0; at < records.size(); ++at) {
    FieldValues values = ExportValues(records[at]);
    // SQLite numbers parameters from 1. The position takes 1 and field `i` takes `i + 2`, and the
    // record at index 0 is stored with position 1.
    sqlite3_bind_int64(insert.get(), 1, static_cast<sqlite3_int64>(at + 1));
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      // `values` lasts for one round of the loop, so SQLite is told to make its own copy. The
      // length is in bytes, not characters.
      sqlite3_bind_text(insert.get(), static_cast<int>(i + 2), values[i].data(),
                        static_cast<int>(values[i].size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
      return failed("writing a record failed");
    }
    // A statement that has been stepped must be reset before it takes new values. The old bindings
    // outlive the reset, but each round binds every parameter again.
    sqlite3_reset(insert.get());
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return failed("finishing the database failed");
  }
  return base::Ok();
}

// The database built at `path`, a private file.
base::Result<void> Build(const std::vector<store::program_info>& records, const std::string& path) {
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Owned before the result is looked at, because a failed open usually still gives a handle that
  // has to be closed. The handle is null only when there was no memory for it.
  Database db(raw);
  if (opened != SQLITE_OK) {
    return base::Fail(std::string("cannot be created: ") +
                      (raw ? sqlite3_errmsg(raw) : "no memory"));
  }
  return Fill(db.get(), records);
}

}  // namespace

base::Result<void> ExportSqlite(const std::vector<store::program_info>& records,
                                const std::string& path) {
  BuiltFile built;
  if (const base::Result<void> created = built.Create(); !created.ok()) {
    return base::Fail(path + ": " + created.failure().message);
  }
  // `Build` closes its connection before it returns, so the file is no longer open in SQLite when
  // it is put in place.
  if (const base::Result<void> filled = Build(records, built.Path()); !filled.ok()) {
    return base::Fail(path + ": " + filled.failure().message + "; the file is left as it was");
  }
  return built.PutInPlace(path);
}

}  // namespace data_tool
