#include "Session.h"
#include "BranchService.h"
#include "LoginDelay.h"
#include "SessionDetails.h"
#include "core/Rights.h"
#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/Dictionary.h"
#include "core/Formats.h"
#include "core/Messages.h"
#include "core/QueryOps.h"
#include "core/Secrets.h"
#include "core/Settings.h"
#include "core/TFSDM.h"
#include "core/TurkishText.h"
#include "core/UiHooks.h"

#include <QCoreApplication>
#include <QLocale>

namespace morvian {

static QString userTable() { return QStringLiteral("\"USER\""); }

// The hash an unknown code's password is checked against: made once, with
// the same cost as every stored one.
static const QString& dummyPasswordHash()
{
    static const QString hash = Secrets::hashPassword(QStringLiteral("morvian-no-such-user"));
    return hash;
}

QDate ProgramDate() { return appClock().today(); }

bool IsTurkishLocale()
{
    const QLocale l = QLocale::system();
    return l.language() == QLocale::Turkish || l.territory() == QLocale::Turkey;
}

QString PreferredLanguage(const QString& userCode)
{
    const SqlResult r = FSDM->DB.exec(QStringLiteral("SELECT DIL FROM %1 WHERE KODU = ?").arg(userTable()), {userCode});
    return r.ok() ? r.first().toString().trimmed() : QString();
}

bool CheckUserPassword(int userId, const QVariant& stored, const QString& typed)
{
    const QString s = stored.toString();
    if (Secrets::isPasswordHash(s))
        return Secrets::verifyPassword(s, typed);
    // An older value (plain, as the previous program stored it) is accepted
    // once and replaced by its hash.
    if (s != typed)
        return false;
    if (!s.isEmpty())
        FSDM->DB.exec(QStringLiteral("UPDATE %1 SET SIFRESI = ?, SIFRESIFRELI = 1 WHERE USERID = ?").arg(userTable()),
                      {Secrets::hashPassword(typed), userId});
    return true;
}

// Creates group GENEL and user S on a user table known to be empty; empty
// text on success, else why not (nothing is then written).
static QString createFirstUsers(bool turkish)
{
    TMorvianDB& db = FSDM->DB;
    TransactionGuard tx(db);
    if (!tx.active())
        return db.lastError().message;
    // Another desk may have signed in first meanwhile.
    const SqlResult n = db.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(userTable()));
    if (!n.ok())
        return n.error.message;
    if (n.first().toInt() != 0)
        return QString();
    const SqlResult group = db.exec(
        QStringLiteral("INSERT INTO %1 (KODU, ADI, YETKISI, YGRUBU, SUBEID, ONBURO, STOK, SANTRAL, POS, MUHASEBE, "
                       "PERSONEL, QRV, RAPORLAR, SATINALMA, PRAVINDO) VALUES ('GENEL', 'GENEL', 7, 1, 1, 1, 1, 1, "
                       "1, 1, 1, 1, 1, 1, 1)")
            .arg(userTable()));
    if (!group.ok())
        return group.error.message;
    // User S starts without a password and must set one at the first login.
    const SqlResult user = db.exec(
        QStringLiteral("INSERT INTO %1 (KODU, ADI, DIL, GRUBU, YETKISI, SUBEID, ONBURO, QRV, PERSONEL, YGRUBU, "
                       "SIFREDEGISMELI) VALUES ('S', 'Supervisor', ?, 'GENEL', 7, 1, 1, 1, 1, 0, 1)")
            .arg(userTable()),
        {turkish ? QStringLiteral("TR") : QStringLiteral("EN")});
    if (!user.ok())
        return user.error.message;
    if (!tx.commit())
        return db.lastError().message;
    return QString();
}

