// The SQLite reader. The database is opened read-only; the only SQL run names the table and
// its own column names, quoted as identifiers, so nothing in the file becomes SQL. Only a
// table is read: a view is a query of the file's own, which may never end. Every statement
// runs within a budget of the library's steps, and the rows within the bounds of a table,
// counted as they come.
#include "data_tool/formats/sqlite_import.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <optional>

#include "data_tool/excerpt.h"
#include "data_tool/fields.h"

#include "data_tool/formats/sqlite_handles.h"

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

// The steps of SQLite's machine one statement may take, counted in lots of kStepLot: far
// more than reading a catalogue of the most records takes, and an end for a file built so
// that a query runs for ever.
constexpr int kStepLot = 10'000;
constexpr std::size_t kMostStepLots = 200'000;

int SpendSteps(void* lots_left) {
  std::size_t& left = *static_cast<std::size_t*>(lots_left);
  if (left == 0) {
    return 1;  // interrupts the statement
  }
  --left;
  return 0;
}

// The database's connection, every statement of which gets a fresh budget of steps.
class Connection {
 public:
  explicit Connection(sqlite3* db) : db_(db) {
    sqlite3_progress_handler(db_, kStepLot, SpendSteps, &lots_left_);
  }
  ~Connection() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* get() const { return db_; }
  Statement Prepare(const std::string& sql) {
    lots_left_ = kMostStepLots;
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr);
    return Statement(raw);
  }
  bool OutOfSteps() const { return lots_left_ == 0; }

 private:
  sqlite3* db_;
  std::size_t lots_left_ = kMostStepLots;
};

// The column that gives a record's place, named in any case as SQL's names are.
bool IsPosition(std::string_view column) {
  return IsNameInAnyCase(column, "position");
}

// The table's columns in their order, read from the schema.
std::vector<std::string> ColumnsOf(Connection& db) {
  std::vector<std::string> columns;
  Statement info = db.Prepare("SELECT name FROM pragma_table_info('programs')");
  while (info && sqlite3_step(info.get()) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(info.get(), 0);
    columns.emplace_back(name != nullptr ? reinterpret_cast<const char*>(name) : "");
  }
  return columns;
}

std::string Problem(const Connection& db, const char* what) {
  if (db.OutOfSteps()) {
    return std::string(what) + " (it takes more work than any catalogue: over " +
           std::to_string(kMostStepLots * kStepLot / 1'000'000) + " million steps of SQLite)";
  }
  return std::string(what) + " (" + sqlite3_errmsg(db.get()) + ")";
}

// What the schema holds by the name programs ("table", "view", ...); nothing when it holds
// nothing by that name, and a failure when the schema cannot be read.
base::Result<std::optional<std::string>> KindOfPrograms(Connection& db) {
  Statement kind =
      db.Prepare("SELECT type FROM sqlite_schema WHERE name = 'programs' COLLATE NOCASE");
  const int stepped = kind ? sqlite3_step(kind.get()) : SQLITE_ERROR;
  if (stepped == SQLITE_DONE) {
    return std::optional<std::string>();
  }
  if (stepped != SQLITE_ROW) {
    return base::Fail(Problem(db, "is not a database that can be read"));
  }
  const unsigned char* type = sqlite3_column_text(kind.get(), 0);
  return std::optional<std::string>(type != nullptr ? reinterpret_cast<const char*>(type) : "");
}

base::Result<void> ReadDatabase(sqlite3* handle, TableBounds bounds, TableRows& table) {
  std::vector<std::string> header;
  Connection db(handle);
  // A damaged or crafted file must not make a query run for ever or take all memory.
  sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 1 << 24);
  const std::optional<std::string> kind = TRY(KindOfPrograms(db));
  if (!kind) {
    return base::Fail("the database has no table named programs");
  }
  if (*kind != "table") {
    return base::Fail("programs is a " + *kind + ", not a table");
  }
  std::vector<std::string> columns = ColumnsOf(db);
  if (columns.empty()) {
    // pragma table_info leaves out generated columns, which are not read.
    return base::Fail("the table programs has no column but generated ones");
  }
  std::string select = "SELECT ";
  std::string order = "rowid";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    select += (i > 0 ? ", " : "") + QuotedName(columns[i]);
    if (IsPosition(columns[i])) {
      order = QuotedName(columns[i]) + ", rowid";
    } else {
      header.push_back(columns[i]);
    }
  }
  if (header.empty()) {
    return base::Fail("the table programs has no column but position");
  }
  TRY(table.Header(std::move(header)));
  Statement rows = db.Prepare(select + " FROM programs ORDER BY " + order);
  if (!rows) {
    return base::Fail(Problem(db, "the table programs cannot be read"));
  }
  std::size_t bytes = 0;
  std::size_t records = 0;
  int stepped;
  while ((stepped = sqlite3_step(rows.get())) == SQLITE_ROW) {
    ImportedRow row;
    row.where = "row " + std::to_string(records + 1) + " in position order";
    if (records == bounds.records) {
      return base::Fail(row.where + ": the table holds more than " +
                        Counted(bounds.records, "row", "rows") + "; --max-records allows more");
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (IsPosition(columns[i])) {
        continue;
      }
      // Any type reads as its text, as sqlite3 shows it; NULL is an empty field.
      const int column = static_cast<int>(i);
      const unsigned char* text = sqlite3_column_text(rows.get(), column);
      row.values.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), column)));
      bytes += kKeptValueBytes + row.values.back().size();
    }
    bytes += kKeptRowBytes;
    if (bytes > bounds.bytes) {
      return base::Fail(row.where + ": the table holds more than " +
                        std::to_string(bounds.bytes >> 20) + " MiB");
    }
    ++records;
    TRY(table.Row(std::move(row)));
  }
  if (stepped != SQLITE_DONE) {
    return base::Fail(Problem(db, "reading the table programs failed"));
  }
  return base::Ok();
}

}  // namespace

bool LooksLikeSqlite(std::string_view start) {
  return start.size() >= sizeof kMagic && std::memcmp(start.data(), kMagic, sizeof kMagic) == 0;
}

base::Result<void> ReadSqliteFile(const std::string& path, TableBounds bounds, TableRows& rows) {
  sqlite3* raw = nullptr;
  // Read-only, and no journal left behind by another program is ever rolled back.
  const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  Database db(raw);
  if (opened != SQLITE_OK) {
    return base::Fail(std::string("cannot be opened as a database (") +
                      (raw != nullptr ? sqlite3_errmsg(raw) : "no memory") + ")");
  }
  return ReadDatabase(db.get(), bounds, rows);
}

base::Result<ImportedTable> ReadSqliteBytes(std::string_view bytes, TableBounds bounds) {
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
    return base::Fail(std::string("cannot be read as a database (") + sqlite3_errmsg(db.get()) +
                      ")");
  }
  KeptTable kept;
  TRY(ReadDatabase(db.get(), bounds, kept));
  return std::move(kept.table);
}

}  // namespace data_tool
