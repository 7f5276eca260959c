/*
 * Handles the stored settings of branches and the branch of the current session. Connection
 * strings are sealed before storage and opened again on reading, and a string can be tried out or
 * an address probed before it is relied on. ReloadSessionBranch reads the session's branch row
 * into one shared object, which SessionBranch hands out read-only, and copies its code and name to
 * the session. It must run again after the branch id or its row changes.
 */
#include "BranchService.h"

#include "core/DataFolder.h"
#include "core/Secrets.h"
#include "core/TFSDM.h"
#include "core/TMorvianDB.h"

#include <QFileInfo>
#include <QTcpSocket>
#include <atomic>

namespace morvian {

const QStringList& BranchConnectionColumns()
{
    static const QStringList columns = {QStringLiteral("HOTELCONNSTR"), QStringLiteral("PERSONELCONNSTR"),
                                        QStringLiteral("QRVCONNSTR"), QStringLiteral("PRAVINDOCONNSTR"),
                                        QStringLiteral("DTSCONNSTR")};
    return columns;
}

const QStringList& BranchPasswordColumns()
{
    static const QStringList columns = {QStringLiteral("EFATURA_PAROLA"), QStringLiteral("EARSIV_PAROLA")};
    return columns;
}

// Accepts both stored forms: a wholly sealed string is unsealed first, anything else is parsed as
// it stands. Text that can't be unsealed gives an empty connection string.
ConnectionString OpenStoredConnectionString(const QString& stored)
{
    QString text = stored.trimmed();
    if (Secrets::isSealed(text))
        text = Secrets::unseal(text).value_or(QString());
    return ConnectionString::parse(text);
}

QString SealConnectionString(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QString();
    const bool wholeSealed = Secrets::isSealed(text.trimmed());
    ConnectionString cs = OpenStoredConnectionString(text);
    const QString pw = cs.value(QStringLiteral("password"));
    // A string without a clear password is kept as it was written.
    if (!wholeSealed && (pw.isEmpty() || Secrets::isSealed(pw)))
        return text;
    // A wholly sealed string that opens is also rewritten in this form, with only its password
    // sealed and the other parts readable.
    cs.sealPassword();
    return cs.toString();
}

// Sealing twice would need two unseals to read back, so a sealed value passes through unchanged,
// as does an empty one.
QString SealSecretValue(const QString& value)
{
    if (value.isEmpty() || Secrets::isSealed(value))
        return value;
    return Secrets::seal(value);
}

bool BranchInUse(TMorvianDB& db, int branchId)
{
    // Tables of the accounting and invoicing modules; fixed names.
    for (const char* table : {"QMUH_HESAPISL", "FATURA"}) {
        const QString t = QString::fromLatin1(table);
        // A module's table may not exist in this database; then it can't hold entries for the
        // branch.
        if (!db.tableExists(t))
            continue;
        const SqlResult r = db.exec(QStringLiteral("SELECT SUBEID FROM %1 WHERE SUBEID = ? LIMIT 1").arg(t), {branchId});
        // A table that cannot be read is taken as naming the branch: the
        // row stays rather than leaving entries without their branch.
        if (!r.ok() || !r.isEmpty())
            return true;
    }
    return false;
}

// Returns an empty string on success, otherwise the message to show.
QString TestConnectionString(const ConnectionString& cs)
{
    if (!cs.isSqlite() && !cs.isPostgres())
        return QStringLiteral("Veritabanı türü seçilmemiş");
    if (cs.isSqlite()) {
        QString file = cs.value(QStringLiteral("file"));
        file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (file.isEmpty())
            return QStringLiteral("Veritabanı dosyası belirtilmemiş");
        if (!file.startsWith(QLatin1Char('/')))
            file = DataFolder::path(file);
        // SQLite creates a missing file on opening, so a mistyped path would otherwise pass the
        // test.
        if (!QFileInfo(file).isFile())
            return QStringLiteral("Veritabanı dosyası bulunamadı : ") + file;
    }
    // Each probe gets its own connection name, ConnectionTest1, ConnectionTest2 and so on, so that
    // probes don't collide.
    static std::atomic<int> serial{0};
    TMorvianDB probe(QStringLiteral("ConnectionTest%1").arg(++serial));
    probe.setConnectionString(cs);
    if (!probe.open())
        return probe.lastError().message;
    const SqlResult r = probe.exec(QStringLiteral("SELECT 1"));
    QString failure = r.ok() ? QString() : r.error.message;
    probe.close();
    return failure;
}

bool CanReachBranch(const QString& address, int timeoutMs)
{
    QString host = address.trimmed();
    quint16 port = 80;
    // Only a single colon is read as host:port, so "host:8080" uses 8080. An IPv6 address has
    // several colons and keeps port 80.
    if (host.count(QLatin1Char(':')) == 1) {
        bool ok = false;
        const int p = host.section(QLatin1Char(':'), 1).toInt(&ok);
        if (ok && p > 0 && p < 65536) {
            port = quint16(p);
            host = host.section(QLatin1Char(':'), 0, 0);
        }
    }
    if (host.isEmpty())
        return false;
    QTcpSocket socket;
    socket.connectToHost(host, port);
    // Blocks the calling thread for up to timeoutMs.
    const bool ok = socket.waitForConnected(timeoutMs);
    socket.abort();
    return ok;
}

namespace {
SessionBranchRow& sessionBranch()
{
    static SessionBranchRow row;
    return row;
}
} // namespace

const SessionBranchRow& SessionBranch() { return sessionBranch(); }

void ReloadSessionBranch(TFSDM& fsdm)
{
    // Starts empty and stays so if the id isn't a positive number or the row can't be read, so the
    // previous branch's data never remains.
    SessionBranchRow row;
    bool ok = false;
    const int id = fsdm.session.BranchId.trimmed().toInt(&ok);
    if (ok && id > 0) {
        const SqlResult r = fsdm.DB.exec(
            QStringLiteral("SELECT SUBEID, SUBEKODU, SUBEADI, HOTELCONNSTR, PERSONELCONNSTR, QRVCONNSTR, LOGO "
                           "FROM SUBELER WHERE SUBEID = ?"),
            {id});
        if (r.ok() && !r.isEmpty()) {
            row.id = r.value(0, 0).toInt();
            row.code = r.value(0, 1).toString().trimmed();
            row.name = r.value(0, 2).toString().trimmed();
            row.hotel = OpenStoredConnectionString(r.value(0, 3).toString());
            row.personnel = OpenStoredConnectionString(r.value(0, 4).toString());
            row.accounting = OpenStoredConnectionString(r.value(0, 5).toString());
            row.logo = r.value(0, 6).toByteArray();
        }
    }
    // Overwrites the shared object in place, so references obtained earlier from SessionBranch see
    // the new values.
    sessionBranch() = row;
    fsdm.session.BranchCode = row.code;
    fsdm.session.BranchName = row.name;
    // The branch database reads its string from the row when it connects.
    fsdm.DBEnt.close();
}

} // namespace morvian
