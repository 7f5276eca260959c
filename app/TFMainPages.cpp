// The main window's pages: the home picture, the check-in page with the card
// box and the open visits, the important days, the settings page and the
// SQL trace; and what the window does when it is first shown.
#include "TFMain.h"
#include "members/account/AccountChanges.h"
#include "members/card/TFUYEMISAFIR.h"
#include "members/door/VisitRules.h"

#include "core/Dictionary.h"
#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "core/Secrets.h"
#include "core/TDDSet.h"
#include "app/TFDM.h"
#include "framework/DDSetModel.h"
#include "framework/Skins.h"
#include "framework/SqlTracePanel.h"
#include "framework/StdGridProxy.h"
#include "framework/TFormML.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace morvian {

namespace {

Session& session() { return CurrentSession(); }


// Gives both lists the same behaviour: whole rows are selected and cells cannot be edited in
// place. The caller still has to set the model.
QTableView* makeGrid(QWidget* parent, const char* name)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QLatin1String(name));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(22);
    g->horizontalHeader()->setStretchLastSection(true);
    KeepUntranslated(g);
    return g;
}

// Answers one paint role for a row's colour. Debt tints the background and the other marked values
// colour the text, both in bold; an empty variant means this function has nothing to say for that
// role.
QVariant colourRole(VisitColour c, int role)
{
    switch (c) {
    case VisitColour::Debt:
        if (role == Qt::BackgroundRole)
            return QColor(255, 205, 205);
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case VisitColour::None: return {};
    // Wedding is red, Birthday dark red, and whatever else reaches this case dark blue.
    default:
        if (role == Qt::ForegroundRole)
            return c == VisitColour::Wedding ? QColor(Qt::red) : c == VisitColour::Birthday ? QColor(128, 0, 0) : QColor(0, 0, 128);
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
}

// One row of the column tables below, used to declare a dataset field.
struct VisitColumn {
    const char* field;
    const char* label;
    // Decides the field's kind too: a pattern such as "HH:mm" makes it a DateTime field, an empty
    // one a Text field.
    const char* format;
};

} // namespace

// Returns a reference to one shared opener, so the same call serves to install it and to use it.
// It is empty until installed, which OpenCheckIn tests.
TFMain::CheckInOpener& TFMain::checkInWindow()
{
    static CheckInOpener opener;
    return opener;
}

// Shared in the same way; buildMenu fills it only when nothing was installed before.
TFMain::ContractCheck& TFMain::contractCheck()
{
    static ContractCheck check;
    return check;
}

// Paints the picture in memory, so the home page has one even without a data folder.
QImage TFMain::BuiltInHomePicture()
{
    QImage image(1200, 750, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(24, 92, 112));
    sky.setColorAt(1, QColor(150, 206, 200));
    p.fillRect(image.rect(), sky);
    // Three pebbles and a line of water: a spa, without a photograph.
    p.setPen(Qt::NoPen);
    const QColor stones[] = {QColor(70, 70, 74), QColor(96, 96, 100), QColor(125, 124, 128)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(stones[i]);
        // Each stone lies 62 pixels above the last and is smaller: the first has its centre at
        // height 520 and radii 190 and 42, the third at 396 with radii 106 and 34.
        p.drawEllipse(QPointF(600, 520 - i * 62), 190 - i * 42, 42 - i * 4);
    }
    p.setPen(QPen(QColor(255, 255, 255, 120), 3));
    p.drawLine(140, 590, 1060, 590);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(96);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 235));
    p.drawText(QRect(0, 110, image.width(), 140), Qt::AlignCenter, QStringLiteral("Morvian SPA"));
    return image;
}

