#pragma once
#include <QString>

namespace morvian {

// Errors are told apart by the engine's native code, never by message text.
enum class SqlErrorClass { None, Unique, ForeignKey, NotNull, Trigger, Busy, Timeout, LostConnection, Other };

struct SqlError {
    SqlErrorClass kind = SqlErrorClass::None;
    QString nativeCode;
    QString message;
    bool isError() const { return kind != SqlErrorClass::None; }
};

} // namespace morvian
