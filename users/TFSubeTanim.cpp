/*
 * Edits the branches of SUBELER on a tabbed record page. The constructor declares the list columns
 * plus hidden ones for the record page, then buildTabs takes the editors made for them out of the
 * base's form and lays them out on three tabs. The connection strings and the logo are not bound
 * to editors, so showConnections and showLogo redraw them whenever the data set reports a change.
 * Their tools put the row in edit through putInEdit before they write to it. BeforeListPost seals
 * the connection strings and passwords of the row.
 */
#include "TFSubeTanim.h"

#include "BranchService.h"
#include "TFConnectionDialog.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "framework/DDSetBinding.h"
#include "framework/DisplayFormat.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace morvian {

namespace {


// Ties a column name to the label it gets on a tab. Both are UTF-8 literals and go through str()
// before use.
struct Caption {
    const char* field;
    const char* label;
};

// Record page fields by tab and column, in the order they are laid out.
const QList<QList<Caption>>& generalColumns()
{
    // Each inner list becomes one label and editor pair of grid columns. The lengths matter as
    // well: buildGeneralTab works out the logo's place from the first list (14 fields) and the
    // third (10).
    static const QList<QList<Caption>> columns = {
        {{"SUBEKODU", "Şube Kodu"}, {"SUBEADI", "Şube Adı"}, {"SIRKETKODU", "Şirket Kodu"}, {"FIRMAID", "Firma"},
         {"TEL", "Tel"}, {"FAX", "Fax"}, {"ADRES1", "Adres 1"}, {"ADRES2", "Adres 2"}, {"IL", "Şehir"},
         {"ILCE", "İlçe"}, {"WEB", "Web Adresi"}, {"EMAIL", "E-Mail Adresi"}, {"KILITTARIHI", "İşlem Kilit Tarihi"},
         {"SAYIMKILITTARIHI", "Sayım Kilit Tarihi"}},
        {{"YETKILI", "Yetkili"}, {"YAZUNVANI", "Yazışma Ünvanı"}, {"GENELMUDUR", "Genel Müdür"},
         {"MUHASEBE", "Muhasebe"}, {"SATINALMA", "Satın Alma"}, {"ONBURO", "Ön Büro"}, {"COST", "Cost"},
         {"PERSONEL", "Personel"}, {"ORTAK", "Ortak"}},
        {{"SUBEVD", "Vergi Dairesi"}, {"SUBEVDNO", "Vergi No"}, {"TSICILNO", "Tic.Sicil No"},
         {"MERSISNO", "Mersis No"}, {"SUBETEL", "Fatura Tel"}, {"SUBEFAX", "Fatura Fax"},
         {"SUBEADRES", "Fatura Adresi"}, {"SUBEPKODU", "Posta Kodu"}, {"SUBEIL", "Fatura Şehir"},
         {"SUBEILCE", "Fatura İlçe"}},
    };
    return columns;
}

// The groups are matched by position with the titles in buildInvoiceTab, E-Fatura first and
// E-Arşiv second. A further group needs a further title there.
const QList<QList<Caption>>& invoiceColumns()
{
    static const QList<QList<Caption>> columns = {
        {{"EFATURA_GONETIKET", "Gönderici Etiketi"}, {"EFATURA_PKUTUSU", "Posta Kutusu"},
         {"EFATURA_WSDL", "WSDL Adresi"}, {"EFATURA_KULLANICI", "Kullanıcı Adı"}, {"EFATURA_PAROLA", "Parola"},
         {"EFATURA_PREFIKS", "Fatura Ön Sabiti"}},
        {{"EARSIV_WSDL", "WSDL Adresi"}, {"EARSIV_KULLANICI", "Kullanıcı Adı"}, {"EARSIV_PAROLA", "Parola"},
         {"EARSIV_PREFIKS", "Fatura Ön Sabiti"}, {"EARSIV_KASAKODU", "Kasa Kodu"}},
    };
    return columns;
}

// Kept apart from the other field lists because these columns are declared without a standard
// editor. buildConnectionTab makes a read-only box for each and files it in m_connectionBoxes
// under the column name.
const QList<Caption>& connectionCaptions()
{
    static const QList<Caption> captions = {{"HOTELCONNSTR", "Otel Conn.String"},
                                            {"PERSONELCONNSTR", "Pers.Conn.String"},
                                            {"QRVCONNSTR", "QRV.Conn.String"},
                                            {"PRAVINDOCONNSTR", "Klinik Conn.String"},
                                            {"DTSCONNSTR", "DTS Conn.String"}};
    return captions;
}

// The labels hold Turkish letters, which a Latin-1 conversion would garble.
QString str(const char* s) { return QString::fromUtf8(s); }

} // namespace