// Takes the desk's own file when it can be loaded and the built-in picture otherwise.
void TFMain::LoadHomePicture()
{
    // The member is declared as a plain QWidget, but buildHomePage makes it a QLabel and does so
    // before calling this.
    auto* home = static_cast<QLabel*>(TSAnaSayfa);
    const QString folder = DataFolder::home();
    QString file = folder.isEmpty() ? QString() : DataFolder::findCaseInsensitive(folder, QStringLiteral("AnaResim.JPG"));
    QImage image;
    // The order of the tests matters: loading is tried only for a file that was found and exists.
    if (file.isEmpty() || !QFile::exists(file) || !image.load(file)) {
        image = BuiltInHomePicture();
        // Saved so that the desk finds the file to replace with its own;
        // an unreadable file of that name is left alone.
        if (!folder.isEmpty() && (file.isEmpty() || !QFile::exists(file)))
            image.save(folder + QStringLiteral("/AnaResim.JPG"), "JPG", 90);
    }
    // Fits the picture into 900 by 560 without distortion; the built-in 1200 by 750 becomes 896 by
    // 560.
    home->setPixmap(QPixmap::fromImage(image.scaled(900, 560, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// The order of the calls is the order of the tabs. PCMain and m_trace must already be set.
void TFMain::buildPages(QTabWidget* pages)
{
    buildHomePage(pages);
    buildCheckInPage(pages);
    buildImportantDaysPage(pages);
    buildSettingsPage(pages);
    // The SQL trace, shown by "SQL Göster".
    TSSQL = m_trace;
    pages->addTab(m_trace, QStringLiteral("SQL"));
    // Hidden by index, which exists only after addTab; ShowSqlPage brings it back.
    pages->setTabVisible(pages->indexOf(m_trace), false);
    // Connected last because adding the first tab already changes the current page, and the
    // handler uses both datasets and widgets that would not exist yet.
    openListsWithTheirPages(pages);
}

// The home page: the club's picture.
void TFMain::buildHomePage(QTabWidget* pages)
{
    TSAnaSayfa = new QLabel(pages);
    TSAnaSayfa->setObjectName(QStringLiteral("TSAnaSayfa"));
    auto* home = static_cast<QLabel*>(TSAnaSayfa);
    home->setAlignment(Qt::AlignCenter);
    // A label with a picture otherwise asks for at least the picture's size, which would keep the
    // window from being made smaller.
    home->setMinimumSize(1, 1);
    LoadHomePicture();
    pages->addTab(TSAnaSayfa, QStringLiteral("Ana Sayfa"));
}

// Check-in: the card box first, where a clerk looks, then the visits of the day.
void TFMain::buildCheckInPage(QTabWidget* pages)
{
    TSGirisCikis = new QWidget(pages);
    TSGirisCikis->setObjectName(QStringLiteral("TSGirisCikis"));
    auto* gl = new QVBoxLayout(TSGirisCikis);
    auto* cardRow = new QHBoxLayout;
    auto* cardLabel = new QLabel(QStringLiteral("Kart No :"), TSGirisCikis);
    QFont big = cardLabel->font();
    // Relative to the system's font, so 10 points become 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    cardLabel->setFont(big);
    EKartNo = new QLineEdit(TSGirisCikis);
    EKartNo->setObjectName(QStringLiteral("EKartNo"));
    EKartNo->setFont(big);
    EKartNo->setMinimumWidth(280);
    EKartNo->setPlaceholderText(QStringLiteral("Kartı okutunuz"));
    auto* read = new QPushButton(QStringLiteral("Oku"), TSGirisCikis);
    read->setObjectName(QStringLiteral("BtnOku"));
    read->setFont(big);
    auto* again = new QPushButton(QStringLiteral("Yenile"), TSGirisCikis);
    again->setObjectName(QStringLiteral("BtnYenile"));
    auto* guests = new QPushButton(QStringLiteral("Üye Misafir"), TSGirisCikis);
    guests->setObjectName(QStringLiteral("BtnUyeMisafir"));
    connect(guests, &QPushButton::clicked, this, [this] {
        // Read at the click, so it is the row current at that moment. Without one, the guest
        // window is opened for member 0.
        const int row = CurrentVisitRow();
        IgnoreAbort([&] {
            TFUYEMISAFIR::OpenFor(row >= 0 ? tDBG->value(row, tDBG->fieldIndex(QStringLiteral("UYEID"))).toInt() : 0);
        });
    });
    cardRow->addWidget(cardLabel);
    cardRow->addWidget(EKartNo);
    cardRow->addWidget(read);
    cardRow->addStretch(1);
    cardRow->addWidget(again);
    cardRow->addWidget(guests);
    gl->addLayout(cardRow);
    connect(EKartNo, &QLineEdit::returnPressed, this, [this] { IgnoreAbort([this] { CardBoxEnter(); }); });
    connect(read, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { CardBoxEnter(); }); });
    connect(again, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { OpenVisits(); }); });
    // Creates tDBG and DBGGiris, which the lines below need.
    buildVisitList();
    // The balances of the list follow the accounts as the desk changes them.
    connect(&AccountChanges::instance(), &AccountChanges::changed, this, [this] {
        // A closed list needs no refresh here: showing its page reads it again.
        if (tDBG->isActive())
            IgnoreAbort([this] { OpenVisits(); });
    });
    gl->addWidget(DBGGiris, 1);
    pages->addTab(TSGirisCikis, QStringLiteral("Giriş Çıkış"));
}

