/*
 * Prints a member's measurement report: one query reads the card, a second the measurements, and
 * both results go to the report runner as its two data sources.
 */
#include "PhysicalProgressReport.h"

#include "MeasurementColumns.h"
#include "core/Messages.h"
#include "core/TMorvianDB.h"
#include "reports/ReportData.h"
#include "reports/ReportRunner.h"

#include <QStringList>

namespace morvian {

void PrintPhysicalProgress(TMorvianDB& db, const QVariant& memberId)
{
    SqlResult card = db.exec(QStringLiteral("SELECT UYEID, ADI, SOYADI, ADISOYADI, DTARIHI, CINSIYETI, KARTNO "
                                            "FROM UYEKART WHERE UYEID = ?"),
                             {memberId});
    if (!card.ok())
        ShowError(card.error.message);
    // The column list is built from measurementColumns(), so a measurement added there reaches the
    // query with no change here.
    QStringList fields{QStringLiteral("UYEOLCUMID"), QStringLiteral("UYEID"), QStringLiteral("TARIH")};
    for (const MeasurementColumn& c : measurementColumns())
        fields << c.field;
    // UYEOLCUMID orders measurements with the same TARIH, so repeated prints list them alike.
    SqlResult rows = db.exec(QStringLiteral("SELECT %1 FROM UYEOLCUM WHERE UYEID = ? ORDER BY TARIH, UYEOLCUMID")
                                 .arg(fields.join(QStringLiteral(", "))),
                             {memberId});
    if (!rows.ok())
        ShowError(rows.error.message);
    ResultDataSource member(std::move(card));
    ResultDataSource measurements(std::move(rows));
    RunReportWithData(kPhysicalProgressReport, &member, &measurements);
}

} // namespace morvian
