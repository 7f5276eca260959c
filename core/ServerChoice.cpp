/*
 * Carries the choice of server between its typed form, a connection string and Database.ini.
 * SetServerAddress splits a typed address into host and port, and ServerChoiceOf joins them again.
 * WriteServerChoice seals the password and then stores the choice key by key.
 */
#include "ServerChoice.h"

#include "ConnectionString.h"
#include "Secrets.h"
#include "Settings.h"

#include <QRegularExpression>

namespace morvian {

namespace {
const QString kServerSection = QStringLiteral("SQL Server Params");
}

void SetServerAddress(ConnectionString& cs, const QString& server)
{
    QString host = server.trimmed();
    QString port;
    // A socket folder may hold any character; only a network host has a port.
    const int sep = host.lastIndexOf(QRegularExpression(QStringLiteral("[:,]")));
    // "srv,5433" gives host "srv" and port "5433". With the separator in first place there is no
    // host before it, and the text stays whole.
    if (sep > 0 && !host.startsWith(QLatin1Char('/'))) {
        port = host.mid(sep + 1).trimmed();
        host = host.left(sep).trimmed();
    }
    cs.set(QStringLiteral("host"), host);
    if (!port.isEmpty())
        cs.set(QStringLiteral("port"), port);
}

ServerChoice ServerChoiceOf(const ConnectionString& cs)
{
    ServerChoice c;
    c.server = cs.value(QStringLiteral("host"));
    const QString port = cs.value(QStringLiteral("port"));
    // The port is always joined with a colon, so "srv,5433" comes back as "srv:5433". A socket
    // folder is returned without its port, since SetServerAddress would not split it off again.
    if (!port.isEmpty() && !c.server.startsWith(QLatin1Char('/')))
        c.server += QLatin1Char(':') + port;
    c.login = cs.value(QStringLiteral("user"));
    c.password = cs.password();
    c.installation = cs.value(QStringLiteral("dbname"));
    c.company = cs.value(QStringLiteral("schema"));
    return c;
}

bool WriteServerChoice(int moduleCode, const ServerChoice& choice, const QString& instanceWord)
{
    const std::optional<QString> sealedOrNot = Secrets::trySeal(choice.password);
    if (!sealedOrNot)
        return false;
    const QString sealed = *sealedOrNot;
    const QString host = choice.server.trimmed();
    bool ok = WriteDatabaseIni(moduleCode, QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("1"));
    // The write stands before "&& ok" so that it runs even after an earlier one failed. Each key
    // is its own update of the file: false means at least one was not written, while others may
    // have been.
    ok = WriteDatabaseIni(moduleCode, kServerSection, QStringLiteral("Server Name"), host) && ok;
    ok = WriteDatabaseIni(moduleCode, kServerSection, QStringLiteral("Database Name"), choice.company) && ok;
    // The empty test is needed because every text contains the empty string. With the word
    // "MORVIANSQL", a server "pc1\morviansql" matches, as case is ignored.
    const bool ownInstance = !instanceWord.isEmpty() && host.contains(instanceWord, Qt::CaseInsensitive);
    ok = WriteDatabaseIni(moduleCode, kServerSection,
                          ownInstance ? QStringLiteral("Numeric Pswd Encrypted") : QStringLiteral("Pswd Encrypted"), sealed)
        && ok;
    ok = WriteDatabaseIni(moduleCode, kServerSection, QStringLiteral("Login Name"), choice.login.trimmed()) && ok;
    const QString install = choice.installation.trimmed();
    ok = WriteDatabaseIni(moduleCode, kServerSection, QStringLiteral("Kurulum Veritabanı"),
                          install.isEmpty() ? QStringLiteral("morvian") : install)
        && ok;
    return ok;
}

} // namespace morvian