// The list of the day's visits: its dataset, columns, balance texts and row colours.
void TFMain::buildVisitList()
{
    // Without FSDM the dataset has no connection, and OpenVisits then returns without doing
    // anything.
    tDBG = new TDDSet(this, FSDM ? &FSDM->DB : nullptr);
    tDBG->setObjectName(QStringLiteral("tDBG"));
    tDBG->eAllowedUpdateKinds = 0;
    static const VisitColumn columns[] = {
        {"TARIH", "Tarih", "dd.MM.yyyy"},        {"SAAT", "Geliş Saati", "HH:mm"},
        {"CIKISSAAT", "Çıkış Saati", "HH:mm"},   {"ADISOYADI", "Adı Soyadı", ""},
        {"TIP", "Durum", ""},                    {"ANAHTARNO", "Anahtar No", ""},
        {"EXTRABORCU", "Extra Borcu", ""},       {"BAKIYE", "Bakiye", ""},
        {"ODANO", "Oda No", ""},                 {"VIPSTATU", "Vip Statü", ""}};
    QStringList names;
    // Declares the fields in table order and collects their names in the same order, which then
    // becomes the column order of the grid.
    for (const VisitColumn& c : columns) {
        TField f;
        f.name = QLatin1String(c.field);
        f.label = QString::fromUtf8(c.label);
        f.displayFormat = QLatin1String(c.format);
        f.kind = QByteArray(c.format).isEmpty() ? schema::FieldKind::Text : schema::FieldKind::DateTime;
        // The two amounts carry no pattern and would otherwise be declared as text.
        if (f.name == QLatin1String("EXTRABORCU") || f.name == QLatin1String("BAKIYE"))
            f.kind = schema::FieldKind::Float;
        tDBG->declareField(f);
        names << f.name;
    }
    DBGGiris = makeGrid(TSGirisCikis, "DBGGiris");
    auto* model = new DDSetModel(tDBG, DBGGiris);
    model->setColumns(names);
    model->setReadOnly(true);
    auto* proxy = new StdGridProxy(DBGGiris);
    proxy->setSourceModel(model);
    // Looked up by name, so rearranging the table above does not break the cell rules below.
    const int extraCol = names.indexOf(QStringLiteral("EXTRABORCU"));
    const int balanceCol = names.indexOf(QStringLiteral("BAKIYE"));
    const int kindCol = names.indexOf(QStringLiteral("TIP"));
    // Supplies texts, alignment and colours that depend on the visit. The row counts in the
    // dataset, not on the screen, and the empty variant stands for cells and roles without a rule
    // here.
    proxy->cellData = [this, extraCol, balanceCol, kindCol](int row, int column, int role) -> QVariant {
        if (row < 0 || row >= tDBG->recordCount())
            return {};
        // The visit's kind is a stored code ("GIRIS"), found in the dictionary as its word "Giriş".
        if (role == Qt::DisplayRole && column == kindCol)
            return TranslateText(tDBG->value(row, tDBG->fieldIndex(QStringLiteral("TIP"))).toString());
        // Both amounts go through FormatBalance; its last argument tells the extra debt from the
        // balance.
        if (role == Qt::DisplayRole && (column == extraCol || column == balanceCol))
            return FormatBalance(tDBG->value(row, tDBG->fieldIndex(column == extraCol ? QStringLiteral("EXTRABORCU")
                                                                                      : QStringLiteral("BAKIYE")))
                                     .toDouble(),
                                 column == extraCol);
        if (role == Qt::TextAlignmentRole && (column == extraCol || column == balanceCol))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // Only the three colour and font roles go on, which spares the date comparison for all the
        // others.
        if (role != Qt::BackgroundRole && role != Qt::ForegroundRole && role != Qt::FontRole)
            return {};
        // Works on the row and not the column, so a whole line has one colour. EVLILIKT and
        // DTARIHI are not shown in the grid, yet the visit query has to deliver them for this.
        const VisitColour c = VisitRowColour(tDBG->value(row, tDBG->fieldIndex(QStringLiteral("BAKIYE"))),
                                             tDBG->value(row, tDBG->fieldIndex(QStringLiteral("EVLILIKT"))),
                                             tDBG->value(row, tDBG->fieldIndex(QStringLiteral("DTARIHI"))),
                                             appClock().today());
        return colourRole(c, role);
    };
    DBGGiris->setModel(proxy);
    buildVisitGrid();
    connect(DBGGiris, &QTableView::doubleClicked, this, [this, proxy](const QModelIndex& i) {
        // The clicked row is a position in the proxy and may differ from the dataset's once the
        // list is sorted or filtered; VisitExit expects the dataset's.
        IgnoreAbort([&] { VisitExit(proxy->mapToSource(i).row()); });
    });
}

