/*
 * Checks typed passwords against values kept in the settings. AskSystemPassword and
 * AskNamedPassword read the stored value and hand it to askAndCheck, which prompts, calls
 * CheckStoredPassword and shows the refusal. A successful check can write to the database, because
 * a matching plain value is replaced there.
 */
#include "Passwords.h"
#include "core/Messages.h"
#include "core/Secrets.h"
#include "core/Settings.h"

namespace morvian {

static const char* kRefused = "Bu İşlemi Yapmak İçin Yetkiniz Yok !";

bool CheckStoredPassword(TMorvianDB& db, const QString& section, const QString& key, const QString& stored, const QString& entry)
{
    if (stored.isEmpty())
        return entry.isEmpty();
    // Tested before the plain comparison; otherwise a stored hash would be compared as text and
    // the right password refused.
    if (Secrets::isPasswordHash(stored))
        return Secrets::verifyPassword(stored, entry);
    if (stored != entry)
        return false;
    // The section and key must be those the stored value was read from, since the hash overwrites
    // that setting.
    WriteConfig(db, section, key, Secrets::hashPassword(entry));
    return true;
}

void SetStoredPassword(TMorvianDB& db, const QString& section, const QString& key, const QString& password)
{
    WriteConfig(db, section, key, password.isEmpty() ? QString() : Secrets::hashPassword(password));
}

static bool askAndCheck(TMorvianDB& db, const QString& caption, const QString& section, const QString& key, const QString& stored)
{
    QString entry;
    const bool given = prompt().askText(translateMessage(QStringLiteral("Şifre Giriş")), caption, entry, true);
    if (given && CheckStoredPassword(db, section, key, stored, entry))
        return true;
    ShowWarning(QString::fromUtf8(kRefused));
    return false;
}

bool AskSystemPassword(TMorvianDB& db)
{
    const QString section = QStringLiteral("Sistem");
    const QString key = QStringLiteral("Sistem Şifresi");
    const QString stored = ReadConfigStr(db, section, key, QString());
    return askAndCheck(db, translateMessage(QStringLiteral("Please Enter System Password")), section, key, stored);
}

bool AskNamedPassword(TMorvianDB& db, const QString& name, const QString& def)
{
    const QString section = QStringLiteral("Sistem");
    const QString stored = ReadConfigStr(db, section, name, def);
    // An empty value means no password is set, so the action goes ahead without a prompt;
    // AskSystemPassword prompts even then.
    if (stored.isEmpty())
        return true;
    return askAndCheck(db, translateMessage(name) + translateMessage(QStringLiteral(" Giriniz")), section, name, stored);
}

QString AskText(const QString& promptText)
{
    QString value;
    if (!prompt().askText(QStringLiteral("Bilgi Sor"), promptText, value, false))
        return QString();
    return value;
}

} // namespace morvian