TFSubeTanim::TFSubeTanim(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FSubeTanim"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Şube Tanımları");
    d.table = QStringLiteral("SUBELER");
    d.order = QStringLiteral("SUBEKODU");
    StdColumn id = column(QStringLiteral("SUBEID"), QStringLiteral("Sube Id"));
    id.visible = false;
    id.onRecordPage = false;
    d.columns = {id,
                 column(QStringLiteral("SUBEKODU"), QStringLiteral("Şube Kodu"), {}, 90),
                 column(QStringLiteral("SUBEADI"), QStringLiteral("Şube Adı"), {}, 260),
                 column(QStringLiteral("TEL"), QStringLiteral("Telefon"), {}, 130),
                 column(QStringLiteral("FAX"), QStringLiteral("Fax"), {}, 130),
                 column(QStringLiteral("SIRKETKODU"), QStringLiteral("Şirket Kodu"), {}, 110)};
    // The pointer returned leads into d.columns and holds only until the next append, which may
    // move the list's storage. Use it at once and do not keep it.
    auto hidden = [&d](const QString& field, const QString& label) {
        StdColumn c = column(field, label);
        c.visible = false;
        d.columns << c;
        return &d.columns.last();
    };
    // Every field of the record page that the list does not show.
    QStringList listed;
    // Taken before hidden() adds to the list, so it holds just the columns declared above.
    for (const StdColumn& c : d.columns)
        listed << c.field;
    // The check keeps a column from being declared twice: SUBEKODU, SUBEADI, SIRKETKODU, TEL and
    // FAX are skipped here, while ILCE is added as a hidden column.
    for (const auto* tab : {&generalColumns(), &invoiceColumns()})
        for (const QList<Caption>& group : *tab)
            for (const Caption& c : group)
                if (!listed.contains(str(c.field))) {
                    StdColumn* col = hidden(str(c.field), str(c.label));
                    // The entries of this combo come later, from fillFirms.
                    if (col->field == QLatin1String("FIRMAID"))
                        col->editor = StdEditor::Combo;
                    // The ending matches both lock dates, KILITTARIHI and SAYIMKILITTARIHI.
                    if (col->field.endsWith(QLatin1String("KILITTARIHI")))
                        col->format = QStringLiteral("dd.MM.yyyy");
                }
    // Belongs to no caption list, yet has to be declared so that buildConnectionTab finds an
    // editor to place beside the test button.
    hidden(QStringLiteral("SUBEIPNO"), QStringLiteral("Şube IPNO"));
    // Connection strings and the logo have editors of their own.
    for (const Caption& c : connectionCaptions())
        hidden(str(c.field), str(c.label))->editor = StdEditor::None;
    hidden(QStringLiteral("LOGO"), QStringLiteral("Raporlarda Kullanılacak Logo"))->editor = StdEditor::None;
    d.size = QSize(1180, 700);
    declare(d);

    // Must follow declare(), since the tabs are filled with the editors that the declaration
    // produced.
    buildTabs();

    // AbortFlow throws before the row is removed, so a branch in use stays in the table. Without a
    // connection the check is skipped.
    tDBG->BeforeDelete = [](TDDSet& ds) {
        TMorvianDB* db = ds.connection();
        if (db && BranchInUse(*db, ds.value(QStringLiteral("SUBEID")).toInt()))
            AbortFlow(QStringLiteral("Bu Şube Kodu Kullanılmış Silinemez."));
    };
    // The session sees a changed branch row at once.
    auto reload = [](TDDSet&) {
        if (FSDM)
            ReloadSessionBranch(*FSDM);
    };
    tDBG->AfterPost = reload;
    tDBG->AfterDelete = reload;
    // Moving to another row and changing the current one both end in the same redraw. The boxes
    // and the picture would otherwise go on showing the branch that was current before.
    for (auto signal : {&TDDSet::currentChanged, &TDDSet::rowChanged})
        connect(tDBG, signal, this, [this] {
            showConnections();
            showLogo();
        });
    connect(tDBG, &TDDSet::opened, this, [this] {
        showConnections();
        showLogo();
    });
    // A change of state can change what the row holds without a move to another row, so the
    // unbound displays are refreshed here too.
    connect(tDBG, &TDDSet::stateChanged, this, [this] {
        showConnections();
        showLogo();
    });
}