// Important days: birthdays, anniversaries and ending memberships by the chosen list.
void TFMain::buildImportantDaysPage(QTabWidget* pages)
{
    TSOnemliGunler = new QWidget(pages);
    TSOnemliGunler->setObjectName(QStringLiteral("TSOnemliGunler"));
    auto* ol = new QVBoxLayout(TSOnemliGunler);
    auto* orow = new QHBoxLayout;
    orow->addWidget(new QLabel(QStringLiteral("Lütfen Seçiniz : "), TSOnemliGunler));
    CBOnemli = new QComboBox(TSOnemliGunler);
    CBOnemli->setObjectName(QStringLiteral("CBOnemli"));
    // The blank line takes index 0, which OpenImportantDays reads as all, so the captions start at
    // 1.
    CBOnemli->addItem(QString());
    CBOnemli->addItems(ImportantDaysCaptions());
    CBOnemli->setMinimumWidth(300);
    orow->addWidget(CBOnemli);
    LOnemliNot = new QLabel(TSOnemliGunler);
    LOnemliNot->setObjectName(QStringLiteral("LOnemliNot"));
    LOnemliNot->setStyleSheet(QStringLiteral("color: #a05000;"));
    orow->addWidget(LOnemliNot, 1);
    ol->addLayout(orow);
    // Connected after the lines were added, because adding the first one already changes the
    // index. From here on, changes made by code run the query as well.
    connect(CBOnemli, &QComboBox::currentIndexChanged, this, [this](int i) { IgnoreAbort([&] { OpenImportantDays(i); }); });
    tDBG2 = new TDDSet(this, FSDM ? &FSDM->DB : nullptr);
    tDBG2->setObjectName(QStringLiteral("tDBG2"));
    tDBG2->eAllowedUpdateKinds = 0;
    // Captions, not column names, and every date in the desk's one form.
    static const VisitColumn dayColumns[] = {
        {"KARTNO", "Kart No", ""},           {"ADI", "Adı", ""},
        {"SOYADI", "Soyadı", ""},            {"DTARIHI", "Doğum Tarihi", "dd.MM.yyyy"},
        {"EVLILIKT", "Evlilik Tarihi", "dd.MM.yyyy"}, {"UYEBASLAMA", "Üyelik Başlangıcı", "dd.MM.yyyy"},
        {"UYEBITIS", "Üyelik Bitişi", "dd.MM.yyyy"},  {"TEL", "Telefon", ""},
        {"CEP", "Cep Tel", ""}};
    QStringList dayNames;
    // Same scheme as the visit list: a pattern makes a date field, no pattern a text.
    for (const VisitColumn& c : dayColumns) {
        TField f;
        f.name = QLatin1String(c.field);
        f.label = QString::fromUtf8(c.label);
        f.displayFormat = QLatin1String(c.format);
        f.kind = QByteArray(c.format).isEmpty() ? schema::FieldKind::Text : schema::FieldKind::DateTime;
        tDBG2->declareField(f);
        dayNames << f.name;
    }
    DBGOnemli = makeGrid(TSOnemliGunler, "DBGOnemli");
    auto* model2 = new DDSetModel(tDBG2, DBGOnemli);
    model2->setColumns(dayNames);
    model2->setReadOnly(true);
    auto* proxy2 = new StdGridProxy(DBGOnemli);
    proxy2->setSourceModel(model2);
    // Colours whole rows by wedding day, birthday and end of membership. Only text colour and font
    // are answered, so no background is tinted in this list.
    proxy2->cellData = [this](int row, int, int role) -> QVariant {
        if (row < 0 || row >= tDBG2->recordCount()
            || (role != Qt::ForegroundRole && role != Qt::FontRole))
            return {};
        return colourRole(ImportantDayColour(tDBG2->value(row, tDBG2->fieldIndex(QStringLiteral("EVLILIKT"))),
                                             tDBG2->value(row, tDBG2->fieldIndex(QStringLiteral("DTARIHI"))),
                                             tDBG2->value(row, tDBG2->fieldIndex(QStringLiteral("UYEBITIS"))),
                                             appClock().today()),
                          role);
    };
    DBGOnemli->setModel(proxy2);
    ol->addWidget(DBGOnemli, 1);
    pages->addTab(TSOnemliGunler, QStringLiteral("Önemli Günler"));
}

