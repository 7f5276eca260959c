#include "QueryValue.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlResult>

#include <libpq-fe.h>

namespace morvian {

namespace {

// The driver's own result of the row Qt is on; null on other drivers.
PGresult* pgResult(const QSqlQuery& q)
{
    const QSqlResult* r = q.result();
    const QVariant h = r ? r->handle() : QVariant();
    const QByteArray type = QByteArray(h.typeName()).replace(' ', "");
    return h.isValid() && (type == "PGresult*" || type == "pg_result*") ? *static_cast<PGresult* const*>(h.constData())
                                                                       : nullptr;
}

} // namespace

QVariant queryValue(const QSqlQuery& q, int column)
{
    QVariant v = q.value(column);
    if (v.typeId() != QMetaType::QDateTime || v.isNull() || v.toDateTime().isValid())
        return v;
    PGresult* res = pgResult(q);
    if (!res)
        return v;
    // Rows stream one at a time when the query is forward-only; otherwise
    // the result holds them all.
    const int row = PQntuples(res) > q.at() ? q.at() : 0;
    if (row < 0 || row >= PQntuples(res) || column >= PQnfields(res) || PQgetisnull(res, row, column))
        return v;
    return QString::fromLatin1(PQgetvalue(res, row, column));
}

} // namespace morvian
