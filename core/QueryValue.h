#pragma once
// A column of a row read through Qt's driver. Qt's PostgreSQL driver turns a
// timestamp into a local date-time, and one the local zone skipped (a day
// whose midnight summer time jumped over) comes out invalid although the
// database holds it: such a value is read again as the text the server
// sent, which the date codec reads on the wall clock.
#include <QVariant>

class QSqlQuery;

namespace morvian {

QVariant queryValue(const QSqlQuery& q, int column);

} // namespace morvian