// Settings: the skin, and fixing it as the user's own.
void TFMain::buildSettingsPage(QTabWidget* pages)
{
    TSAyarlar = new QWidget(pages);
    TSAyarlar->setObjectName(QStringLiteral("TSAyarlar"));
    auto* al = new QHBoxLayout(TSAyarlar);
    al->addWidget(new QLabel(QStringLiteral("Tema :"), TSAyarlar));
    CBTema = new QComboBox(TSAyarlar);
    CBTema->setObjectName(QStringLiteral("CBTema"));
    CBTema->addItems(skinNames());
    KeepUntranslated(CBTema);
    al->addWidget(CBTema);
    auto* fix = new QPushButton(QStringLiteral("Sabitle"), TSAyarlar);
    fix->setObjectName(QStringLiteral("BtnSabitle"));
    al->addWidget(fix);
    al->addStretch(1);
    // textActivated fires for a choice by the user, not for setCurrentIndex, so ApplyTheme can
    // move the box without being called again.
    connect(CBTema, &QComboBox::textActivated, this, [this](const QString& skin) { ApplyTheme(skin); });
    connect(fix, &QPushButton::clicked, this, [this] {
        IgnoreAbort([this] {
            const QString user = session().UserCode;
            // The choice is stored under the user code plus " Tema", the same key StartUp reads;
            // code "U1" gives "U1 Tema". Both places must build it alike.
            if (Confirm(user + translateMessage(QStringLiteral(" Kullanıcısı için ")) + CBTema->currentText()
                        + translateMessage(QStringLiteral(" Teması Varsayılan Olarak Belirlenecek ;Onaylayınız  ?"))))
                WriteConfig(QStringLiteral("Gorunum"), user + QStringLiteral(" Tema"), CBTema->currentText());
        });
    });
    pages->addTab(TSAyarlar, QStringLiteral("Ayarlar"));
}