namespace {

// An editor the base made for a declared column, taken out of the record
// page's form (with its label) to be placed on a tab.
QWidget* takeEditor(TFStdDev* window, QFormLayout* form, const QString& field, QLabel*& label)
{
    // The widgets are found by name: "ed" or "lbl" followed by the column, such as edTEL and
    // lblTEL. A column without an editor gives null, which callers take as nothing to place.
    QWidget* editor = window->findChild<QWidget*>(QStringLiteral("ed") + field);
    label = window->findChild<QLabel*>(QStringLiteral("lbl") + field);
    if (!editor)
        return nullptr;
    int row = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(editor, &row, &role);
    if (row >= 0) {
        // takeRow hands the two layout items to the caller but leaves the widgets alive. Deleting
        // the items frees only these wrappers; the label and the editor live on and move to the
        // tab when they are added to its grid.
        const QFormLayout::TakeRowResult taken = form->takeRow(row);
        delete taken.labelItem;
        delete taken.fieldItem;
    }
    return editor;
}

// Groups of editors side by side, each a label and an editor per row.
void placeEditors(TFStdDev* window, QFormLayout* form, QGridLayout* grid, const QList<QList<Caption>>& groups)
{
    // Group g takes grid columns 2g for labels and 2g + 1 for editors, so the third group (g = 2)
    // stands in columns 4 and 5. The row number advances only after an editor was placed, so a
    // missing one leaves no gap.
    for (int g = 0; g < groups.size(); ++g) {
        int row = 0;
        for (const Caption& c : groups[g]) {
            QLabel* label = nullptr;
            QWidget* editor = takeEditor(window, form, str(c.field), label);
            if (!editor)
                continue;
            if (label) {
                // Replaces the label made from the list's caption. TEL is "Telefon" in the list
                // and becomes "Tel:" on the tab.
                label->setText(str(c.label) + QLatin1Char(':'));
                grid->addWidget(label, row, g * 2, Qt::AlignRight | Qt::AlignVCenter);
            }
            grid->addWidget(editor, row, g * 2 + 1);
            ++row;
        }
        // Only the editor columns take up spare width; the labels keep their own.
        grid->setColumnStretch(g * 2 + 1, 1);
    }
}

QWidget* tabPage(QWidget* parent, const QString& name)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

} // namespace

// The record page's editors move onto the tabs Genel, Bağlantı and
// E-Fatura / E-Arşiv.
void TFSubeTanim::buildTabs()
{
    // Without the base's form layout no tabs are built. ImgLogo then stays null and
    // m_connectionBoxes empty, and the display methods have to cope with both.
    auto* lc = findChild<QWidget*>(QStringLiteral("LC"));
    auto* form = lc ? qobject_cast<QFormLayout*>(lc->layout()) : nullptr;
    if (!form)
        return;
    // The builders pull their editors out of the form one by one. The tab widget goes into the
    // same form last, as a row across both of its columns.
    PCKayit = new QTabWidget(lc);
    PCKayit->setObjectName(QStringLiteral("PCKayit"));
    PCKayit->addTab(buildGeneralTab(form), QStringLiteral("Genel"));
    PCKayit->addTab(buildConnectionTab(form), QStringLiteral("Bağlantı"));
    PCKayit->addTab(buildInvoiceTab(form), QStringLiteral("E-Fatura / E-Arşiv"));
    form->addRow(PCKayit);
}

