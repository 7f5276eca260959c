#pragma once
#include <QString>

namespace morvian {

// Errors are told apart by the engine's native code, never by message text.
// DatabaseFile: the database file itself cannot be used (not a database,
// damaged, unreadable, cannot be opened, read-only); unlike a lost
// connection, reconnecting does not help.
enum class SqlErrorClass { None, Unique, ForeignKey, NotNull, Trigger, Busy, Timeout, LostConnection, DatabaseFile, Other };

struct SqlError {
    SqlErrorClass kind = SqlErrorClass::None;
    QString nativeCode;
    QString message;
    bool isError() const { return kind != SqlErrorClass::None; }
};

} // namespace morvian