// Each list is open only while its page is in front.
void TFMain::openListsWithTheirPages(QTabWidget* pages)
{
    // Runs on each change of page. Leaving a page closes its dataset, and coming back reads it
    // anew, so a list is current whenever it is shown.
    connect(pages, &QTabWidget::currentChanged, this, [this](int) {
        IgnoreAbort([this] {
            QWidget* w = PCMain->currentWidget();
            if (w == TSGirisCikis) {
                OpenVisits();
                // Puts the cursor in the card box, so a card can be read without a click.
                EKartNo->setFocus();
            } else {
                tDBG->close();
            }
            if (w == TSOnemliGunler)
                OpenImportantDays(CBOnemli->currentIndex());
            else
                tDBG2->close();
        });
    });
}

// Reads the list afresh for today and the present filter row. It serves the page change, the
// refresh button, changed accounts and a finished check-in.
void TFMain::OpenVisits()
{
    if (!tDBG->connection())
        return;
    const BoundFilter q = VisitListQuery(appClock().today(), VisitFilter());
    // Closed before the new text and parameters are set, then opened with them.
    tDBG->close();
    tDBG->setSqlText(q.condition, q.params);
    // A failed query is reported as a message and leaves the method normally.
    if (!tDBG->open())
        ShowMsg(tDBG->lastError().message);
}

// Reads the list that belongs to a line of the combo box and reports a failed query like
// OpenVisits.
void TFMain::OpenImportantDays(int line)
{
    if (!tDBG2->connection())
        return;
    bool missing = false;
    // A combo box without a selection reports -1, which qMax turns into 0, the line for all. The
    // query sets missing when the membership dates cannot be listed.
    const BoundFilter q = ImportantDaysQuery(*tDBG2->connection(), ImportantDays(qMax(0, line)), appClock().now(), &missing);
    // Emptied when nothing is missing, so an earlier notice does not stay.
    LOnemliNot->setText(missing ? translateMessage(QStringLiteral("Üyelik sözleşmeleri henüz kurulmadığı için üyelik tarihleri listelenemiyor."))
                                : QString());
    tDBG2->close();
    tDBG2->setSqlText(q.condition, q.params);
    if (!tDBG2->open())
        ShowMsg(tDBG2->lastError().message);
}

// Enter and "Oku" both end here. Outer spaces are dropped, a blank box does nothing, and the text
// goes on with member id 0 because the member is not known yet.
void TFMain::CardBoxEnter()
{
    const QString text = EKartNo->text().trimmed();
    if (text.isEmpty())
        return;
    OpenCheckIn(text, 0);
}

// Common way into the check-in window for the card box, the tool bar and a visit's double click.
// The caller gives a search text or a member id; the tool bar gives neither.
void TFMain::OpenCheckIn(const QString& searchText, int uyeId)
{
    // The lines below count on AbortFlow not returning, since calling an empty opener would throw
    // std::bad_function_call.
    if (!checkInWindow())
        AbortFlow(QStringLiteral("Kart giriş çıkış penceresi bu kurulumda yok."));
    checkInWindow()(searchText, uyeId);
    // After the opener returns, because a check-in or exit made there changes the list.
    OpenVisits();
    // The next card read replaces what the box holds.
    EKartNo->setFocus(Qt::OtherFocusReason);
    EKartNo->selectAll();
}

// Takes a dataset row and gives up quietly if it is out of range, if the visit already has an exit
// time, or if the question is answered with no.
void TFMain::VisitExit(int row)
{
    if (row < 0 || row >= tDBG->recordCount())
        return;
    // A filled exit time means the member has already left.
    if (!tDBG->value(row, tDBG->fieldIndex(QStringLiteral("CIKISSAAT"))).isNull())
        return;
    if (!Confirm(QStringLiteral("Üye Çıkışı Yapılsın mı ?")))
        return;
    // The member himself, not a card number typed again.
    OpenCheckIn(QString(), tDBG->value(row, tDBG->fieldIndex(QStringLiteral("UYEID"))).toInt());
}

