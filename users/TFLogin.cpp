/*
 * Signs a user in to the session held by FSDM, after switching the company database where one is
 * chosen. Showing the window runs FormShow, which remembers the user who is leaving, empties the
 * session and proposes a code, and then afterShow, where TFLogin2 lists the companies. BtnOkClick
 * works in a fixed order: leavePreviousUser closes the old windows, beforeSignIn may reconnect,
 * SignIn judges the code and password, and a temporary password must be replaced before the dialog
 * accepts. BtnOkClick catches AbortFlowException, so an aborted step leaves the window open.
 */
#include "TFLogin.h"

#include "framework/Desk.h"
#include "Session.h"
#include "SessionDetails.h"
#include "TFSifreD.h"
#include "core/ConnectionString.h"
#include "core/DataFolder.h"
#include "core/Dictionary.h"
#include "core/Messages.h"
#include "core/Secrets.h"
#include "core/TurkishText.h"
#include "core/UiHooks.h"
#include "framework/WindowOpener.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace morvian {

namespace {

// Follows the locale test, not the language picked in the combo. Both texts are read as UTF-8, so
// Turkish letters may stand directly in the literals.
QString tx(const char* turkish, const char* english)
{
    return IsTurkishLocale() ? QString::fromUtf8(turkish) : QString::fromUtf8(english);
}

// The session language a combo code stands for ("tr" for none).
QString sessionLanguageOf(const QString& code)
{
    // Cutting "TURKISH" to two letters would give "tu", so it is matched as a whole first. Other
    // codes are cut and lowered: "EN" and "ENGLISH" both give "en".
    const QString c = code.trimmed();
    if (c.isEmpty() || c.compare(QLatin1String("TURKISH"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("tr");
    return c.left(2).toLower();
}

QLabel* titleBand(const QString& text, QWidget* parent)
{
    auto* band = new QLabel(text, parent);
    band->setObjectName(QStringLiteral("Panel2"));
    band->setFixedHeight(44);
    QFont f = band->font();
    f.setBold(true);
    f.setPixelSize(19);
    band->setFont(f);
    // Plain text keeps QLabel from reading an angle bracket in the title as markup.
    band->setTextFormat(Qt::PlainText);
    band->setContentsMargins(14, 0, 14, 0);
    band->setAutoFillBackground(true);
    band->setBackgroundRole(QPalette::Midlight);
    KeepUntranslated(band);
    return band;
}

QFrame* line(QWidget* parent)
{
    auto* l = new QFrame(parent);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// Two connection strings that reach the same database (the password and
// the spelling of the file path aside).
bool sameTarget(const ConnectionString& a, const ConnectionString& b)
{
    if (a.driver() != b.driver())
        return false;
    if (a.isSqlite()) {
        auto full = [](const ConnectionString& c) {
            // Backslashes become slashes first, so a path written either way compares equal. A
            // path that starts with a slash is taken as it is; others are resolved through
            // DataFolder::path.
            QString file = c.value(QStringLiteral("file"));
            file.replace(QLatin1Char('\\'), QLatin1Char('/'));
            return QFileInfo(file.startsWith(QLatin1Char('/')) ? file : DataFolder::path(file)).absoluteFilePath();
        };
        return full(a).compare(full(b), Qt::CaseInsensitive) == 0;
    }
    // The user is not among the keys, so two accounts on one database count as the same target.
    // Values are compared as text: a blank port and a written one differ even if the server would
    // treat them alike.
    for (const char* key : {"host", "port", "dbname", "schema"})
        if (a.value(QLatin1String(key)).compare(b.value(QLatin1String(key)), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace

// ------------------------------------------------------------------ TFLogin

TFLogin::TFLogin(QWidget* parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FLogin"));
    setWindowTitle(QStringLiteral("Morvian Login"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    // The opener runs the window and frees it; a re-login shows it again.
    ml().freeOnClose = false;
    ml().NoShowInWindowList = true;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    Panel2 = titleBand(QStringLiteral("Morvian SPA"), this);
    outer->addWidget(Panel2);
    outer->addWidget(line(this));

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("Panel3"));
    m_form = new QFormLayout(body);
    m_form->setContentsMargins(22, 18, 22, 14);
    m_form->setHorizontalSpacing(14);
    m_form->setVerticalSpacing(10);
    m_form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    const bool turkish = IsTurkishLocale();
    LblKodu = new QLabel(turkish ? QStringLiteral("Kodu") : QStringLiteral("User"), body);
    EUserKodu = new QLineEdit(body);
    EUserKodu->setObjectName(QStringLiteral("EUserKodu"));
    // The limit also cuts text put in by setText, so a proposed code longer than 15 characters is
    // shortened in FormShow.
    EUserKodu->setMaxLength(15);
    EUserKodu->setMinimumWidth(230);
    LblKodu->setBuddy(EUserKodu);
    LblSifre = new QLabel(turkish ? QStringLiteral("Şifre") : QStringLiteral("Password"), body);
    ESifre = new QLineEdit(body);
    ESifre->setObjectName(QStringLiteral("ESifre"));
    ESifre->setEchoMode(QLineEdit::Password);
    ESifre->setMaxLength(64);
    LblSifre->setBuddy(ESifre);
    LblLang = new QLabel(turkish ? QStringLiteral("Dil") : QStringLiteral("Lang"), body);
    DBLLang = new QComboBox(body);
    DBLLang->setObjectName(QStringLiteral("DBLLang"));
    KeepUntranslated(DBLLang);
    LblLang->setBuddy(DBLLang);
    m_form->addRow(LblKodu, EUserKodu);
    m_form->addRow(LblSifre, ESifre);
    m_form->addRow(LblLang, DBLLang);
    outer->addWidget(body, 1);

    outer->addWidget(line(this));
    m_buttons = new QWidget(this);
    m_buttons->setObjectName(QStringLiteral("Panel1"));
    m_buttons->setAutoFillBackground(true);
    m_buttons->setBackgroundRole(QPalette::Midlight);
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    row->addStretch(1);
    BtnOk = new QPushButton(turkish ? QStringLiteral("&Tamam") : QStringLiteral("&Ok"), m_buttons);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(turkish ? QStringLiteral("&Vazgeç") : QStringLiteral("&Cancel"), m_buttons);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    for (QPushButton* b : {BtnOk, BtnCancel}) {
        b->setMinimumWidth(96);
        // Enter is handled by the window (see keyPressEvent); a button
        // answers it only while it has the focus.
        b->setDefault(false);
        row->addWidget(b);
    }
    outer->addWidget(m_buttons);

    connect(BtnOk, &QPushButton::clicked, this, &TFLogin::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFLogin::BtnCancelClick);
    // currentIndexChanged also fires for choices made by code. selectLanguage relies on that, and
    // fillLanguages has to block it.
    connect(DBLLang, &QComboBox::currentIndexChanged, this, &TFLogin::DBLLangChange);
    EUserKodu->installEventFilter(this);

    setTabOrder(EUserKodu, ESifre);
    setTabOrder(ESifre, DBLLang);
    setTabOrder(DBLLang, BtnOk);
    setTabOrder(BtnOk, BtnCancel);
    // The session's user is left alone until the window shows: a re-login
    // proposes that user and records that the user is back at the login.
}

bool TFLogin::SignInAtStart(QWidget* mainWindow)
{
    // A missing entry counts as on, because "1" is passed as the default. The && keeps SIRKETLER
    // from being queried when the choice is switched off. FSDM must be set before this call.
    const bool companies = ReadMachineConfigStr(QStringLiteral("LOGIN"), QStringLiteral("LOGINDE SIRKET SECIMI AKTIF"),
                                                QStringLiteral("1"))
            == QLatin1String("1")
        && FSDM->DBSetup.exec(QStringLiteral("SELECT COUNT(*) FROM SIRKETLER")).first().toInt() > 0;
    // Before the first sign-in the main window is not shown yet: the login
    // then stands alone in the middle of the screen.
    QWidget* over = mainWindow && mainWindow->isVisible() ? mainWindow : nullptr;
    // The pointer owns the dialog beyond exec(), which is why the constructor turns freeOnClose
    // off; a window that also freed itself would be deleted twice. The base type is enough, since
    // the company steps are reached through the virtual beforeSignIn and afterShow.
    std::unique_ptr<TFLogin> login;
    if (companies)
        login = std::make_unique<TFLogin2>(over);
    else
        login = std::make_unique<TFLogin>(over);
    if (login->exec() != QDialog::Accepted)
        return false;
    // The session's language is known now.
    if (mainWindow)
        TranslateForm(mainWindow);
    return true;
}

QString TFLogin::chosenLanguage() const
{
    // isVisibleTo asks whether the combo itself was hidden, even while the window is not on
    // screen. fillLanguages hides it when no language is listed; the empty result then becomes
    // "tr" in sessionLanguageOf.
    if (!DBLLang->isVisibleTo(this) || DBLLang->currentIndex() < 0)
        return QString();
    return DBLLang->currentData().toString();
}

void TFLogin::showEvent(QShowEvent* event)
{
    TFormML::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Running FormShow then would clear a half-typed password and reset the session.
    if (event->spontaneous())
        return;
    try {
        // If FormShow aborts, the descendant's steps are skipped too. The exception is stopped
        // here because it must not travel through Qt's event dispatch.
        FormShow();
        afterShow();
    } catch (const AbortFlowException&) {
    }
}

void TFLogin::FormShow()
{
    m_signedIn = false;
    if (!FSDM)
        return;
    Session& s = FSDM->session;
    // The last user of this session, else the last one of this operating
    // system user.
    if (!s.UserCode.isEmpty())
        ShowSessionStatus(*FSDM);
    // Both copies are taken before UserCode is cleared below. leavePreviousUser later compares
    // m_previousUser with the code entered to see whether the user changes.
    QString proposal = s.UserCode;
    m_previousUser = s.UserCode;
    // The entry is kept per operating system user: for clerk1 the key read is "clerk1 Son
    // Kullanici".
    if (proposal.isEmpty())
        proposal = ReadConfigStr(QStringLiteral("Login"), s.WindowsUserName + QStringLiteral(" Son Kullanici"), QString());
    EUserKodu->setText(proposal.trimmed());

    // The access record of the user leaving (a re-login) says "at the login".
    RecordAccess(*FSDM, QStringLiteral("P"));
    // Clearing starts only after RecordAccess, which needs the session to still name the user who
    // is leaving.
    ESifre->clear();
    s.UserLevel = 0;
    s.UserCode.clear();
    s.GroupCode.clear();
    ClearUserDetails(s);

    // The list is filled before EUserKoduExit, because selectLanguage can only pick a language
    // that is in the combo. The code field is focused last, with its text selected so that typing
    // replaces the proposal.
    fillLanguages();
    if (!EUserKodu->text().isEmpty())
        EUserKoduExit();
    EUserKodu->setFocus();
    EUserKodu->selectAll();
}

void TFLogin::fillLanguages()
{
    // The choice is remembered by code, not by position, as the rows may have changed since the
    // last fill.
    const QString kept = DBLLang->currentData().toString();
    // Clearing and refilling moves the current index (the first item added to an empty combo
    // becomes current), and each move would make DBLLangChange overwrite the session language.
    DBLLang->blockSignals(true);
    DBLLang->clear();
    TMorvianDB& setup = FSDM->DBSetup;
    auto read = [&setup] { return setup.exec(QStringLiteral("SELECT LANGCODE, LANGNAME FROM LANGCODE")); };
    SqlResult r = read();
    if (!r.ok() || r.isEmpty()) {
        // A setup database without its language tables gets them now.
        try {
            // EnsureTables runs only when the setup database opens, PrepareDictionaryTables either
            // way. An abort in here is swallowed and the query is simply repeated; if it still
            // yields nothing, the combo ends up hidden.
            if (setup.open())
                EnsureTables(schema::setupTables(), setup);
            PrepareDictionaryTables();
        } catch (const AbortFlowException&) {
        }
        r = read();
    }
    QList<QPair<QString, QString>> languages;
    for (const QVariantList& row : r.rows) {
        const QString code = row.value(0).toString().trimmed();
        if (!code.isEmpty())
            languages.append({code, row.value(1).toString().trimmed()});
    }
    // The house language first, the others by code.
    std::sort(languages.begin(), languages.end(), [](const auto& a, const auto& b) {
        // When just one of the two is TR it goes first, otherwise the codes decide: DE, TR, EN
        // becomes TR, DE, EN. Two TR entries also fall through to the code comparison, which keeps
        // the order consistent, as std::sort requires.
        const bool at = a.first.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0;
        const bool bt = b.first.compare(QLatin1String("TR"), Qt::CaseInsensitive) == 0;
        return at != bt ? at : a.first < b.first;
    });
    // A row EN, English is shown as "EN - English" while the item data stays "EN", the value that
    // findData and chosenLanguage work with.
    for (const auto& [code, name] : languages)
        DBLLang->addItem(name.isEmpty() ? code : code + QStringLiteral(" - ") + name, code);
    // findData gives -1 for a code that is no longer listed, and index -1 leaves the combo empty
    // instead of on its first item.
    DBLLang->setCurrentIndex(DBLLang->findData(kept));
    // No choice means the house language; the empty combo says so.
    const int house = DBLLang->findData(QStringLiteral("TR"), Qt::UserRole, Qt::MatchFixedString);
    // MatchFixedString ignores case, so a row stored as "tr" is found as well. Without such a row
    // the placeholder stays blank.
    DBLLang->setPlaceholderText(house >= 0 ? DBLLang->itemText(house) : QString());
    DBLLang->blockSignals(false);
    const bool any = DBLLang->count() > 0;
    LblLang->setVisible(any);
    DBLLang->setVisible(any);
}

void TFLogin::selectLanguage(const QString& stored)
{
    QString code = stored.trimmed().toUpper();
    if (code.isEmpty())
        return;
    // The stored value may be a language name instead of a code: "turkish" becomes TR and
    // "English" becomes EN before the list is searched.
    if (code == QLatin1String("TURKISH") || code == QStringLiteral("TÜRKÇE"))
        code = QStringLiteral("TR");
    else if (code == QLatin1String("ENGLISH"))
        code = QStringLiteral("EN");
    // Two passes let an exact code win over its two-letter beginning: "EN-US" takes an EN-US row
    // if there is one, else the EN row. The test index < 0 ends a pass at its first hit and skips
    // the second pass after a hit in the first.
    int index = -1;
    for (int i = 0; i < DBLLang->count() && index < 0; ++i)
        if (DBLLang->itemData(i).toString().compare(code, Qt::CaseInsensitive) == 0)
            index = i;
    for (int i = 0; i < DBLLang->count() && index < 0; ++i)
        if (DBLLang->itemData(i).toString().compare(code.left(2), Qt::CaseInsensitive) == 0)
            index = i;
    // A language that is not listed leaves the present choice alone. When the index does change,
    // the combo's signal runs DBLLangChange, which updates the session.
    if (index >= 0)
        DBLLang->setCurrentIndex(index);
}

// Called from FormShow, from the focus-out filter and from BtnOkClick. It may run twice for one
// entry, which just selects the same language again.
void TFLogin::EUserKoduExit()
{
    const QString code = EUserKodu->text().trimmed();
    if (code.isEmpty() || !FSDM)
        return;
    selectLanguage(PreferredLanguage(*FSDM, code));
}

void TFLogin::DBLLangChange()
{
    if (!FSDM)
        return;
    Session& s = FSDM->session;
    // The two fields are set together: EN gives "en" and a foreign language, while an empty choice
    // gives "tr" and no foreign language.
    s.SessionLanguage = sessionLanguageOf(chosenLanguage());
    s.IsForeignLanguage = s.SessionLanguage != QLatin1String("tr");
}

bool TFLogin::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed here. The result comes from the base class, so the line edit
    // still handles its own focus loss unless the base stops it.
    if (watched == EUserKodu && event->type() == QEvent::FocusOut) {
        try {
            EUserKoduExit();
        } catch (const AbortFlowException&) {
        }
    }
    return TFormML::eventFilter(watched, event);
}

void TFLogin::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad arrives with KeypadModifier, so that bit is ignored. Enter with
    // Shift, Ctrl or Alt goes to the base class.
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        TFormML::keyPressEvent(event);
        return;
    }
    event->accept();
    QWidget* focus = focusWidget();
    // Enter presses the focused button, so on Cancel it asks about leaving instead of signing in.
    // qobject_cast gives null for a null focus, and control then reaches focusNextChild.
    if (auto* button = qobject_cast<QPushButton*>(focus)) {
        button->click();
        return;
    }
    // In the code and password fields Enter is "&Ok": from the code it moves
    // to the password, from the password it signs in, so a clerk types code,
    // Enter, password, Enter. Elsewhere it moves to the next field.
    if (focus == EUserKodu || focus == ESifre) {
        BtnOkClick();
        return;
    }
    focusNextChild();
}

void TFLogin::showFailure(const QString& text, QLineEdit* field)
{
    // The field is focused before the message appears, so the cursor is already in place when it
    // closes. An abort raised by ShowError ends here, and the caller goes on to its own return.
    if (field) {
        field->setFocus();
        field->selectAll();
    }
    try {
        ShowError(text);
    } catch (const AbortFlowException&) {
    }
}

void TFLogin::BtnOkClick()
{
    if (!FSDM)
        return;
    try {
        FSDM->session.UserLevel = 0;
        const QString code = EUserKodu->text().trimmed();
        if (code.isEmpty()) {
            showFailure(QStringLiteral("Kullanıcı Kodunu Giriniz"), EUserKodu);
            return;
        }
        // With the cursor in the code field this is only the step to the password. After a failure
        // that sends the cursor back to the code, the next Enter therefore moves to the password
        // again before anything is signed in.
        if (focusWidget() == EUserKodu) {
            EUserKoduExit();
            ESifre->setFocus();
            ESifre->selectAll();
            return;
        }
        // The previous user's windows must close before beforeSignIn, which may close the database
        // they were opened on. Both calls give their own message on refusal.
        if (!leavePreviousUser(code))
            return;
        if (!beforeSignIn())
            return;
        // Kept in a variable because forcedPasswordChange needs the same text as the old password.
        const QString typed = ESifre->text();
        const LoginResult r = SignIn(*FSDM, {code, typed, chosenLanguage()});
        if (!r.ok) {
            showFailure(r.message, r.focus == LoginResult::Password ? ESifre : EUserKodu);
            return;
        }
        // The labels of the chosen language, before any window of the
        // session (the password change included) is shown.
        LoadLabelDictionary();
        // SignIn has already succeeded at this point, so a refused password change has to be
        // undone by signOutAgain. Just returning would leave the user signed in behind an open
        // login window.
        if (r.mustChangePassword && !forcedPasswordChange(code, typed)) {
            signOutAgain();
            return;
        }
        // Once set, reject() closes the window without asking.
        m_signedIn = true;
        ESifre->clear();
        accept();
    } catch (const AbortFlowException&) {
    }
}

bool TFLogin::leavePreviousUser(const QString& code)
{
    // There is no previous user at the first sign-in. Codes are compared after normalizeText, so
    // spellings it maps to the same text count as the same user, whose windows stay open.
    if (m_previousUser.isEmpty() || normalizeText(m_previousUser) == normalizeText(code))
        return true;
    // Nothing the previous user opened serves the next one: every window
    // closes first (pending edits asked about), and the next openings
    // check the new user's rights.
    if (CloseSessionWindows(window()))
        return true;
    // m_previousUser is kept, so the next attempt goes through the same check.
    ShowMsg(QStringLiteral("Açık bir pencere kapatılmadı; başka bir kullanıcıyla giriş için önce o pencereyi kapatınız."));
    return false;
}

bool TFLogin::forcedPasswordChange(const QString& userCode, const QString& typed)
{
    ShowMsg(QStringLiteral("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız."));
    TFSifreD dialog(this);
    dialog.Modal = true;
    dialog.EUser->setText(userCode);
    // The password just typed is the old one; the user sets the new one only.
    dialog.EUser->setReadOnly(true);
    dialog.EESifre->setText(typed);
    dialog.EYSifre->setFocus();
    // Accepting the dialog is not enough; changed() must also report a new password.
    return dialog.exec() == QDialog::Accepted && dialog.changed();
}

void TFLogin::signOutAgain()
{
    // Back at the login: the user who did not set a password is not signed in.
    Session& s = FSDM->session;
    // As in FormShow, the record is written before the session fields are cleared.
    RecordAccess(*FSDM, QStringLiteral("P"));
    s.UserLevel = 0;
    s.UserCode.clear();
    s.GroupCode.clear();
    s.UserID = 0;
    // DB carries its own copy of the user's code and id; clearing the session alone would leave
    // the database object naming this user.
    FSDM->DB.eUserCode.clear();
    FSDM->DB.eUserID = 0;
    ClearUserDetails(s);
    // The hook is optional. It is called after the fields above are cleared, so its receiver finds
    // a signed-out session.
    if (uiHooks().sessionChanged)
        uiHooks().sessionChanged();
    ESifre->clear();
    ESifre->setFocus();
}

void TFLogin::BtnCancelClick() { reject(); }

void TFLogin::reject()
{
    if (m_signedIn) {
        TFormML::reject();
        return;
    }
    if (FSDM)
        FSDM->session.UserLevel = 0;
    // Starts as false, so an aborted question counts as No and the window stays open.
    bool leave = false;
    try {
        leave = Confirm(QStringLiteral("Program Kapanacaktır ; Emin misiniz ?"));
    } catch (const AbortFlowException&) {
    }
    if (leave)
        TFormML::reject();
}

// ----------------------------------------------------------------- TFLogin2

TFLogin2::TFLogin2(QWidget* parent)
    : TFLogin(parent)
{
    setObjectName(QStringLiteral("FLogin2"));
    setWindowTitle(QStringLiteral("Login"));
    const bool turkish = IsTurkishLocale();
    // One holder for combo and button makes them a single form row, and lets afterShow hide both
    // through DBLSIRKET->parentWidget().
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    LblSirket = new QLabel(turkish ? QStringLiteral("Şirket") : QStringLiteral("Company"), this);
    DBLSIRKET = new QComboBox(holder);
    DBLSIRKET->setObjectName(QStringLiteral("DBLSIRKET"));
    DBLSIRKET->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    KeepUntranslated(DBLSIRKET);
    LblSirket->setBuddy(DBLSIRKET);
    BtnTanimla = new QPushButton(turkish ? QStringLiteral("&Tanımla") : QStringLiteral("&Define"), holder);
    BtnTanimla->setObjectName(QStringLiteral("BtnTanimla"));
    BtnTanimla->setDefault(false);
    BtnTanimla->setAutoDefault(false);
    row->addWidget(DBLSIRKET, 1);
    row->addWidget(BtnTanimla);
    // The company comes first: it decides which database the user code is
    // looked up in.
    m_form->insertRow(0, LblSirket, holder);
    // The company leads the keyboard order, while the define button comes after Cancel, out of the
    // way of the usual code and password entry.
    setTabOrder(DBLSIRKET, EUserKodu);
    setTabOrder(BtnCancel, BtnTanimla);
    connect(BtnTanimla, &QPushButton::clicked, this, &TFLogin2::BtnTanimlaClick);
}

// One function object serves the whole program. It is returned by reference, so assigning to the
// result installs the window, and an empty function means none is installed.
std::function<void(QWidget*)>& TFLogin2::companyListWindow()
{
    static std::function<void(QWidget*)> open;
    return open;
}

void TFLogin2::afterShow()
{
    // Hiding the row also switches off the database change: beforeSignIn tests DBLSIRKET with
    // isVisibleTo and then keeps the connection in use.
    const bool on = ReadMachineConfigStr(QStringLiteral("LOGIN"), QStringLiteral("LOGINDE SIRKET SECIMI AKTIF"),
                                         QStringLiteral("1"))
        == QLatin1String("1");
    LblSirket->setVisible(on);
    DBLSIRKET->parentWidget()->setVisible(on);
    if (!on)
        return;
    TMorvianDB& setup = FSDM->DBSetup;
    // n.ok() tells an empty table from a failed query, so a failed count does not add a row.
    const SqlResult n = setup.exec(QStringLiteral("SELECT COUNT(*) FROM SIRKETLER"));
    if (n.ok() && n.first().toInt() == 0 && FSDM->DB.open()) {
        // The list starts with the database in use.
        ConnectionString current = FSDM->DB.connectionString();
        // Sealed on a local copy before toString(), so the stored row carries the sealed password
        // and not the one held by the connection.
        current.sealPassword();
        // The name is cut to 50 characters. A failed insert is reported but does not stop the list
        // from being filled below.
        const SqlResult w = setup.exec(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI, SIRKETCS) VALUES (?, ?)"),
                                       {FSDM->DB.databaseName().left(50), current.toString()});
        if (!w.ok())
            ShowMsg(w.error.message);
    }
    fillCompanies();
}

void TFLogin2::fillCompanies()
{
    // The choice is remembered by SIRKETID, with -1 for none, because positions shift when
    // companies are added or renamed.
    const int kept = DBLSIRKET->currentIndex() >= 0 ? DBLSIRKET->currentData().toInt() : -1;
    DBLSIRKET->clear();
    m_connections.clear();
    const SqlResult r = FSDM->DBSetup.exec(
        QStringLiteral("SELECT SIRKETID, SIRKETADI, SIRKETCS FROM SIRKETLER ORDER BY SIRKETADI, SIRKETID"));
    int current = -1;
    for (const QVariantList& row : r.rows) {
        const int id = row.value(0).toInt();
        const QString cs = row.value(2).toString();
        DBLSIRKET->addItem(row.value(1).toString(), id);
        m_connections.insert(id, cs);
        // The first row that matches the open database wins; later rows are no longer parsed. A
        // blank connection string never matches, but its company is still listed.
        if (current < 0 && !cs.trimmed().isEmpty() && FSDM->DB.isOpen()
            && sameTarget(ConnectionString::parse(cs), FSDM->DB.connectionString()))
            current = DBLSIRKET->count() - 1;
    }
    const int keptIndex = kept >= 0 ? DBLSIRKET->findData(kept) : -1;
    // The earlier choice goes before the company of the open database. With that company at index
    // 0 and the kept id now at index 2, the result is 2; if the kept id is gone it is 0. Without
    // either, nothing is selected.
    DBLSIRKET->setCurrentIndex(keptIndex >= 0 ? keptIndex : current);
}

bool TFLogin2::beforeSignIn()
{
    if (!DBLSIRKET->isVisibleTo(this) || DBLSIRKET->currentIndex() < 0)
        return true;
    // An id without an entry gives an empty string, which like a blank SIRKETCS means staying on
    // the present database.
    const QString cs = m_connections.value(DBLSIRKET->currentData().toInt()).trimmed();
    if (cs.isEmpty())
        return true;
    TFSDM& f = *FSDM;
    const QString name = DBLSIRKET->currentText();
    if (f.DB.isOpen() && sameTarget(ConnectionString::parse(cs), f.DB.connectionString())) {
        // Already connected, so no reconnect is needed. The name is updated only when an explicit
        // connection string is in force.
        if (!f.explicitConnectionString.isEmpty())
            f.chosenDatabaseName = name;
        return true;
    }
    // Both values are saved before the switch, so a failed open can go back to the former
    // database.
    const QString previousExplicit = f.explicitConnectionString;
    const QString previousChosen = f.chosenDatabaseName;
    f.DB.close();
    // Cached settings belong to the database they were read from.
    ConfigCacheClear();
    f.explicitConnectionString = cs;
    f.chosenDatabaseName = name;
    if (!f.DB.open()) {
        // The error text is taken before closing and reopening, which could replace lastError().
        // maskSecrets is applied because connection errors may quote parts of the connection
        // string.
        const QString why = maskSecrets(f.DB.lastError().message);
        f.explicitConnectionString = previousExplicit;
        f.chosenDatabaseName = previousChosen;
        f.DB.close();
        ConfigCacheClear();
        f.DB.open();
        try {
            ShowError(QStringLiteral("Veritabanına bağlanılamadı: ") + why);
        } catch (const AbortFlowException&) {
        }
        DBLSIRKET->setFocus();
        return false;
    }
    // A company another desk created may be a program version behind.
    MaintainDatabaseAtStart(f.DB);
    return true;
}

void TFLogin2::BtnTanimlaClick()
{
    try {
        if (!AskSystemPassword())
            return;
        if (!companyListWindow()) {
            ShowMsg(tx("Şirket tanımları penceresi bu kurulumda henüz yok.",
                       "The company list window is not installed yet."));
            return;
        }
        // The list is kept by whoever knows the system password, whatever
        // the level of the desk's last user.
        Session& s = FSDM->session;
        const int level = s.UserLevel;
        s.UserLevel = 9;
        // The destructor puts the old level back on leaving the block, also when the company
        // window ends with an exception. Resetting it by hand after the call would miss that case.
        struct Restore {
            Session& s;
            int level;
            ~Restore() { s.UserLevel = level; }
        } restore{s, level};
        companyListWindow()(this);
        fillCompanies();
    } catch (const AbortFlowException&) {
    }
}

} // namespace morvian
