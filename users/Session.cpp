#include "Session.h"
#include "BranchService.h"
#include "LoginDelay.h"
#include "SessionDetails.h"
#include "core/Rights.h"
#include "core/Settings.h"
#include "core/TFSDM.h"
#include "core/QueryOps.h"
#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/Dictionary.h"
#include "core/Formats.h"
#include "core/Messages.h"
#include "core/Secrets.h"
#include "core/TurkishText.h"
#include "core/UiHooks.h"

#include <QCoreApplication>
#include <QLocale>
#include <optional>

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

QString PreferredLanguage(TFSDM& desk, const QString& userCode)
{
    const SqlResult r =
        desk.DB.exec(QStringLiteral("SELECT DIL FROM %1 WHERE KODU = ?").arg(userTable()), {userCode});
    return r.ok() ? r.first().toString().trimmed() : QString();
}

bool CheckUserPassword(TMorvianDB& db, int userId, const QVariant& stored, const QString& typed)
{
    const QString s = stored.toString();
    if (Secrets::isPasswordHash(s))
        return Secrets::verifyPassword(s, typed);
    // An older value (plain, as the previous program stored it) is accepted
    // once and replaced by its hash.
    if (s != typed)
        return false;
    if (!s.isEmpty())
        db.exec(QStringLiteral("UPDATE %1 SET SIFRESI = ?, SIFRESIFRELI = 1 WHERE USERID = ?").arg(userTable()),
                {Secrets::hashPassword(typed), userId});
    return true;
}

// Creates group GENEL and user S on a user table known to be empty; empty
// text on success, else why not (nothing is then written).
static QString createFirstUsers(TMorvianDB& db, bool turkish)
{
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

namespace {

LoginResult refusal(const QString& message, LoginResult::Focus focus)
{
    LoginResult r;
    r.message = message;
    r.focus = focus;
    return r;
}

// A database that cannot be read stops the sign-in with its reason: an
// unreadable user table is not an empty one, nor an unknown code.
LoginResult unreadable(const QString& why) { return refusal(maskSecrets(why), LoginResult::UserCode); }

// An empty user table gets group GENEL and user S; the language then follows
// the computer's.
std::optional<LoginResult> makeFirstUsersWhenEmpty(TMorvianDB& db, bool turkish, bool& firstStart, QString& language)
{
    const SqlResult users = db.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(userTable()));
    if (!users.ok())
        return unreadable(users.error.message);
    if (users.first().toInt() != 0)
        return std::nullopt;
    if (const QString why = createFirstUsers(db, turkish); !why.isEmpty())
        return unreadable(why);
    firstStart = true;
    ShowMsg(turkish ? QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !")
                    : QStringLiteral("The first user code S has been added !"));
    language = turkish ? QStringLiteral("TR") : QStringLiteral("EN");
    return std::nullopt;
}

// Finds the user (a group row cannot sign in) and checks the password.
// Repeated failures for a code make its next attempt wait.
std::optional<LoginResult> checkUserAndPassword(TMorvianDB& db, const QString& code, const QString& password,
                                                bool turkish, SqlResult& user)
{
    LoginDelay& delay = LoginDelay::instance();
    delay.waitFor(code);
    // User codes match regardless of case, as the shared database's
    // collation did.
    user = db.exec(QStringLiteral("SELECT * FROM %1 WHERE (YGRUBU IS NULL OR YGRUBU = 0) AND %2 = ?")
                       .arg(userTable(), db.dialect().upperExpr(QStringLiteral("KODU"))),
                   {turkishUpper(code)});
    if (!user.ok())
        return unreadable(user.error.message);
    if (user.isEmpty()) {
        // As long as a wrong password takes, so that the answer's time does
        // not tell which codes exist.
        Secrets::verifyPassword(dummyPasswordHash(), password);
        delay.recordFailure(code);
        return refusal(turkish ? QStringLiteral("Kullanıcı Kodu Hatalı !") : QStringLiteral("Wrong User Code !"),
                       LoginResult::UserCode);
    }
    if (!CheckUserPassword(db, user.value(0, "USERID").toInt(), user.value(0, "SIFRESI"), password)) {
        delay.recordFailure(code);
        return refusal(turkish ? QStringLiteral("Kullanıcı Şifresi Hatalı !") : QStringLiteral("Wrong User Password !"),
                       LoginResult::Password);
    }
    delay.recordSuccess(code);
    return std::nullopt;
}

// The session's language (the setting may force English), its dictionary
// and its report folders.
void applyLanguage(TFSDM& desk, const QString& chosen)
{
    Session& s = desk.session;
    QString lang = normalizedLanguage(chosen);
    if (ReadConfigStr(desk.DB, QStringLiteral("Sistem"), QStringLiteral("Varsayilan Program Dili"), QStringLiteral("TR"))
            .trimmed()
            .compare(QLatin1String("EN"), Qt::CaseInsensitive)
        == 0)
        lang = QStringLiteral("en");
    s.SessionLanguage = lang;
    s.IsForeignLanguage = lang != QLatin1String("tr");
    desk.DB.eUserLang = lang.toUpper();
    LoadLabelDictionary();
    const QStringList words{QStringLiteral("RPR"), QStringLiteral("FR3"), QStringLiteral("FRF")};
    for (int i = 0; i < 3; ++i) {
        s.ReportFolderWords[i] = s.IsForeignLanguage ? words[i] + QLatin1Char('_') + lang : words[i];
        if (s.IsForeignLanguage)
            DataFolder::ensureFolder(s.ReportFolderWords[i]);
    }
}

// The user of the session and of the connection (whose change log carries
// the code when the setting keeps one).
void bindUser(TFSDM& desk, const QString& code, int userId)
{
    Session& s = desk.session;
    s.UserCode = code;
    s.UserID = userId;
    s.UserFolder = DataFolder::ensureFolder(QStringLiteral("Users/") + safeName(code)) + QLatin1Char('/');
    if (ReadConfigStr(desk.DB, QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), QStringLiteral("1"))
        == QLatin1String("1")) {
        desk.DB.eUserCode = code + QStringLiteral(" (") + s.HostName + QLatin1Char(')');
        desk.DB.eUserID = userId;
    } else {
        desk.DB.eUserCode.clear();
        desk.DB.eUserID = 0;
    }
}