// Gives an empty string, not an error, when there is no database or the table SUBELER does not
// exist.
QString TFMain::OtelConStr()
{
    if (!FSDM || !FSDM->DB.tableExists(QStringLiteral("SUBELER")))
        return {};
    // Stored sealed; the connection needs it readable.
    const QString stored = FSDM->DB.exec(QStringLiteral("SELECT MAX(HOTELCONNSTR) FROM SUBELER")).first().toString();
    // A text that cannot be unsealed also ends as an empty string. MAX yields one row even for an
    // empty table; its null becomes an empty text.
    return Secrets::unseal(stored).value_or(QString());
}

// Applies the skin and moves the settings page's box to it, as StartUp calls this without the box
// being touched. A name the box does not hold leaves the box as it was.
void TFMain::ApplyTheme(const QString& skin)
{
    applySkin(skin, false);
    const int i = CBTema->findText(skin);
    if (i >= 0)
        CBTema->setCurrentIndex(i);
}

// Needs the company database and does nothing without it. Tables, tool bar, theme and window size
// are dealt with first; the agenda and the contract check, which may open windows, come at the
// end.
void TFMain::StartUp()
{
    if (!FSDM)
        return;
    ReadConfigStr(QStringLiteral("SPA"), QStringLiteral("Pesin Hesap Oda No"), QStringLiteral("T9999"));
    // Written at every start, so a value stored in between does not survive the next one.
    WriteConfig(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"), QStringLiteral("0"));
    // Brings the page and the tracing in line with the menu's check mark; without the menu item
    // both are off.
    ShowSqlPage(mnuSQLGoster && mnuSQLGoster->isChecked());
    SeedStartTables(FSDM->DB);
    // The tool bar
    ApplyToolBarSettings();
    // The colour theme: the user's own, else the skin of the day
    const QString own = ReadConfigStr(QStringLiteral("Gorunum"), session().UserCode + QStringLiteral(" Tema"), QString());
    // The user's stored theme wins; an empty setting falls back to the skin chosen by today's
    // date.
    ApplyTheme(own.isEmpty() ? TFSDM::skinOfTheDay(appClock().today()) : own);
    // A page that is already in front causes no page change, so its list has to be opened here.
    if (PCMain->currentWidget() == TSGirisCikis) {
        OpenVisits();
        EKartNo->setFocus();
    }
    // The desk works on the whole screen: the window is maximised, and
    // its normal size is the screen too, for a display without a window
    // manager, where nothing would maximise it.
    if (QScreen* scr = screen())
        setGeometry(scr->availableGeometry());
    // Adds the maximised flag and keeps the other state flags.
    setWindowState(windowState() | Qt::WindowMaximized);
    // Gives the connection a string up front; TFDM asks for it again before connecting whenever
    // hotelConnectionString is set.
    if (FDM)
        FDM->MorvianDB1.setConnectionString(OtelConStr());
    // The spa agenda at once for the users who want it
    if (ReadConfigStr(QStringLiteral("SPA"), session().UserCode + QStringLiteral(" - Acilista SPA ekrani gelsin"),
                      QStringLiteral("0"))
        == QLatin1String("1")) {
        // Goes through the tool bar button, so an agenda whose button is disabled is not opened.
        if (QAction* spa = findChild<QAction*>(QStringLiteral("tbSPA")); spa && spa->isEnabled())
            spa->trigger();
    }
    // Cards whose contracts ended are offered for passivation
    if (ReadConfigStr(QStringLiteral("SPA"), QStringLiteral("Baslangicda otomatik uye pasife alma sistemi devrede"),
                      QStringLiteral("0"))
            == QLatin1String("1")
        && contractCheck())
        IgnoreAbort([] { contractCheck()(true); });
}

} // namespace morvian
