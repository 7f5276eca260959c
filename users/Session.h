#pragma once
// Signing in and out: the login rules as a service the login window calls,
// the access record, the session text and the password change.
#include <QString>
#include <QVariant>

namespace morvian {

class TFSDM;
class TMorvianDB;

struct LoginRequest {
    QString userCode;
    QString password;
    QString language;   // chosen language code; empty for Turkish
};

struct LoginResult {
    bool ok = false;
    QString message;          // shown when not ok
    enum Focus { None, UserCode, Password } focus = None;
    bool firstStart = false;  // group GENEL and user S were just created
    bool mustChangePassword = false;
};

// Checks the user and fills the session; never throws for a wrong entry.
LoginResult SignIn(TFSDM& desk, const LoginRequest& request);
// Writes the ERISIM row of the current user ("P" at the login window,
// "A" signed in).
void RecordAccess(TFSDM& desk, const QString& status);
QString SessionStatusText(const TFSDM& desk);
void ShowSessionStatus(const TFSDM& desk);
QDate ProgramDate();
bool IsTurkishLocale();
// The language the user's row prefers (empty when unknown).
QString PreferredLanguage(TFSDM& desk, const QString& userCode);

struct PasswordChange {
    QString userCode, oldPassword, newPassword, repeated;
};
struct PasswordChangeResult {
    bool changed = false;
    QString message;  // why not, when not changed and not declined
};
// Asks the confirmation through the prompt.
PasswordChangeResult ChangePassword(TFSDM& desk, const PasswordChange& change);
// Checks a typed password against a USER row's stored value (hash, older
// encoded or plain); a matching older value is replaced by its hash.
bool CheckUserPassword(TMorvianDB& db, int userId, const QVariant& stored, const QString& typed);

} // namespace morvian