// Genel: the branch's own data, its tax data and officers, and the logo.
QWidget* TFSubeTanim::buildGeneralTab(QFormLayout* form)
{
    QWidget* general = tabPage(PCKayit, QStringLiteral("TSGenel"));
    auto* generalLayout = new QVBoxLayout(general);
    auto* generalGrid = new QGridLayout;
    generalGrid->setHorizontalSpacing(10);
    generalGrid->setVerticalSpacing(5);
    placeEditors(this, form, generalGrid, generalColumns());
    generalLayout->addLayout(generalGrid);
    // With 14 fields in the first group and 10 in the third, the box starts at row 10 and spans 14
    // - 10 = 4 rows, in columns 4 and 5. It so fills the space below the tax data without making
    // the grid taller in rows. If the third group grew as long as the first, no rows would be left
    // for it.
    QGroupBox* logoBox = buildLogoBox(general);
    // The logo sits under the third column (tax data), beside the officers.
    generalGrid->addWidget(logoBox, generalColumns()[2].size(), 4, generalColumns()[0].size() - generalColumns()[2].size(), 2,
                           Qt::AlignTop);
    generalLayout->addStretch(1);
    return general;
}

// The logo used in reports, with its copy, paste, file and clear buttons.
QGroupBox* TFSubeTanim::buildLogoBox(QWidget* parent)
{
    auto* logoBox = new QGroupBox(QStringLiteral("Raporlarda Kullanılacak Logo"), parent);
    logoBox->setObjectName(QStringLiteral("GBLogo"));
    auto* logoLayout = new QHBoxLayout(logoBox);
    logoLayout->setContentsMargins(6, 4, 6, 4);
    ImgLogo = new QLabel(logoBox);
    ImgLogo->setObjectName(QStringLiteral("ImgLogo"));
    ImgLogo->setFixedSize(200, 64);
    ImgLogo->setAlignment(Qt::AlignCenter);
    ImgLogo->setFrameShape(QFrame::StyledPanel);
    ImgLogo->setBackgroundRole(QPalette::Base);
    ImgLogo->setAutoFillBackground(true);
    KeepUntranslated(ImgLogo);
    logoLayout->addWidget(ImgLogo);
    auto* logoButtons = new QGridLayout;
    // The handler is a member pointer captured by value, because the click comes long after this
    // function has returned. It runs under IgnoreAbort since the logo tools stop through
    // AbortFlow, for example when there is no row.
    auto button = [this](QWidget* parent, const QString& name, const QString& text, void (TFSubeTanim::*handler)()) {
        auto* b = new QPushButton(text, parent);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, handler] { IgnoreAbort([&] { (this->*handler)(); }); });
        return b;
    };
    logoButtons->addWidget(button(logoBox, QStringLiteral("BtnLogoKopyala"), QStringLiteral("Kopyala"), &TFSubeTanim::LogoCopy), 0, 0);
    logoButtons->addWidget(button(logoBox, QStringLiteral("BtnLogoYapistir"), QStringLiteral("Yapıştır"), &TFSubeTanim::LogoPaste), 0, 1);
    logoButtons->addWidget(button(logoBox, QStringLiteral("BtnLogoDosyadan"), QStringLiteral("Dosyadan"), &TFSubeTanim::LogoFromFile), 1, 0);
    logoButtons->addWidget(button(logoBox, QStringLiteral("BtnLogoTemizle"), QStringLiteral("Temizle"), &TFSubeTanim::LogoClear), 1, 1);
    logoLayout->addLayout(logoButtons);
    logoLayout->addStretch(1);
    return logoBox;
}

