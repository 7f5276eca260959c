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
    const SqlResult r = db.exec(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,%1,%2,ISLEM,KAYITNO,DEGISIKLIK) "
                                               "VALUES (?,?,?,?,?,?,?)")
                                    .arg(db.dialect().id(QStringLiteral("TABLE")), db.dialect().id(QStringLiteral("USER"))),
                                {Dialect::toDb(now.date()), now.time().toString(QStringLiteral("HH:mm:ss")),
                                 table.left(50), user, operation.left(25), recordNo.left(25), c});
    if (!r.ok())
        ShowMsg(r.error.message);
}

} // namespace morvian
