#pragma once
// The contracts the member card lists: those of the member as main or
// second member, with the names of the four members, the type and the
// discount, and the last day of a freeze that covers today.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace morvian {

struct BoundQuery {
    QString sql;
    QVariantList params;
};

// activeOnly: contracts marked active only (the tab "Genel"); otherwise
// every contract (the tab "Geçmiş"). Contracts still running on today come
// first, ended ones after them, each by start date. The column
// DONDURMA_BITIS holds the end of a freeze covering today (null when none).
BoundQuery MemberContractsQuery(const QVariant& memberId, const QDate& today, bool activeOnly);

// "dd.mm.yyyy tarihine kadar donduruldu." for a freeze ending on that day;
// empty for no freeze.
QString FreezeNotice(const QVariant& freezeEnd);

} // namespace morvian