static QString normalizedLanguage(QString lang)
{
    lang = lang.trimmed();
    if (lang.isEmpty() || lang.compare(QLatin1String("TURKISH"), Qt::CaseInsensitive) == 0
        || lang.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("tr");
    return lang.left(2).toLower();
}

LoginResult SignIn(const LoginRequest& request)
{
    LoginResult result;
    Session& s = FSDM->session;
    TMorvianDB& db = FSDM->DB;
    s.UserLevel = 0;
    ClearUserDetails(s);
    const bool turkish = IsTurkishLocale();
    QString code = request.userCode.trimmed();
    if (code.isEmpty()) {
        result.message = QStringLiteral("Kullanıcı Kodunu Giriniz");
        result.focus = LoginResult::UserCode;
        return result;
    }
    QString language = request.language;
    // A database that cannot be read stops the sign-in with its reason: an
    // unreadable user table is not an empty one, nor an unknown code.
    auto failed = [&result](const SqlError& e) {
        result.message = maskSecrets(e.message);
        result.focus = LoginResult::UserCode;
        return result;
    };
    // 4. First start
    const SqlResult users = db.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(userTable()));
    if (!users.ok())
        return failed(users.error);
    if (users.first().toInt() == 0) {
        const QString why = createFirstUsers(turkish);
        if (!why.isEmpty()) {
            result.message = maskSecrets(why);
            result.focus = LoginResult::UserCode;
            return result;
        }
        result.firstStart = true;
        ShowMsg(turkish ? QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !")
                        : QStringLiteral("The first user code S has been added !"));
        language = turkish ? QStringLiteral("TR") : QStringLiteral("EN");
    }
    // Repeated failures for a code make its next attempt wait.
    LoginDelay& delay = LoginDelay::instance();
    delay.waitFor(code);
    // 5. The user (a group row cannot sign in)
    // User codes match regardless of case, as the shared database's
    // collation did.
    const SqlResult u = db.exec(QStringLiteral("SELECT * FROM %1 WHERE (YGRUBU IS NULL OR YGRUBU = 0) AND %2 = ?")
                                    .arg(userTable(), db.dialect().upperExpr(QStringLiteral("KODU"))),
                                {turkishUpper(code)});
    if (!u.ok())
        return failed(u.error);
    if (u.isEmpty()) {
        // As long as a wrong password takes, so that the answer's time does
        // not tell which codes exist.
        Secrets::verifyPassword(dummyPasswordHash(), request.password);
        delay.recordFailure(code);
        result.message = turkish ? QStringLiteral("Kullanıcı Kodu Hatalı !") : QStringLiteral("Wrong User Code !");
        result.focus = LoginResult::UserCode;
        return result;
    }
    const int userId = u.value(0, "USERID").toInt();
    // 6. Password
    if (!CheckUserPassword(userId, u.value(0, "SIFRESI"), request.password)) {
        delay.recordFailure(code);
        result.message = turkish ? QStringLiteral("Kullanıcı Şifresi Hatalı !") : QStringLiteral("Wrong User Password !");
        result.focus = LoginResult::Password;
        return result;
    }
    delay.recordSuccess(code);
    // 7. Language
    QString lang = normalizedLanguage(language);
    if (ReadConfigStr(QStringLiteral("Sistem"), QStringLiteral("Varsayilan Program Dili"), QStringLiteral("TR")).trimmed()
            .compare(QLatin1String("EN"), Qt::CaseInsensitive)
        == 0)
        lang = QStringLiteral("en");
    s.SessionLanguage = lang;
    s.IsForeignLanguage = lang != QLatin1String("tr");
    db.eUserLang = lang.toUpper();
    LoadLabelDictionary();
    if (s.IsForeignLanguage) {
        for (int i = 0; i < 3; ++i) {
            s.ReportFolderWords[i] = QStringList{"RPR", "FR3", "FRF"}[i] + QLatin1Char('_') + lang;
            DataFolder::ensureFolder(s.ReportFolderWords[i]);
        }
    } else {
        s.ReportFolderWords[0] = QStringLiteral("RPR");
        s.ReportFolderWords[1] = QStringLiteral("FR3");
        s.ReportFolderWords[2] = QStringLiteral("FRF");
    }
    // 8. The user of the session and of the connection
    code = u.value(0, "KODU").toString(); // as stored, whatever case was typed
    s.UserCode = code;
    s.UserID = userId;
    s.UserFolder = DataFolder::ensureFolder(QStringLiteral("Users/") + safeName(code)) + QLatin1Char('/');
    if (ReadConfigStr(QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), QStringLiteral("1"))
        == QLatin1String("1")) {
        db.eUserCode = code + QStringLiteral(" (") + s.HostName + QLatin1Char(')');
        db.eUserID = userId;
    } else {
        db.eUserCode.clear();
        db.eUserID = 0;
    }
    // 9. Group (a user without a group is a group of one)
    const QString group = u.value(0, "GRUBU").toString().trimmed();
    s.GroupCode = group.isEmpty() ? code : group;
    const SqlResult g = db.exec(QStringLiteral("SELECT YETKISI FROM %1 WHERE KODU = ?").arg(userTable()), {s.GroupCode});
    // 10., 11. The module's own entry and level need no flag; the others'
    // are prepared once when the settings switch them on.
    PrepareModuleRights(db);
    // 11. Level: this module reads YETKISI in every mode. A group row that
    // is missing (or cannot be read) grants nothing.
    s.UserLevel = g.ok() && !g.isEmpty() ? g.first().toInt() : 0;
    // 12. Branch: the codes the user may see, kept comma-enclosed, are also
    // the list a branch box starts with.
    {
        QStringList codes;
        for (const QString& c : u.value(0, "SKODU").toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!c.trimmed().isEmpty())
                codes << c.trimmed();
        s.BranchCodes = codes.isEmpty() ? QString() : QLatin1Char(',') + codes.join(QLatin1Char(',')) + QLatin1Char(',');
        s.DefaultBranchList = s.BranchCodes;
    }
    db.eSUBEID.clear();
    s.BranchCondition = QStringLiteral("1=1");
    s.BranchId.clear();
    const QVariant branch = u.value(0, "SUBEID");
    if (db.tableExists(QStringLiteral("SUBELER")) && !branch.isNull()) {
        const SqlResult b = db.exec(QStringLiteral("SELECT SUBEID FROM SUBELER WHERE SUBEID = ?"), {branch.toInt()});
        if (b.ok() && !b.isEmpty()) {
            s.BranchId = QString::number(branch.toInt());
            db.eSUBEID = s.BranchId;
        } else if (b.ok()) {
            db.exec(QStringLiteral("UPDATE %1 SET SUBEID = NULL WHERE USERID = ?").arg(userTable()), {userId});
        }
    }
    if (FSDM)
        ReloadSessionBranch(*FSDM);
    // 13.
    FillUserDetails(s, u);
    WriteMachineConfig(QStringLiteral("Login"), QStringLiteral("Son Kullanici"), code);
    // 14. Unread messages
    if (ReadConfigStr(QStringLiteral("Mesaj"), QStringLiteral("Login Yaptığında Mesajları Kontrol Et"), QStringLiteral("0"))
            == QLatin1String("1")
        && db.tableExists(QStringLiteral("MESAJ"))) {
        const int unread = db.exec(QStringLiteral("SELECT COUNT(*) FROM MESAJ WHERE ALAN = ? AND OKUNDU = 0"), {code})
                               .first()
                               .toInt();
        const QString text = QString::number(unread) + QLatin1Char(' ')
            + translateMessage(QStringLiteral("Adet Okunmamış Mesajınız Var"));
        if (uiHooks().balloon)
            uiHooks().balloon(QStringLiteral("Mesaj Sistemi"), text);
    }
    // 15.
    RecordAccess(QStringLiteral("A"));
    ShowSessionStatus();
    if (uiHooks().sessionChanged)
        uiHooks().sessionChanged();
    // 17. An empty password, or one an administrator handed out, is changed now.
    result.mustChangePassword = u.value(0, "SIFREDEGISMELI").toInt() != 0 || u.value(0, "SIFRESI").toString().isEmpty();
    // 18.
    RightsCache::instance().clear();
    WriteConfig(QStringLiteral("Login"), s.WindowsUserName + QStringLiteral(" Son Kullanici"), code);
    result.ok = true;
    return result;
}

