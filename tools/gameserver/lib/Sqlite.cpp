/*
 * Wraps SQLite's C calls so that their error codes become exceptions and statements finalize
 * themselves. A caller prepares a statement through the constructor, binds its parameters, then
 * steps it and reads the columns of the current row; SqlExecute is the short way for plain SQL
 * text.
 */
#include "Sqlite.h"

#include <stdexcept>

namespace gameserver
{
namespace
{
[[noreturn]] void Fail(sqlite3* db)
{
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
    {
        Fail(db);
    }
    return statement;
}
} // namespace

SqlStatement::SqlStatement(sqlite3* db, const char* sql) : m_db(db), m_statement(Prepare(db, sql), &sqlite3_finalize) {}

SqlStatement& SqlStatement::Bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may be gone before Step
    // runs.
    if (sqlite3_bind_text(m_statement.get(), index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
    {
        Fail(m_db);
    }
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_statement.get(), index, value) != SQLITE_OK)
    {
        Fail(m_db);
    }
    return *this;
}

bool SqlStatement::Step()
{
    const int step = sqlite3_step(m_statement.get());
    if (step != SQLITE_ROW && step != SQLITE_DONE)
    {
        Fail(m_db);
    }
    return step == SQLITE_ROW;
}

void SqlStatement::Run()
{
    while (Step())
    {
    }
}

std::string SqlStatement::Text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement.get(), column));
    // Asked after sqlite3_column_text, which may convert the value, so that the size is that of
    // the text just fetched. A NULL column gives an empty string.
    const int size = sqlite3_column_bytes(m_statement.get(), column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::int64_t SqlStatement::Int(int column) const
{
    return sqlite3_column_int64(m_statement.get(), column);
}

void SqlExecute(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK)
    {
        // The message is copied first because SQLite's buffer is freed before the throw.
        const std::string text = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("sqlite: " + text);
    }
}

} // namespace gameserver