// The group (a user without a group is a group of one) and the level. The
// module's own rights need no flag; the others' are prepared once when the
// settings switch them on. A group row that is missing (or cannot be read)
// grants nothing.
void applyGroupAndLevel(TFSDM& desk, const SqlResult& user)
{
    Session& s = desk.session;
    const QString group = user.value(0, "GRUBU").toString().trimmed();
    s.GroupCode = group.isEmpty() ? s.UserCode : group;
    const SqlResult g =
        desk.DB.exec(QStringLiteral("SELECT YETKISI FROM %1 WHERE KODU = ?").arg(userTable()), {s.GroupCode});
    PrepareModuleRights(desk.DB);
    s.UserLevel = g.ok() && !g.isEmpty() ? g.first().toInt() : 0;
}

// The branch codes the user may see (kept comma-enclosed, also the list a
// branch box starts with) and the user's own branch; a branch that no longer
// exists is cleared from the user.
void applyBranch(TFSDM& desk, const SqlResult& user, int userId)
{
    Session& s = desk.session;
    TMorvianDB& db = desk.DB;
    QStringList codes;
    for (const QString& c : user.value(0, "SKODU").toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty())
            codes << c.trimmed();
    s.BranchCodes = codes.isEmpty() ? QString() : QLatin1Char(',') + codes.join(QLatin1Char(',')) + QLatin1Char(',');
    s.DefaultBranchList = s.BranchCodes;
    db.eSUBEID.clear();
    s.BranchCondition = QStringLiteral("1=1");
    s.BranchId.clear();
    const QVariant branch = user.value(0, "SUBEID");
    if (db.tableExists(QStringLiteral("SUBELER")) && !branch.isNull()) {
        const SqlResult b = db.exec(QStringLiteral("SELECT SUBEID FROM SUBELER WHERE SUBEID = ?"), {branch.toInt()});
        if (b.ok() && !b.isEmpty()) {
            s.BranchId = QString::number(branch.toInt());
            db.eSUBEID = s.BranchId;
        } else if (b.ok()) {
            db.exec(QStringLiteral("UPDATE %1 SET SUBEID = NULL WHERE USERID = ?").arg(userTable()), {userId});
        }
    }
    ReloadSessionBranch(desk);
}

// A balloon with the number of unread messages, when the setting asks.
void announceUnreadMessages(TFSDM& desk, const QString& code)
{
    if (ReadConfigStr(desk.DB, QStringLiteral("Mesaj"), QStringLiteral("Login Yaptığında Mesajları Kontrol Et"),
                      QStringLiteral("0"))
            != QLatin1String("1")
        || !desk.DB.tableExists(QStringLiteral("MESAJ")))
        return;
    const int unread =
        desk.DB.exec(QStringLiteral("SELECT COUNT(*) FROM MESAJ WHERE ALAN = ? AND OKUNDU = 0"), {code}).first().toInt();
    const QString text =
        QString::number(unread) + QLatin1Char(' ') + translateMessage(QStringLiteral("Adet Okunmamış Mesajınız Var"));
    if (uiHooks().balloon)
        uiHooks().balloon(QStringLiteral("Mesaj Sistemi"), text);
}

} // namespace