void RecordAccess(const QString& status)
{
    if (!FSDM || ReadConfigStr(QStringLiteral("Sistem"), QStringLiteral("Erisimleri izle"), QStringLiteral("1"))
                     != QLatin1String("1"))
        return;
    TMorvianDB& db = FSDM->DB;
    const Session& s = FSDM->session;
    const SqlResult u = db.exec(QStringLiteral("SELECT USERID FROM %1 WHERE KODU = ?").arg(userTable()), {s.UserCode});
    if (!u.ok() || u.isEmpty())
        return;
    const int id = u.first().toInt();
    const QDateTime now = appClock().now();
    const QVariant date = Dialect::toDb(now.date());
    const QVariant time = Dialect::toDb(now.time());
    const QVariant branch = s.BranchId.isEmpty() ? QVariant(0) : QVariant(s.BranchId.toInt());
    const SqlResult r = db.exec(QStringLiteral("UPDATE ERISIM SET TARIH = ?, SAAT = ?, SUBEID = ?, STATU = ? WHERE USERID = ?"),
                                {date, time, branch, status, id});
    if (r.ok() && r.rowsAffected == 0)
        db.exec(QStringLiteral("INSERT INTO ERISIM (USERID, TARIH, SAAT, SUBEID, STATU) VALUES (?, ?, ?, ?, ?)"),
                {id, date, time, branch, status});
}

