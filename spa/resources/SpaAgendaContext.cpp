/*
 * Implements the desk's own context on the database: working hours from the "Ajanda" settings,
 * active staff from KRGOREVLI, and the room written straight to AJANDA. Both working hours pass
 * through timeOfSetting, so an unreadable setting still gives a usable time.
 */
#include "SpaAgendaContext.h"

#include "core/Settings.h"
#include "core/TMorvianDB.h"

namespace morvian::spa {

QTime timeOfSetting(const QString& text, const QTime& fallback)
{
    const QString t = text.trimmed();
    // The first format that gives a valid time wins. "24:00" is no valid QTime, so it ends in the
    // fallback.
    for (const char* format : {"HH:mm:ss", "HH:mm", "H:mm"}) {
        const QTime time = QTime::fromString(t, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return fallback;
}

QTime DeskAgendaContext::dayStart() const
{
    // The last argument covers a setting whose text cannot be read as a time.
    return timeOfSetting(ReadConfigStr(m_db, QStringLiteral("Ajanda"), QStringLiteral("Başlama Saati"),
                                       QStringLiteral("07:00:00")),
                         QTime(7, 0));
}

QTime DeskAgendaContext::dayEnd() const
{
    return timeOfSetting(ReadConfigStr(m_db, QStringLiteral("Ajanda"), QStringLiteral("Bitiş Saati"),
                                       QStringLiteral("22:00")),
                         QTime(22, 0));
}

QList<StaffMember> DeskAgendaContext::outletStaff() const
{
    QList<StaffMember> out;
    const SqlResult r = m_db.exec(QStringLiteral("SELECT GOREVLIID, GOREVLIADI FROM KRGOREVLI WHERE AKTIF = 1 "
                                                 "ORDER BY SIRANO, GOREVLIADI, GOREVLIID"));
    for (const QVariantList& row : r.rows)
        out << StaffMember{row.value(0).toInt(), row.value(1).toString().trimmed()};
    return out;
}

bool DeskAgendaContext::setRoom(int appointmentId, int roomId, SqlError* error)
{
    // The binds follow the question marks, room first, which is the reverse of the method's
    // arguments.
    const SqlResult r = m_db.exec(QStringLiteral("UPDATE AJANDA SET MEKANID = ? WHERE ID = ?"), {roomId, appointmentId});
    if (error)
        *error = r.error;
    return r.ok();
}

} // namespace morvian::spa