LoginResult SignIn(TFSDM& desk, const LoginRequest& request)
{
    Session& s = desk.session;
    TMorvianDB& db = desk.DB;
    s.UserLevel = 0;
    ClearUserDetails(s);
    const bool turkish = IsTurkishLocale();
    const QString typedCode = request.userCode.trimmed();
    if (typedCode.isEmpty())
        return refusal(QStringLiteral("Kullanıcı Kodunu Giriniz"), LoginResult::UserCode);
    bool firstStart = false;
    QString language = request.language;
    if (auto refused = makeFirstUsersWhenEmpty(db, turkish, firstStart, language))
        return *refused;
    SqlResult user;
    if (auto refused = checkUserAndPassword(db, typedCode, request.password, turkish, user))
        return *refused;
    applyLanguage(desk, language);
    const QString code = user.value(0, "KODU").toString(); // as stored, whatever case was typed
    const int userId = user.value(0, "USERID").toInt();
    bindUser(desk, code, userId);
    applyGroupAndLevel(desk, user);
    applyBranch(desk, user, userId);
    FillUserDetails(s, user);
    WriteMachineConfig(db, QStringLiteral("Login"), QStringLiteral("Son Kullanici"), code);
    announceUnreadMessages(desk, code);
    RecordAccess(desk, QStringLiteral("A"));
    ShowSessionStatus(desk);
    if (uiHooks().sessionChanged)
        uiHooks().sessionChanged();
    LoginResult result;
    result.ok = true;
    result.firstStart = firstStart;
    // An empty password, or one an administrator handed out, is changed now.
    result.mustChangePassword =
        user.value(0, "SIFREDEGISMELI").toInt() != 0 || user.value(0, "SIFRESI").toString().isEmpty();
    // Rights read for the previous user are not this one's.
    RightsCache::instance().clear();
    WriteConfig(db, QStringLiteral("Login"), s.WindowsUserName + QStringLiteral(" Son Kullanici"), code);
    return result;
}

void RecordAccess(TFSDM& desk, const QString& status)
{
    // Nobody signed in yet (the first sign-in of a start): no row to mark.
    if (desk.session.UserCode.isEmpty())
        return;
    if (ReadConfigStr(desk.DB, QStringLiteral("Sistem"), QStringLiteral("Erisimleri izle"), QStringLiteral("1"))
        != QLatin1String("1"))
        return;
    TMorvianDB& db = desk.DB;
    const Session& s = desk.session;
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

QString SessionStatusText(const TFSDM& desk)
{
    const Session& s = desk.session;
    const QString head = formatShortDate(ProgramDate()) + QStringLiteral(" : ") + s.UserCode + QStringLiteral(" (")
        + QString::number(s.UserLevel) + QStringLiteral(") Logged In ");
    const QString branch = SessionBranchText(s);
    const QString database = !desk.chosenDatabaseName.isEmpty() ? desk.chosenDatabaseName : desk.DB.databaseName();
    return head + (database.isEmpty() ? QStringLiteral("No Database Selected") : database) + branch + s.MainCurrencyCode
        + QLatin1Char(' ') + s.SessionLanguage + QStringLiteral(" Ver : ") + QCoreApplication::applicationVersion();
}

void ShowSessionStatus(const TFSDM& desk) { ShowStatusText(SessionStatusText(desk), 1); }

PasswordChangeResult ChangePassword(TFSDM& desk, const PasswordChange& c)
{
    auto fail = [](const QString& m) { return PasswordChangeResult{false, m}; };
    if (c.userCode.trimmed().isEmpty())
        return fail(QStringLiteral("Kullanıcı kodu geçersiz!"));
    if (c.newPassword != c.repeated)
        return fail(QStringLiteral("Girdiğiniz yeni şifre ile tekrar girilen yeni şifre uyuşmamaktadır! Lütfen düzeltiniz."));
    TMorvianDB& db = desk.DB;
    const SqlResult u = db.exec(QStringLiteral("SELECT USERID, SIFRESI FROM %1 WHERE KODU = ? AND (YGRUBU IS NULL OR YGRUBU = 0)")
                                    .arg(userTable()),
                                {c.userCode.trimmed()});
    if (!u.ok() || u.isEmpty())
        return fail(QStringLiteral("Kullanıcı kodu geçersiz!"));
    const int id = u.first().toInt();
    if (!CheckUserPassword(db, id, u.value(0, 1), c.oldPassword))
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
    if (ReadConfigStr(db, QStringLiteral("Login"), QStringLiteral("Aylik Sifre Degistirmek Zorunlu"),
                      QStringLiteral("0"))
        == QLatin1String("1"))
        WriteConfig(db, QStringLiteral("Login"),
                    QString::number(appClock().today().month()) + QStringLiteral(". Ayda ") + c.userCode
                        + QStringLiteral(" Sifresi Degisti"),
                    QStringLiteral("1"));
    return {true, QString()};
}

} // namespace morvian