QString SessionStatusText()
{
    const Session& s = FSDM->session;
    const QString head = formatShortDate(ProgramDate()) + QStringLiteral(" : ") + s.UserCode + QStringLiteral(" (")
        + QString::number(s.UserLevel) + QStringLiteral(") Logged In ");
    const QString branch = SessionBranchText(s);
    const QString database = !FSDM->chosenDatabaseName.isEmpty() ? FSDM->chosenDatabaseName : FSDM->DB.databaseName();
    return head + (database.isEmpty() ? QStringLiteral("No Database Selected") : database) + branch + s.MainCurrencyCode
        + QLatin1Char(' ') + s.SessionLanguage + QStringLiteral(" Ver : ") + QCoreApplication::applicationVersion();
}

void ShowSessionStatus() { ShowStatusText(SessionStatusText(), 1); }

PasswordChangeResult ChangePassword(const PasswordChange& c)
{
    auto fail = [](const QString& m) { return PasswordChangeResult{false, m}; };
    if (c.userCode.trimmed().isEmpty())
        return fail(QStringLiteral("Kullanıcı kodu geçersiz!"));
    if (c.newPassword != c.repeated)
        return fail(QStringLiteral("Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen düzeltiniz."));
    TMorvianDB& db = FSDM->DB;
    const SqlResult u = db.exec(QStringLiteral("SELECT USERID, SIFRESI FROM %1 WHERE KODU = ? AND (YGRUBU IS NULL OR YGRUBU = 0)")
                                    .arg(userTable()),
                                {c.userCode.trimmed()});
    if (!u.ok() || u.isEmpty())
        return fail(QStringLiteral("Kullanıcı kodu geçersiz!"));
    const int id = u.first().toInt();
    if (!CheckUserPassword(id, u.value(0, 1), c.oldPassword))
        return fail(QStringLiteral("Eski şifreniz hatalı!"));
    if (c.newPassword.isEmpty())
        return fail(QStringLiteral("Yeni şifre boş olamaz."));
    if (!Confirm(QStringLiteral("Şifreniz yeni şifre ile değiştirilecektir. Onaylıyor musunuz?")))
        return fail(QString());
    const SqlResult w = db.exec(QStringLiteral("UPDATE %1 SET SIFRESI = ?, SIFRESIFRELI = 1, SIFREDEGISMELI = 0 WHERE USERID = ?")
                                    .arg(userTable()),
                                {Secrets::hashPassword(c.newPassword), id});
    if (!w.ok())
        return fail(w.error.message);
    if (ReadConfigStr(QStringLiteral("Login"), QStringLiteral("Aylik Sifre Degistirmek Zorunlu"), QStringLiteral("0"))
        == QLatin1String("1"))
        WriteConfig(QStringLiteral("Login"),
                    QString::number(appClock().today().month()) + QStringLiteral(". Ayda ") + c.userCode
                        + QStringLiteral(" Sifresi Degisti"),
                    QStringLiteral("1"));
    return {true, QString()};
}

} // namespace morvian