// Bağlantı: the connection strings, shown without their passwords and
// changed through their dialog, and the branch's address with its test.
QWidget* TFSubeTanim::buildConnectionTab(QFormLayout* form)
{
    QWidget* connections = tabPage(PCKayit, QStringLiteral("TSBaglanti"));
    auto* connGrid = new QGridLayout(connections);
    connGrid->setHorizontalSpacing(10);
    int row = 0;
    for (const Caption& c : connectionCaptions()) {
        const QString field = str(c.field);
        auto* label = new QLabel(str(c.label) + QLatin1Char(':'), connections);
        label->setObjectName(QStringLiteral("lbl") + field);
        // Shown without its password; changed only through the dialog.
        auto* box = new QLineEdit(connections);
        box->setObjectName(QStringLiteral("ed") + field);
        box->setReadOnly(true);
        KeepUntranslated(box);
        m_connectionBoxes.insert(field, box);
        auto* define = new QPushButton(QStringLiteral("Tanımla"), connections);
        define->setObjectName(QStringLiteral("BtnTanimla") + field);
        // The column name is captured by value; the loop's variable is gone by the time the button
        // is clicked.
        connect(define, &QPushButton::clicked, this, [this, field] { IgnoreAbort([&] { DefineConnection(field); }); });
        connGrid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        connGrid->addWidget(box, row, 1);
        connGrid->addWidget(define, row, 2);
        ++row;
    }
    {
        QLabel* label = nullptr;
        // The address row and its test button exist only if the base made an editor for SUBEIPNO.
        // Otherwise BtnSubeTest stays null.
        if (QWidget* ip = takeEditor(this, form, QStringLiteral("SUBEIPNO"), label)) {
            if (label)
                connGrid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
            auto* ipRow = new QHBoxLayout;
            ipRow->setSpacing(8);
            ip->setMaximumWidth(200);
            ipRow->addWidget(ip);
            BtnSubeTest = new QPushButton(QStringLiteral("Şube Erişimini Test Et"), connections);
            BtnSubeTest->setObjectName(QStringLiteral("BtnSubeTest"));
            BtnSubeTest->setMinimumWidth(BtnSubeTest->sizeHint().width() + 16);
            connect(BtnSubeTest, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { TestBranchAccess(); }); });
            ipRow->addWidget(BtnSubeTest);
            ipRow->addStretch(1);
            connGrid->addLayout(ipRow, row, 1, 1, 2);
        }
    }
    connGrid->setColumnStretch(1, 1);
    // The five connection strings fill rows 0 to 4 and the address row 5. The stretch goes to row
    // 6, which keeps them all at the top.
    connGrid->setRowStretch(row + 1, 1);
    return connections;
}

// E-Fatura / E-Arşiv: the two services' settings side by side.
QWidget* TFSubeTanim::buildInvoiceTab(QFormLayout* form)
{
    QWidget* invoice = tabPage(PCKayit, QStringLiteral("TSEFatura"));
    auto* invoiceOuter = new QVBoxLayout(invoice);
    auto* invoiceLayout = new QHBoxLayout;
    invoiceOuter->addLayout(invoiceLayout);
    invoiceOuter->addStretch(1);
    const QStringList titles = {QStringLiteral("E-Fatura"), QStringLiteral("E-Arşiv")};
    // Each group is passed as a list of one, so its labels and editors take columns 0 and 1 of the
    // box's own grid.
    for (int g = 0; g < invoiceColumns().size(); ++g) {
        auto* box = new QGroupBox(titles[g], invoice);
        auto* grid = new QGridLayout(box);
        placeEditors(this, form, grid, {invoiceColumns()[g]});
        invoiceLayout->addWidget(box, 1);
    }
    return invoice;
}

// The firms are read when the list is shown, and the unbound displays get their first content
// here.
void TFSubeTanim::AfterShowList()
{
    fillFirms();
    showConnections();
    showLogo();
}

