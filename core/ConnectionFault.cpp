/*
 * Sorts database errors by kind into a message for the user, and writes their technical text to
 * the error log.
 */
#include "ConnectionFault.h"

#include "QueryOps.h"

namespace morvian {

QString ConnectionFaultMessage(const SqlError& e)
{
    switch (e.kind) {
    case SqlErrorClass::LostConnection:
        return QStringLiteral("Veritabanı sunucusuna ulaşılamıyor; değişiklikleriniz duruyor. Lütfen biraz sonra tekrar deneyiniz.");
    case SqlErrorClass::DatabaseFile:
        return QStringLiteral("Veritabanı dosyasına ulaşılamıyor; değişiklikleriniz duruyor. Lütfen dosyayı kontrol edip tekrar deneyiniz.");
    default:
        return QString();
    }
}

// With where "Save", message "timeout" and code "57014" the logged line is "Save : timeout
// [57014]"; an empty where or code drops its part together with the punctuation.
void LogConnectionFault(const SqlError& e, const QString& where, const QString& userCode)
{
    QString text = where.isEmpty() ? e.message : where + QStringLiteral(" : ") + e.message;
    if (!e.nativeCode.isEmpty())
        text += QStringLiteral(" [") + e.nativeCode + QLatin1Char(']');
    WriteErrorLog(text, userCode);
}

} // namespace morvian
