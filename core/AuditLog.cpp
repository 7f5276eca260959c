#include "Clock.h"
#include "Messages.h"
#include "QueryOps.h"
#include "Settings.h"
#include "TFSDM.h"

namespace morvian {

void WriteLog(const QString& table, const QString& recordNo, const QString& operation, const QString& change)
{
    QString c = change;
    c.remove(QLatin1Char('\''));
    c.remove(QLatin1Char('"'));
    c = c.left(100);
    const QDateTime now = appClock().now();
    const QString user = FSDM->session.UserCode.left(5) + QLatin1Char('(') + ComputerName().left(8) + QLatin1Char(')');
    TMorvianDB& db = FSDM->DB;
    // Reserved words are quoted the same way on both engines.
    static const QString sql = QStringLiteral("INSERT INTO LOG (TARIH,SAAT,\"TABLE\",\"USER\",ISLEM,KAYITNO,DEGISIKLIK) "
                                              "VALUES (?,?,?,?,?,?,?)");
    const SqlResult r = db.exec(sql,
                                {Dialect::toDb(now.date()), now.time().toString(QStringLiteral("HH:mm:ss")),
                                 table.left(50), user, operation.left(25), recordNo.left(25), c});
    if (!r.ok())
        ShowMsg(r.error.message);
}

} // namespace morvian
