/*
 * Gathers a member's card and measurements with two queries and runs a report over them. Both
 * results have their dates converted in place before they are moved into the data sources, since
 * the local results are not to be used after that. The report gets pointers to these sources,
 * which live until the function returns.
 */
#include "PhysicalProgressReport.h"

#include "MeasurementColumns.h"
#include "core/Dialect.h"
#include "core/Messages.h"
#include "core/TMorvianDB.h"
#include "reports/ReportData.h"
#include "reports/ReportRunner.h"

#include <QStringList>

namespace morvian {

namespace {

// Dates come from SQLite as text; the design formats them as dates.
void readDates(SqlResult& r, const QString& column)
{
    // A result without the column is left untouched, and null dates stay null.
    const int at = r.columns.indexOf(column);
    if (at < 0)
        return;
    for (QVariantList& row : r.rows)
        if (!row.value(at).isNull())
            row[at] = Dialect::dateTimeFromDb(row.value(at));
}

} // namespace

void PrintPhysicalProgress(TMorvianDB& db, const QVariant& memberId)
{
    SqlResult card = db.exec(QStringLiteral("SELECT UYEID, ADI, SOYADI, ADISOYADI, DTARIHI, CINSIYETI, KARTNO "
                                            "FROM UYEKART WHERE UYEID = ?"),
                             {memberId});
    if (!card.ok())
        ShowError(card.error.message);
    QStringList fields{QStringLiteral("UYEOLCUMID"), QStringLiteral("UYEID"), QStringLiteral("TARIH")};
    // The selected columns follow measurementColumns(), so a field added there reaches the
    // report's data as well. Names cannot be bound as values, which is why they are joined into
    // the text.
    for (const MeasurementColumn& c : measurementColumns())
        fields << c.field;
    // UYEOLCUMID settles the order of measurements with the same date.
    SqlResult rows = db.exec(QStringLiteral("SELECT %1 FROM UYEOLCUM WHERE UYEID = ? ORDER BY TARIH, UYEOLCUMID")
                                 .arg(fields.join(QStringLiteral(", "))),
                             {memberId});
    if (!rows.ok())
        ShowError(rows.error.message);
    readDates(card, QStringLiteral("DTARIHI"));
    readDates(rows, QStringLiteral("TARIH"));
    ResultDataSource member(std::move(card));
    ResultDataSource measurements(std::move(rows));
    RunReportWithData(kPhysicalProgressReport, &member, &measurements);
}

} // namespace morvian