void TFSubeTanim::fillFirms()
{
    auto* combo = findChild<QComboBox*>(QStringLiteral("edFIRMAID"));
    TMorvianDB* db = tDBG->connection();
    if (!combo || !db)
        return;
    // The first entry is an empty text with a null value, so a branch can be left without a firm.
    // Texts and values are paired by position and have to grow together.
    QStringList texts = {QString()};
    QVariantList values = {QVariant()};
    // The second sort key gives firms of the same name a fixed order.
    const SqlResult r = db->exec(QStringLiteral("SELECT ID, ADI FROM SUBEFIRMALAR ORDER BY ADI, ID"));
    for (const QVariantList& row : r.rows) {
        values << row.value(0).toInt();
        texts << row.value(1).toString().trimmed();
    }
    KeepUntranslated(combo);
    DDSetBinding::setValueList(combo, texts, values);
    // The combo has a new set of entries, so the record is shown again to select the current row's
    // firm among them.
    recordBinding()->refresh();
}

void TFSubeTanim::showConnections()
{
    const bool onRow = tDBG->isActive() && tDBG->recNo() >= 0;
    for (auto it = m_connectionBoxes.cbegin(); it != m_connectionBoxes.cend(); ++it) {
        // Without a current row the boxes are emptied, so no string of another branch stays in
        // view.
        const QString stored = onRow ? tDBG->value(it.key()).toString() : QString();
        const ConnectionString cs = OpenStoredConnectionString(stored);
        QString shown = cs.toMaskedString();
        // The masked form is followed by a fixed mask when a password is stored. The user sees
        // that there is one, but not what it is.
        if (cs.has(QStringLiteral("password")))
            shown += QStringLiteral(";password=") + DisplayFormat::secretMask();
        it.value()->setText(shown);
        // Long strings are shown from their beginning and not from their end.
        it.value()->setCursorPosition(0);
    }
}

