// The SQLite export. The database is built in a new file beside the target, every value
// passed as a bound parameter, in one transaction; then it is synced and renamed into place.
#include "data_tool/sqlite_export.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "data_tool/fields.h"
#include "data_tool/record_values.h"

namespace data_tool {

namespace {

// Builds the database under a temporary name and renames it over the target only when every step
// has succeeded. ExportSqlite opens the file, Fill creates the table and inserts the records, and
// SyncFile runs after the handle is closed. A failure in any step travels as text in one optional,
// which skips the later steps and leads to the temporary file's removal.
struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// The statements name only the fixed field names; no value ever becomes part of SQL text.
std::string CreateTableSql() {
  // SQLite makes an INTEGER PRIMARY KEY the table's rowid, so position needs no index of its own.
  std::string sql = "CREATE TABLE programs (position INTEGER PRIMARY KEY";
  for (const Field& field : kFields) {
    sql += ", ";
    sql += field.name;
    sql += " TEXT NOT NULL";
  }
  return sql + ")";
}

// Takes the columns from kFields in the order Fill binds them: position is parameter 1 and field i
// is parameter i + 2.
std::string InsertSql() {
  std::string sql = "INSERT INTO programs (position";
  std::string marks = "?";
  for (const Field& field : kFields) {
    sql += ", ";
    sql += field.name;
    marks += ", ?";
  }
  return sql + ") VALUES (" + marks + ")";
}

// Keeps the file in the target's folder, since rename cannot cross file systems: "out/cat.db" in
// process 4210 gives "out/.cat.db.tmp-4210".
std::string TemporaryBeside(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + ".tmp-" + std::to_string(::getpid());
}

std::optional<std::string> Fill(sqlite3* db, const std::vector<store::program_info>& records) {
  // Reads the connection's latest error, so it must run before another call on db replaces the
  // message.
  auto failed = [db](const char* step) {
    return std::optional<std::string>(std::string(step) + ": " + sqlite3_errmsg(db));
  };
  // Without a journal a failed build cannot be rolled back, which is acceptable because only the
  // temporary file is affected. SyncFile makes up for the syncs turned off here.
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
  // Finalized when Fill returns, before the caller closes db; sqlite3_close refuses a connection
  // that still has statements.
  Statement insert(raw);
  for (std::size_t at = 0; at < records.size(); ++at) {
    FieldValues values = ExportValues(records[at]);
    sqlite3_bind_int64(insert.get(), 1, static_cast<sqlite3_int64>(at + 1));
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      // SQLITE_TRANSIENT has SQLite copy the text, so the binding does not depend on how long
      // values lives.
      sqlite3_bind_text(insert.get(), static_cast<int>(i + 2), values[i].data(),
                        static_cast<int>(values[i].size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(insert.get()) != SQLITE_DONE) {
      return failed("writing a record failed");
    }
    // A statement that has been stepped takes new bindings only after a reset.
    sqlite3_reset(insert.get());
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return failed("finishing the database failed");
  }
  return std::nullopt;
}

// Pushes a closed file to the disk before it is renamed into place.
bool SyncFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  bool synced = ::fsync(fd) == 0;
  // Closes the descriptor even when fsync failed; either failure makes the answer false.
  return ::close(fd) == 0 && synced;
}

}  // namespace

std::optional<std::string> ExportSqlite(const std::vector<store::program_info>& records,
                                        const std::string& path) {
  const std::string temporary = TemporaryBeside(path);
  // A leftover of the same name would already hold the table, and CREATE TABLE would fail.
  std::remove(temporary.c_str());
  std::optional<std::string> failure;
  {
    sqlite3* raw = nullptr;
    int opened = sqlite3_open_v2(temporary.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Takes ownership before the result is checked, because a failed open usually still yields a
    // handle that must be closed.
    Database db(raw);
    if (opened != SQLITE_OK) {
      failure = std::string("cannot be created: ") + (raw ? sqlite3_errmsg(raw) : "no memory");
    } else {
      failure = Fill(db.get(), records);
    }
  }
  if (!failure && !SyncFile(temporary)) {
    failure = "could not be written to the disk";
  }
  if (!failure && std::rename(temporary.c_str(), path.c_str()) != 0) {
    failure = "could not be put in place";
  }
  if (failure) {
    std::remove(temporary.c_str());
    return path + ": " + *failure + "; the file is left as it was";
  }
  return std::nullopt;
}

}  // namespace data_tool
