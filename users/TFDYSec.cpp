/*
 * Lets the user choose, create or move the company database this desk opens, on SQLite files or on
 * a PostgreSQL server. The first show loads the stored connection settings into the boxes and
 * lists what each engine offers. Select and Create take the engine from the page shown, ask for
 * confirmation, store the choice through writeChoice and then call followChoice, which reloads the
 * settings and reconnects the shared data module FSDM. The window is accepted only after that
 * succeeds, and a user who was signed in is then sent to a new sign-in. The checks rely on
 * ShowError leaving by AbortFlowException, which the click handlers catch, so code after a failed
 * check does not run.
 */
#include "TFDYSec.h"

#include "framework/Desk.h"
#include "Session.h"
#include "core/ConnectionString.h"
#include "core/DataFolder.h"
#include "core/DeskMove.h"
#include "core/Dialect.h"
#include "core/Dictionary.h"
#include "core/Messages.h"
#include "core/Secrets.h"
#include "core/ServerChoice.h"
#include "framework/WindowOpener.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace morvian {

namespace {

// Both texts are read as UTF-8, so Turkish letters in plain char literals survive. The locale is
// asked on each call, not remembered.
QString tx(const char* turkish, const char* english)
{
    return IsTurkishLocale() ? QString::fromUtf8(turkish) : QString::fromUtf8(english);
}

// FormShow reads the company to preselect from this section, and BtnCreateClick blanks and
// restores "Database Name" in it while a server company is being made.
const QString kServerSection = QStringLiteral("SQL Server Params");

// The test is on the end of the name, ignoring case: "Books.DB" counts, "books.sqlite-journal"
// does not. ".sqlite3" needs its own entry because such a name does not end in ".sqlite".
bool isDatabaseFile(const QString& name)
{
    for (const char* suffix : {".sqlite", ".sqlite3", ".db"})
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

// Called before ShowError, since nothing after that call runs. Selecting the whole text lets the
// user type over the refused value at once.
void focusField(QLineEdit* field)
{
    field->setFocus();
    field->selectAll();
}

} // namespace

TFDYSec::TFDYSec(QWidget* parent)
    : TFormML(parent)
{
    setObjectName(QStringLiteral("FDYSec"));
    setWindowTitle(QStringLiteral("Database Operations"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // chooseWhileConnecting keeps this window on the stack, and the click handlers go on using
    // members after accept(), so closing must not delete it.
    ml().freeOnClose = false;
    ml().NoShowInWindowList = true;
    const bool turkish = IsTurkishLocale();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 10);
    outer->setSpacing(10);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    buildFilePage(turkish);
    buildServerPage(turkish);
    outer->addWidget(PageControl1, 1);
    buildCreateBox(turkish);
    outer->addWidget(GBCreate);
    outer->addLayout(buildButtons(turkish));

    // The connections come after the build methods because they need the buttons and lists those
    // create. A double click on a file or a company takes the same path as Select, confirmation
    // included; the slot simply drops the arguments the signals carry.
    connect(BtnShowDBs, &QPushButton::clicked, this, &TFDYSec::BtnShowDBsClick);
    connect(BtnSelect, &QPushButton::clicked, this, &TFDYSec::BtnSelectClick);
    connect(BtnCreate, &QPushButton::clicked, this, &TFDYSec::BtnCreateClick);
    connect(BtnMove, &QPushButton::clicked, this, &TFDYSec::BtnMoveClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FileList, &QListWidget::itemDoubleClicked, this, &TFDYSec::BtnSelectClick);
    connect(DBGrid, &QTableWidget::cellDoubleClicked, this, &TFDYSec::BtnSelectClick);
    resize(520, 470);
}

// The page of the database files of this workstation (SQLite).
void TFDYSec::buildFilePage(bool turkish)
{
    TSFile = new QWidget(PageControl1);
    TSFile->setObjectName(QStringLiteral("TSFile"));
    auto* filePage = new QVBoxLayout(TSFile);
    filePage->setContentsMargins(10, 10, 10, 10);
    filePage->setSpacing(6);
    LblFolder = new QLabel(TSFile);
    // A folder name may hold characters such as "<"; plain text shows them as they are instead of
    // reading them as markup.
    LblFolder->setTextFormat(Qt::PlainText);
    LblFolder->setWordWrap(true);
    KeepUntranslated(LblFolder);
    FileList = new QListWidget(TSFile);
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->setSpacing(2);
    KeepUntranslated(FileList);
    auto* fileCaption = new QLabel(turkish ? QStringLiteral("Veri Tabanı Dosyası") : QStringLiteral("Database File"), TSFile);
    QFont bold = fileCaption->font();
    bold.setBold(true);
    fileCaption->setFont(bold);
    filePage->addWidget(fileCaption);
    filePage->addWidget(LblFolder);
    filePage->addWidget(FileList, 1);
    PageControl1->addTab(TSFile, QStringLiteral("SQLite"));
}

// The page of a database server shared by several desks (PostgreSQL): where
// it is, who signs in, and its company databases.
void TFDYSec::buildServerPage(bool turkish)
{
    TSServer = new QWidget(PageControl1);
    TSServer->setObjectName(QStringLiteral("TSServer"));
    auto* serverPage = new QVBoxLayout(TSServer);
    serverPage->setContentsMargins(10, 10, 10, 10);
    serverPage->setSpacing(8);
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    EServer = new QLineEdit(TSServer);
    EServer->setObjectName(QStringLiteral("EServer"));
    EServer->setToolTip(turkish ? QStringLiteral("Sunucunun adı ya da IP adresi, gerekirse iki nokta ve port: 127.0.0.1:5432")
                                : QStringLiteral("The server's name or IP address, with a colon and the port when needed: 127.0.0.1:5432"));
    EUser = new QLineEdit(TSServer);
    EUser->setObjectName(QStringLiteral("EUser"));
    EPassword = new QLineEdit(TSServer);
    EPassword->setObjectName(QStringLiteral("EPassword"));
    EPassword->setEchoMode(QLineEdit::Password);
    EInstall = new QLineEdit(TSServer);
    EInstall->setObjectName(QStringLiteral("EInstall"));
    // Only a hint, not text in the box: serverConnection puts in the same name itself when the box
    // is left empty.
    EInstall->setPlaceholderText(QStringLiteral("morvian"));
    form->addRow(turkish ? QStringLiteral("SQL Server Adı") : QStringLiteral("SQL Server Name / IP"), EServer);
    form->addRow(turkish ? QStringLiteral("SQL Kullanıcı Adı") : QStringLiteral("SQL User Name"), EUser);
    form->addRow(turkish ? QStringLiteral("SQL Kullanıcı Şifresi") : QStringLiteral("SQL User Password"), EPassword);
    form->addRow(turkish ? QStringLiteral("Kurulum Veritabanı") : QStringLiteral("Installation Database"), EInstall);
    BtnShowDBs = new QPushButton(turkish ? QStringLiteral("Göster") : QStringLiteral("Show &DBs"), TSServer);
    BtnShowDBs->setObjectName(QStringLiteral("BtnShowDBs"));
    BtnShowDBs->setAutoDefault(false);
    BtnMove = new QPushButton(turkish ? QStringLiteral("Bu Masanın Verilerini Sunucuya Taşı")
                                      : QStringLiteral("Move This Desk's Data to the Server"),
                              TSServer);
    BtnMove->setObjectName(QStringLiteral("BtnMove"));
    BtnMove->setAutoDefault(false);
    BtnMove->setToolTip(turkish ? QStringLiteral("Bu masanın kendi veritabanını, aşağıda adı yazılan yeni şirket olarak sunucuya kopyalar.")
                                : QStringLiteral("Copies this desk's own database to the server as the new company named below."));
    auto* showRow = new QHBoxLayout;
    showRow->addWidget(BtnMove);
    showRow->addStretch(1);
    showRow->addWidget(BtnShowDBs);
    form->addRow(showRow);
    serverPage->addLayout(form);
    DBGrid = new QTableWidget(0, 1, TSServer);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setHorizontalHeaderLabels({turkish ? QStringLiteral("Şirket Veritabanı") : QStringLiteral("Company Database")});
    DBGrid->horizontalHeader()->setStretchLastSection(true);
    DBGrid->verticalHeader()->hide();
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cell text is later used as the company name by BtnSelectClick, so it must stay what the
    // server returned.
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    serverPage->addWidget(DBGrid, 1);
    PageControl1->addTab(TSServer, QStringLiteral("PostgreSQL"));
}

// The box that creates a new company database under a name.
void TFDYSec::buildCreateBox(bool turkish)
{
    GBCreate = new QGroupBox(turkish ? QStringLiteral("Yeni bir veritabanı yarat") : QStringLiteral("Create A New Database"),
                             this);
    GBCreate->setObjectName(QStringLiteral("GBCreate"));
    auto* createRow = new QHBoxLayout(GBCreate);
    createRow->setContentsMargins(10, 8, 10, 8);
    createRow->setSpacing(8);
    LblName = new QLabel(turkish ? QStringLiteral("Adı") : QStringLiteral("Name"), GBCreate);
    ENewName = new QLineEdit(GBCreate);
    ENewName->setObjectName(QStringLiteral("ENewName"));
    // The same limit is tested again in BtnCreateClick and BtnMoveClick, together with the allowed
    // characters.
    ENewName->setMaxLength(50);
    // The name becomes a file or schema name.
    ENewName->setPlaceholderText(turkish ? QStringLiteral("harf, rakam, _") : QStringLiteral("letters, digits, _"));
    LblName->setBuddy(ENewName);
    BtnCreate = new QPushButton(turkish ? QStringLiteral("Yarat") : QStringLiteral("Create"), GBCreate);
    BtnCreate->setObjectName(QStringLiteral("BtnCreate"));
    BtnCreate->setAutoDefault(false);
    createRow->addWidget(LblName);
    createRow->addWidget(ENewName, 1);
    createRow->addWidget(BtnCreate);
}

// Seç and Vazgeç.
QHBoxLayout* TFDYSec::buildButtons(bool turkish)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnSelect = new QPushButton(turkish ? QStringLiteral("&Seç") : QStringLiteral("&Select"), this);
    BtnSelect->setObjectName(QStringLiteral("BtnSelect"));
    BtnCancel = new QPushButton(turkish ? QStringLiteral("&Vazgeç") : QStringLiteral("&Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    for (QPushButton* b : {BtnSelect, BtnCancel}) {
        b->setMinimumWidth(96);
        // In a QDialog an auto-default button can be pressed by Enter from a line edit. It is
        // turned off for the five buttons of this window, so Enter in a box neither selects,
        // creates nor moves a database.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    return buttons;
}

// Runs the choice with reconnecting off, so followChoice only reloads the parameters and leaves
// the connections alone. After an accepted choice the database name just loaded becomes the target
// of the main connection; after a cancel the connection is left as it was.
void TFDYSec::chooseWhileConnecting(TFSDM& fsdm)
{
    // The window itself may reconnect through the same hook; it is not
    // opened twice.
    static bool choosing = false;
    if (choosing)
        return;
    choosing = true;
    bool chosen = false;
    {
        // The inner block destroys the window before the guard is released and the connection is
        // pointed.
        TFDYSec choice;
        choice.setReconnect(false);
        chosen = choice.exec() == QDialog::Accepted;
    }
    choosing = false;
    if (chosen)
        fsdm.SetConnectionTarget(fsdm.DB, fsdm.params.databaseName);
}

// The password is asked before anything is built, so a refusal creates no window. Direct
// construction, as in chooseWhileConnecting, does not ask for it.
QWidget* TFDYSec::createAfterSystemPassword(QWidget* parent)
{
    if (!AskSystemPassword())
        return nullptr;
    return new TFDYSec(parent);
}

void TFDYSec::RegisterWindowClass()
{
    // The namespace must be written out, because inside the class the plain name means this very
    // method. The line after ties the C++ type to the same registered name, so both ways of
    // opening meet the password guard.
    morvian::RegisterWindowClass(QStringLiteral("TFDYSec"), &TFDYSec::createAfterSystemPassword);
    detail::bindWindowClassType(std::type_index(typeid(TFDYSec)), QStringLiteral("TFDYSec"));
}

// The boxes are filled once, at the first show made by the program. Spontaneous events come from
// the window system, for example on restoring a minimized window, and must not overwrite what the
// user has typed; m_shown does the same for later shows. An abort during filling is caught here so
// that it does not travel into Qt's event handling.
void TFDYSec::showEvent(QShowEvent* event)
{
    TFormML::showEvent(event);
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    try {
        FormShow();
    } catch (const AbortFlowException&) {
    }
}

void TFDYSec::FormShow()
{
    if (!FSDM)
        return;
    TFSDM& f = *FSDM;
    f.LoadConnectionParams();
    // A server never chosen shows the usual local one, ready to change.
    EServer->setText(f.params.serverName.trimmed().isEmpty() ? QStringLiteral("127.0.0.1:5432") : f.params.serverName);
    EUser->setText(f.params.loginName);
    EPassword->setText(f.ReadDbPassword());
    EInstall->setText(f.params.installationDatabase);
    fillFiles();
    // "1" means server and is also taken when the key is missing; writeChoice stores "0" when a
    // file is chosen. The value decides which page is in front.
    const bool server = ReadDatabaseIniStr(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"),
                                           QStringLiteral("1"))
        == QLatin1String("1");
    PageControl1->setCurrentWidget(server ? TSServer : TSFile);
    // The quiet listing lets the window open without a message when the server cannot be reached
    // or the boxes are still empty. The stored company is then found ignoring case, so "ACME" in
    // the settings selects "acme" in the grid.
    if (server && listDatabases(true)) {
        const QString current = ReadDatabaseIniStr(kServerSection, QStringLiteral("Database Name"), QStringLiteral("SERVER"));
        for (int r = 0; r < DBGrid->rowCount(); ++r)
            if (DBGrid->item(r, 0)->text().compare(current, Qt::CaseInsensitive) == 0)
                DBGrid->selectRow(r);
    }
}

// Select and Create take their engine from this. BtnMoveClick does not ask, as its button sits on
// the server page and its target is always the server.
bool TFDYSec::serverPageShown() const { return PageControl1->currentWidget() == TSServer; }

// Gives the names with their suffix, as shown; BtnCreateClick strips it before comparing.
QStringList TFDYSec::listedFiles() const
{
    QStringList out;
    for (int i = 0; i < FileList->count(); ++i)
        out << FileList->item(i)->text();
    return out;
}

QStringList TFDYSec::listedDatabases() const
{
    QStringList out;
    for (int r = 0; r < DBGrid->rowCount(); ++r)
        out << DBGrid->item(r, 0)->text();
    return out;
}

// Lists the folder afresh and restores the selection by name. BtnCreateClick calls it again just
// before its duplicate check, so files added since the window opened are counted.
void TFDYSec::fillFiles()
{
    const QString folder = DataFolder::ensureFolder(QStringLiteral("DB"));
    LblFolder->setText(QDir::toNativeSeparators(folder));
    // Copied before clear(), which deletes the items.
    const QString kept = FileList->currentItem() ? FileList->currentItem()->text() : QString();
    FileList->clear();
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        // The setup database is shared by every company; it is not one.
        if (isDatabaseFile(name) && QFileInfo(name).completeBaseName().compare(QLatin1String("MORVIANSETUP"),
                                                                                Qt::CaseInsensitive)
                                        != 0)
            names << name;
    FileList->addItems(names);
    // With nothing selected before, the stored file is used, reduced to its bare name:
    // "DB/MORVIAN.sqlite" looks for "MORVIAN.sqlite". If no entry matches, nothing is selected and
    // Select asks for a choice.
    QString current = kept;
    if (current.isEmpty() && FSDM)
        current = QFileInfo(ReadDatabaseIniStr(FSDM->session.ModuleName, QStringLiteral("Veri Tabanı Dosyası"),
                                               QStringLiteral("DB/MORVIAN.sqlite")))
                      .fileName();
    for (int i = 0; i < FileList->count(); ++i)
        if (FileList->item(i)->text().compare(current, Qt::CaseInsensitive) == 0)
            FileList->setCurrentRow(i);
}

// Builds the connection from the boxes as they stand, without checking them; callers run
// requireServerAndUser first. It names the installation database but no schema, which BtnMoveClick
// adds for its target. An empty password box leaves the password key out altogether, and a filled
// one is put in sealed.
ConnectionString TFDYSec::serverConnection() const
{
    ConnectionString cs;
    cs.set(QStringLiteral("driver"), QStringLiteral("QPSQL"));
    SetServerAddress(cs, EServer->text());
    const QString install = EInstall->text().trimmed();
    cs.set(QStringLiteral("dbname"), install.isEmpty() ? QStringLiteral("morvian") : install);
    cs.set(QStringLiteral("user"), EUser->text().trimmed());
    if (!EPassword->text().isEmpty())
        cs.set(QStringLiteral("password"), Secrets::seal(EPassword->text()));
    return cs;
}

// Returning means that both boxes hold more than blanks, since each failed test ends in ShowError.
// The server is tested first, so with both empty the focus goes to the server box.
void TFDYSec::requireServerAndUser()
{
    if (EServer->text().trimmed().isEmpty()) {
        focusField(EServer);
        ShowError(tx("Lütfen SQL Server Adını veya IP Adresini Giriniz", "Please Enter Server Name or IP Address"));
    }
    if (EUser->text().trimmed().isEmpty()) {
        focusField(EUser);
        ShowError(tx("Lütfen SQL Server Kullanıcı Kodunu ve Şifresini Giriniz.", "Please Enter SQL User Name and Password"));
    }
}

// Fills the grid from the server and returns true only when the query succeeded. In quiet mode
// empty boxes and connection errors just give false; otherwise they are reported through
// ShowError. The grid is emptied before connecting, so after a failure it shows no companies of
// the previous server.
bool TFDYSec::listDatabases(bool quiet)
{
    if (quiet && (EServer->text().trimmed().isEmpty() || EUser->text().trimmed().isEmpty()))
        return false;
    requireServerAndUser();
    // The selected name is copied before setRowCount(0) deletes the cells, and is selected again
    // at the end if the server still lists it.
    const QString kept = DBGrid->currentRow() >= 0 && DBGrid->item(DBGrid->currentRow(), 0)
        ? DBGrid->item(DBGrid->currentRow(), 0)->text()
        : QString();
    DBGrid->setRowCount(0);
    // A connection of its own, local to this call, so listing another server leaves the desk's
    // main connection as it is.
    TMorvianDB server(QStringLiteral("DYSec"));
    server.setConnectionString(serverConnection());
    ShowWait(tx("Veritabanları listeleniyor...", "Listing the databases..."));
    const bool connected = server.open();
    // The setup database's schema holds none of a company's tables but is
    // left out by name as well.
    const SqlResult r = connected
        ? server.exec(server.dialect().companySchemasSql(), {FSDM ? FSDM->setupSchema.toLower() : QString()})
        : SqlResult();
    // Closed before the result is judged, so the wait text is gone on success and failure alike
    // and does not stand beside the error.
    CloseWait();
    if (!connected || !r.ok()) {
        if (!quiet)
            ShowError(QStringLiteral("Veritabanına bağlanılamadı: ")
                      + maskSecrets(connected ? r.error.message : server.lastError().message));
        return false;
    }
    for (const QVariantList& row : r.rows) {
        // The row count before inserting is the index of the new last row, which keeps the order
        // the query returned.
        const int at = DBGrid->rowCount();
        DBGrid->insertRow(at);
        DBGrid->setItem(at, 0, new QTableWidgetItem(row.value(0).toString()));
    }
    for (int i = 0; i < DBGrid->rowCount(); ++i)
        if (DBGrid->item(i, 0)->text() == kept)
            DBGrid->selectRow(i);
    return true;
}

void TFDYSec::BtnShowDBsClick()
{
    try {
        listDatabases(false);
    } catch (const AbortFlowException&) {
    }
}

QString TFDYSec::confirmText(const QString& name) const
{
    return IsTurkishLocale()
        ? QStringLiteral("Açılıştaki Varsayılan Olarak Seçilen Şirket : ") + name + QLatin1Char('\n')
            + QStringLiteral("Tüm Kullanıcılar Sisteme Tekrar Girdiğinde Bu Şirkette Çalışacaklar ! Emin misiniz ?")
        : QStringLiteral("Company opened by default at start : ") + name + QLatin1Char('\n')
            + QStringLiteral("All users will work in this company when they sign in again ! Are you sure ?");
}

// Stores the choice only; the running connections change in followChoice. For a file, name must
// carry its suffix: "acme.sqlite" is stored as "DB/acme.sqlite". Select passes the listed file
// name, while Create adds ".sqlite" to the typed one.
void TFDYSec::writeChoice(bool server, const QString& name)
{
    if (server) {
        // Sealed first, with the reason shown when it fails: nothing of the
        // choice is written then.
        Secrets::seal(EPassword->text());
        ServerChoice choice;
        choice.server = EServer->text().trimmed();
        choice.login = EUser->text().trimmed();
        choice.password = EPassword->text();
        choice.installation = EInstall->text().trimmed();
        choice.company = name;
        WriteServerChoice(FSDM ? FSDM->session.ModuleCode : 4096, choice, FSDM ? FSDM->session.InstanceWord : QString());
    } else {
        WriteDatabaseIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
        WriteDatabaseIni(FSDM->session.ModuleName, QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB/") + name);
    }
}

// Makes the running desk match the stored settings. With reconnecting off, true means only that
// the parameters were reloaded. Otherwise it means the main connection is open, because a failed
// open leaves through ShowError before the caller reaches accept().
bool TFDYSec::followChoice()
{
    TFSDM& f = *FSDM;
    // Cached settings and earlier overrides go first, among them the explicit string
    // BtnCreateClick may have set through pointAt. Otherwise the parameters loaded next could
    // still follow the old target.
    ConfigCacheClear();
    f.explicitConnectionString.clear();
    f.chosenDatabaseName.clear();
    f.LoadConnectionParams();
    if (!m_reconnect)
        return true;
    // Noted before anything is closed; with reconnecting off this line is not reached and the flag
    // keeps its value of false.
    m_needsSignIn = !f.session.UserCode.isEmpty();
    f.DB.close();
    // The setup database follows the engine of the company database.
    f.DBSetup.close();
    if (!f.DB.open())
        ShowError(QStringLiteral("Veritabanına bağlanılamadı: ") + maskSecrets(f.DB.lastError().message));
    MaintainDatabaseAtStart(f.DB);
    // The setup database is secondary here: if it does not open, its tables are skipped without a
    // message and the new company is still used. An abort while preparing the dictionary is
    // swallowed for the same reason.
    if (f.DBSetup.open()) {
        EnsureTables(schema::setupTables(), f.DBSetup);
        try {
            PrepareDictionaryTables();
        } catch (const AbortFlowException&) {
        }
    }
    // The rights of the previous database do not carry over: the user signs
    // in again in the new one.
    if (m_needsSignIn)
        f.session.UserLevel = 0;
    return true;
}

// Checks the boxes and the selection of the page shown, asks, stores the choice and reconnects, in
// that order. Until the question is answered with yes nothing has been written, so leaving earlier
// changes nothing.
void TFDYSec::BtnSelectClick()
{
    if (!FSDM)
        return;
    try {
        const bool server = serverPageShown();
        QString name;
        if (server) {
            if (EServer->text().trimmed().isEmpty()) {
                focusField(EServer);
                ShowError(tx("Önce Server Adını Yazınız", "Enter the server name first"));
            }
            if (EUser->text().trimmed().isEmpty()) {
                focusField(EUser);
                ShowError(tx("Önce User Adını Yazınız", "Enter the user name first"));
            }
            const int row = DBGrid->currentRow();
            // A current row can remain when nothing is selected any more, so both are tested. The
            // name is read from the row only after this test.
            if (row < 0 || !DBGrid->item(row, 0) || DBGrid->selectedItems().isEmpty())
                ShowError(tx("Önce Databaseleri Seçiniz", "List and select a database first"));
            name = DBGrid->item(row, 0)->text();
        } else {
            if (!FileList->currentItem() || FileList->selectedItems().isEmpty())
                ShowError(tx("Önce Databaseleri Seçiniz", "Select a database first"));
            name = FileList->currentItem()->text();
        }
        if (!AskYesNoCancel(confirmText(name)))
            return;
        writeChoice(server, name);
        if (followChoice()) {
            accept();
            signInAgainIfNeeded();
        }
    } catch (const AbortFlowException&) {
    }
}

// Refreshes the list, checks the name against it, points the connections at the chosen engine,
// creates the company and then follows it like Select. If the creation fails, the setting and the
// explicit connection string are put back and the window stays open.
void TFDYSec::BtnCreateClick()
{
    if (!FSDM)
        return;
    TFSDM& f = *FSDM;
    try {
        const bool server = serverPageShown();
        if (server) {
            requireServerAndUser();
            if (!listDatabases(false))
                return;
        } else {
            fillFiles();
        }
        const QString name = ENewName->text().trimmed();
        if (name.isEmpty()) {
            focusField(ENewName);
            ShowError(QStringLiteral("Please Enter New Database Name"));
        }
        // Names are compared ignoring case and, for files, without suffix: with "Acme.db" present,
        // "acme" is refused. The setup names are added by hand because the listings leave them
        // out, yet a company must not take them.
        QStringList listed = server ? listedDatabases() : QStringList();
        if (!server)
            for (const QString& file : listedFiles())
                listed << QFileInfo(file).completeBaseName();
        if (server)
            listed << f.setupSchema;
        else
            listed << QStringLiteral("MORVIANSETUP");
        for (const QString& l : listed)
            if (l.compare(name, Qt::CaseInsensitive) == 0) {
                focusField(ENewName);
                ShowError(QStringLiteral("Please Enter A Different Database Name"));
            }
        // The name becomes a file or schema name: nothing but letters,
        // digits and underscores reaches the engine.
        if (name.size() > 50 || !Dialect::isPlainIdentifier(name)) {
            focusField(ENewName);
            ShowError(tx("Şirket adında yalnızca harf, rakam ve alt çizgi kullanılabilir (en çok 50 karakter).",
                         "A company name may hold only letters, digits and underscores (at most 50 characters)."));
        }
        if (!AskYesNoCancel(confirmText(name)))
            return;

        // The new company is made on the engine of the page: the server typed
        // here, or the data folder (through the setup file when the desk is
        // on a server now).
        const QString previousExplicit = f.explicitConnectionString;
        // Three cases: on the server page the typed server is the target; on the file page of a
        // desk now on a server it is the setup file; on the file page of a desk already on SQLite
        // it stays empty and the connections are not touched.
        QString target;
        if (server)
            target = serverConnection().toString();
        else if (!f.DB.connectionString().isSqlite())
            target = QStringLiteral("driver=QSQLITE;file=DB/MORVIANSETUP.sqlite");
        // Both connections are closed and the cached settings dropped before the explicit string
        // changes, so nothing goes on working against the old engine. Used once to go to the
        // target and once to come back.
        auto pointAt = [&f](const QString& cs) {
            f.DB.close();
            f.DBSetup.close();
            ConfigCacheClear();
            f.explicitConnectionString = cs;
        };
        if (!target.isEmpty())
            pointAt(target);
        // The creation would ask again whether the new database opens at
        // start; the question above was that one.
        const QString section = server ? kServerSection : f.session.ModuleName;
        const QString key = server ? QStringLiteral("Database Name") : QStringLiteral("Veri Tabanı Dosyası");
        const QString before = ReadDatabaseIniStr(section, key, QString());
        WriteDatabaseIni(section, key, QString());
        bool made = false;
        // An abort is caught right here and not by the outer handler, so that the undo steps below
        // still run and made simply stays false.
        try {
            made = CreateCompanyDatabase(name);
        } catch (const AbortFlowException&) {
        }
        if (!made) {
            // The blanked setting gets its former value back first. The connection is turned back
            // only if it was turned at all, and reopened only when this window is the one that
            // reconnects.
            WriteDatabaseIni(section, key, before);
            if (!target.isEmpty()) {
                pointAt(previousExplicit);
                if (m_reconnect)
                    f.DB.open();
            }
            return;
        }
        writeChoice(server, server ? name : name + QStringLiteral(".sqlite"));
        if (!followChoice())
            return;
        accept();
        // Said after everything is written and the desk works on it.
        const QString doneText = IsTurkishLocale()
            ? name + QStringLiteral(" şirketi oluşturuldu; program artık bu şirkette çalışıyor.")
            : QStringLiteral("The company ") + name + QStringLiteral(" was created; the desk now works in it.");
        ShowMsg(m_needsSignIn ? doneText + (IsTurkishLocale() ? QStringLiteral(" Lütfen yeni şirkette tekrar giriş yapınız.")
                                                          : QStringLiteral(" Please sign in again in the new company."))
                              : doneText);
        signInAgainIfNeeded();
    } catch (const AbortFlowException&) {
    }
}

// The function is empty until someone assigns to it through the returned reference;
// signInAgainIfNeeded does nothing while it is empty.
std::function<void()>& TFDYSec::signInAgainHook()
{
    static std::function<void()> hook;
    return hook;
}

// The call is queued on the application object, so it runs from the event loop after the present
// handler has returned, and it does not depend on this dialog still existing.
void TFDYSec::signInAgainIfNeeded()
{
    // Once the dialog has gone: the login takes the desk over.
    if (m_needsSignIn && signInAgainHook())
        QMetaObject::invokeMethod(qApp, signInAgainHook(), Qt::QueuedConnection);
}

// The desk's own databases go to the server as the company named in the
// box; the desk then works there.
void TFDYSec::BtnMoveClick()
{
    if (!FSDM)
        return;
    TFSDM& f = *FSDM;
    try {
        requireServerAndUser();
        if (!f.DB.connectionString().isSqlite())
            ShowError(tx("Bu masa zaten bir sunucuda çalışıyor.", "This desk works on a server already."));
        const QString name = ENewName->text().trimmed();
        if (name.isEmpty() || name.size() > 50 || !Dialect::isPlainIdentifier(name)) {
            focusField(ENewName);
            ShowError(tx("Taşınacak şirketin adını yazınız (yalnızca harf, rakam ve alt çizgi, en çok 50 karakter).",
                         "Type the name of the company to move to (letters, digits and underscores, at most 50 characters)."));
        }
        ConnectionString target = serverConnection();
        // The schema is named in lower case: "Acme" typed in the box goes to the schema "acme",
        // while the messages keep the typed spelling.
        target.set(QStringLiteral("schema"), name.toLower());
        // The two-argument arg fills both places in one pass, so a "%2" inside the server text is
        // not replaced in turn. The places are numbered because the English sentence names the
        // company before the server.
        if (!AskYesNoCancel(tx("Bu masanın verileri %1 sunucusunda %2 şirketine taşınacak ve masa orada çalışacak. Emin misiniz?",
                               "This desk's data will be moved to the company %2 on the server %1, and the desk will work "
                               "there. Are you sure?")
                                .arg(EServer->text().trimmed(), name)))
            return;
        ShowWait(tx("Veriler taşınıyor...", "Moving the data..."));
        // The callback puts each progress line into the wait text while the copying runs.
        const DeskMoveResult moved = MoveDeskToServer(f, target, [](const QString& line) { SetWaitText(line); });
        CloseWait();
        if (!moved.ok())
            ShowError(tx("Taşınamadı, sunucuda hiçbir şey değişmedi: ", "Nothing was moved, the server is unchanged: ")
                      + maskSecrets(moved.error));
        // The rows counted on the target are added over the company and the setup tables: tables
        // with 10, 25 and 5 rows give 40. The table count in the message joins both lists in the
        // same way.
        qint64 rows = 0;
        for (const MovedTable& t : moved.company.tables + moved.setup.tables)
            rows += t.targetRows;
        if (!followChoice())
            return;
        accept();
        ShowMsg(tx("%1 tablo ve %2 satır taşındı; masa artık sunucudaki %3 şirketinde çalışıyor.",
                   "%1 tables and %2 rows were moved; the desk now works in the company %3 on the server.")
                    .arg(moved.company.tables.size() + moved.setup.tables.size())
                    .arg(rows)
                    .arg(name));
        signInAgainIfNeeded();
    } catch (const AbortFlowException&) {
        // An abort may come out of the move while the wait text is still up, so it is taken down
        // here too.
        CloseWait();
    }
}

} // namespace morvian