void TFSubeTanim::showLogo()
{
    if (!ImgLogo)
        return;
    const bool onRow = tDBG->isActive() && tDBG->recNo() >= 0;
    QImage image;
    // A null column or bytes that are no picture leave the image null, which clears the label
    // below.
    if (onRow)
        image.loadFromData(tDBG->value(QStringLiteral("LOGO")).toByteArray());
    if (image.isNull()) {
        ImgLogo->setPixmap(QPixmap());
        return;
    }
    // The label is 200 by 64, so the picture is fitted into 196 by 60 with its proportions kept.
    // One of 400 by 300 is scaled by 0.2, the smaller of 196/400 and 60/300, and appears as 80 by
    // 60.
    ImgLogo->setPixmap(QPixmap::fromImage(
        image.scaled(ImgLogo->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFSubeTanim::putInEdit()
{
    // A new row may be filled in even while it has no record number, hence the exception for
    // Insert.
    if (tDBG->recNo() < 0 && tDBG->state() != DataSetState::Insert)
        AbortFlow(QStringLiteral("Kayıt Yok!"));
    // The change right is asked for only when a row in Browse is about to be opened. A row already
    // in Edit or Insert goes on as it is.
    if (tDBG->state() == DataSetState::Browse) {
        if (!rights().yenile)
            AbortFlow(QStringLiteral("Yetkiniz Yok"));
        tDBG->edit();
    }
}

void TFSubeTanim::DefineConnection(const QString& column)
{
    // The name goes straight into value() and setValue(), so anything but a branch connection
    // column is turned away first.
    if (!BranchConnectionColumns().contains(column))
        return;
    // Comes before the dialog, so a user without the change right is stopped before seeing it. If
    // the dialog is then cancelled, the row stays in edit.
    putInEdit();
    const std::optional<QString> chosen = TFConnectionDialog::Edit(this, tDBG->value(column).toString());
    if (!chosen)
        return;
    // An empty answer is stored as NULL. Nothing is posted here; the string waits in the row until
    // the row itself is saved.
    tDBG->setValue(column, chosen->isEmpty() ? QVariant() : QVariant(SealConnectionString(*chosen)));
    showConnections();
}

bool TFSubeTanim::TestBranchAccess()
{
    auto* box = findChild<QLineEdit*>(QStringLiteral("edSUBEIPNO"));
    // The box is read before the data set, so an address just typed can be tested before the row
    // is saved.
    const QString address = box ? box->text() : tDBG->value(QStringLiteral("SUBEIPNO")).toString();
    const QString name = tDBG->recNo() >= 0 ? tDBG->value(QStringLiteral("SUBEADI")).toString().trimmed() : QString();
    const bool ok = CanReachBranch(address);
    // The result also colours the address box, green when the branch answered and red when it did
    // not.
    if (box) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, ok ? QColor(144, 238, 144) : QColor(255, 120, 120));
        box->setPalette(p);
    }
    ShowMsg(name + translateMessage(ok ? QStringLiteral(" Adlı Subeye Bağlandı") : QStringLiteral(" Adlı Subeye Bağlanılamadı")));
    return ok;
}

void TFSubeTanim::LogoCopy()
{
    QImage image;
    // Copying only reads the row, so it needs neither edit mode nor the change right.
    if (tDBG->recNo() >= 0)
        image.loadFromData(tDBG->value(QStringLiteral("LOGO")).toByteArray());
    if (!image.isNull())
        QApplication::clipboard()->setImage(image);
}

void TFSubeTanim::LogoPaste()
{
    // The clipboard is looked at before putInEdit, so pasting without a picture does not open the
    // row for editing.
    const QImage image = QApplication::clipboard()->image();
    if (image.isNull())
        return;
    putInEdit();
    // The clipboard gives pixels and not a file, so they are encoded here. PNG keeps them without
    // loss.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    tDBG->setValue(QStringLiteral("LOGO"), bytes);
    showLogo();
}

void TFSubeTanim::LogoFromFile()
{
    putInEdit();
    QString file;
    // A cancelled choice returns with the row still in edit, since putInEdit has already run.
    if (!prompt().chooseFile({FileChoiceKind::Open, translateMessage(QStringLiteral("Logo")),
                              QStringLiteral("Jpeg Resim (*.jpg *.jpeg)"), QString()},
                             file))
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        AbortFlow(QStringLiteral("Dosya açılamadı : ") + file);
    // The bytes are decoded only to prove that they form a picture. What is stored is the file's
    // own content, so a JPEG is not compressed a second time.
    const QByteArray bytes = f.readAll();
    if (QImage::fromData(bytes).isNull())
        AbortFlow(QStringLiteral("Resim okunamadı : ") + file);
    // The post below writes the whole row, including other changes still pending in it.
    tDBG->setValue(QStringLiteral("LOGO"), bytes);
    // The picture is saved at once; the row stays open for more changes.
    tDBG->post();
    tDBG->edit();
    showLogo();
}

void TFSubeTanim::LogoClear()
{
    putInEdit();
    // The column becomes NULL and not an empty array. Unlike a logo from a file, the change is not
    // posted here and can still be cancelled with the row.
    tDBG->setValue(QStringLiteral("LOGO"), QVariant());
    showLogo();
}

// Covers strings that reached the row by another way than DefineConnection, as well as the
// passwords typed into the E-Fatura / E-Arşiv editors. Null columns are passed over, and a field
// is written only if sealing changed its text.
void TFSubeTanim::BeforeListPost(TDDSet& ds)
{
    // Secrets go to the table sealed; a value sealed already stays as it is.
    for (const QString& column : BranchConnectionColumns()) {
        const QVariant v = ds.value(column);
        if (v.isNull())
            continue;
        const QString sealed = SealConnectionString(v.toString());
        if (sealed != v.toString())
            ds.setValue(column, sealed.isEmpty() ? QVariant() : QVariant(sealed));
    }
    // A password is sealed as a single value, while a connection string goes through its own
    // sealing function.
    for (const QString& column : BranchPasswordColumns()) {
        const QVariant v = ds.value(column);
        if (v.isNull())
            continue;
        const QString sealed = SealSecretValue(v.toString());
        if (sealed != v.toString())
            ds.setValue(column, sealed);
    }
}

} // namespace morvian
