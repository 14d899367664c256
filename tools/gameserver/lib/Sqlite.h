#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <sqlite3.h>

namespace gameserver
{

/// A prepared statement that binds and reads with lengths, since ids may hold NULs. Every failure
/// throws std::runtime_error, which rolls the caller's transaction back.
class SqlStatement
{
public:
    SqlStatement(sqlite3* db, const char* sql);

    SqlStatement& Bind(int index, std::string_view text);
    SqlStatement& Bind(int index, std::int64_t value);
    /// Steps once: true for a row, false when done.
    bool Step();
    /// Steps to the end (a statement without rows).
    void Run();
    std::string Text(int column) const;
    std::int64_t Int(int column) const;

private:
    sqlite3* m_db;
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> m_statement;
};

/// Runs a statement without parameters; throws std::runtime_error on failure.
void SqlExecute(sqlite3* db, const char* sql);

} // namespace gameserver
