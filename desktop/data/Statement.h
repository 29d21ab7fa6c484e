// A prepared SQLite statement, and the quoting of identifiers.
//
// SQL text reaching a Statement is always the data layer's own; the names in it that come
// from a table file or from a developer (a table's, a field's) go through quoted(), and every
// value is bound.
#pragma once
#include <sqlite3.h>

#include <string>

namespace deskside::data {

/// An identifier as SQL reads it whatever it holds: in double quotes, a quote doubled.
/// Names never hold NUL: the data layer refuses such field names, and SQLite keeps none.
inline std::string quoted(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    rc_ = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &s_, nullptr);
  }
  ~Statement() { sqlite3_finalize(s_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool prepared() const { return rc_ == SQLITE_OK; }
  /// The result of preparing or of the last step, extended codes included.
  int rc() const { return rc_; }
  void bind(int i, const std::string& v) {
    sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  }
  void bind(int i, long long v) { sqlite3_bind_int64(s_, i, v); }
  /// SQLITE_ROW, SQLITE_DONE or the error.
  int step() { return rc_ = sqlite3_step(s_); }
  void reset() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  /// A cell as text, whatever it holds (a number as SQLite writes it, NULL as "").
  std::string text(int col) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col))) : std::string();
  }
  long long integer(int col) const { return sqlite3_column_int64(s_, col); }

 private:
  sqlite3_stmt* s_ = nullptr;
  int rc_ = SQLITE_OK;
};

}  // namespace deskside::data
