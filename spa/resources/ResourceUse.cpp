/*
 * Decides whether a row may be deleted by looking for rows elsewhere that refer to it. usesOf maps
 * a table name to the places that can hold its id, and deleteRefusal queries them in that order,
 * stopping at the first hit or the first database error. Table names and conditions go into the
 * SQL as text, so they come only from the constants here, while the id is bound.
 */
#include "ResourceUse.h"

#include "core/TMorvianDB.h"

#include <QList>

namespace morvian::spa {

namespace {

struct Use {
    QString table;
    QString condition;   // one "?" per bound id
    QString what;        // what uses it, as the message says
};

// The order of the entries decides which use the message names when a row has several; the agenda
// comes first for the four resource tables.
QList<Use> usesOf(const QString& table)
{
    const QString agenda = QStringLiteral("ajanda kayıtları");
    const QString pairingsText = QStringLiteral("eşlemeler");
    const QString closed = QStringLiteral("kapalı zamanlar");
    if (table == QLatin1String("KRHIZMET"))
        return {{QStringLiteral("AJANDA"), QStringLiteral("HIZMETID = ?"), agenda},
                {QStringLiteral("KRMEKANHIZMET"), QStringLiteral("HIZMETID = ?"), pairingsText},
                {QStringLiteral("KRHIZMETALET"), QStringLiteral("HIZMETID = ?"), pairingsText},
                {QStringLiteral("KRHIZMETGOREVLI"), QStringLiteral("HIZMETID = ?"), pairingsText},
                {QStringLiteral("KRHIZMETOFF"), QStringLiteral("HIZMETID = ?"), closed},
                {QStringLiteral("KRSTOKHAREKET"), QStringLiteral("STOKID = ?"), QStringLiteral("stok hareketleri")}};
    // An agenda row can name two staff members, and either one blocks the deletion.
    if (table == QLatin1String("KRGOREVLI"))
        return {{QStringLiteral("AJANDA"), QStringLiteral("GOREVLIID = ? OR GOREVLIID2 = ?"), agenda},
                {QStringLiteral("KRMEKANGOREVLI"), QStringLiteral("GOREVLIID = ?"), pairingsText},
                {QStringLiteral("KRHIZMETGOREVLI"), QStringLiteral("GOREVLIID = ?"), pairingsText},
                {QStringLiteral("KRALETGOREVLI"), QStringLiteral("GOREVLIID = ?"), pairingsText},
                {QStringLiteral("KRGRVLOFF"), QStringLiteral("GOREVLIID = ?"), closed}};
    if (table == QLatin1String("KRMEKAN"))
        return {{QStringLiteral("AJANDA"), QStringLiteral("MEKANID = ?"), agenda},
                {QStringLiteral("KRMEKANHIZMET"), QStringLiteral("MEKANID = ?"), pairingsText},
                {QStringLiteral("KRMEKANALET"), QStringLiteral("MEKANID = ?"), pairingsText},
                {QStringLiteral("KRMEKANGOREVLI"), QStringLiteral("MEKANID = ?"), pairingsText},
                {QStringLiteral("KRMEKANOFF"), QStringLiteral("MEKANID = ?"), closed}};
    if (table == QLatin1String("KRALET"))
        return {{QStringLiteral("AJANDA"), QStringLiteral("ALETID = ?"), agenda},
                {QStringLiteral("KRMEKANALET"), QStringLiteral("ALETID = ?"), pairingsText},
                {QStringLiteral("KRHIZMETALET"), QStringLiteral("ALETID = ?"), pairingsText},
                {QStringLiteral("KRALETGOREVLI"), QStringLiteral("ALETID = ?"), pairingsText},
                {QStringLiteral("KRALETOFF"), QStringLiteral("ALETID = ?"), closed}};
    if (table == QLatin1String("KRSTOKISLEM"))
        return {{QStringLiteral("KRSTOKHAREKET"), QStringLiteral("STOKISLID = ?"), QStringLiteral("fiş satırları")}};
    // A table without an entry has no uses to look for, so deleteRefusal raises no objection. A
    // further resource table needs its own entry above to be guarded.
    return {};
}

} // namespace

QString deleteRefusal(TMorvianDB& db, const QString& table, const QVariant& id)
{
    // Without an id there is nothing to look for, so no query runs.
    if (id.isNull())
        return {};
    for (const Use& u : usesOf(table)) {
        QVariantList binds;
        // The same id is bound once per question mark: twice for GOREVLIID and GOREVLIID2, once
        // for the other conditions.
        for (int i = 0; i < u.condition.count(QLatin1Char('?')); ++i)
            binds << id;
        const SqlResult r =
            db.exec(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(u.table, u.condition), binds);
        // A failed query refuses the deletion with the database's message, so a table that could
        // not be read does not pass as unused.
        if (!r.ok())
            return r.error.message;
        if (r.isEmpty())
            continue;
        // A slip is freed by deleting its lines, so it gets its own text instead of the advice to
        // make it inactive.
        if (table == QLatin1String("KRSTOKISLEM"))
            return QStringLiteral("Satırları olan fiş silinemez; önce satırlarını silin.");
        return QStringLiteral("Bu kayıt %1 tarafından kullanılıyor, silinemez. Kullanılmayacaksa pasif yapın.")
            .arg(u.what);
    }
    return {};
}

} // namespace morvian::spa
