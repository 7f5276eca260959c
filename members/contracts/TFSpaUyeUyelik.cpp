/*
 * Lists the contracts of KRUYEUYELIK and edits one of them on a record page with a field form, a
 * freeze tab and a row of totals. The constructor declares the list first, because the calculated
 * fields and the bound editors work on fields of its dataset. Names, card numbers and amounts that
 * the table does not hold are supplied while cells are drawn, with a cache for the names. Editors
 * are kept by field name, so that other methods can look them up. Pending freeze edits are posted
 * or cancelled through the freeze panel.
 */
#include "TFSpaUyeUyelik.h"
#include "framework/DateBoxes.h"

#include "ContractFreezePanel.h"
#include "ContractRules.h"
#include "members/card/MemberLookups.h"
#include "TFSpaUyeUyelikEditors.h"
#include "core/Clock.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "framework/DisplayFormat.h"
#include "framework/StdGridProxy.h"
#include "framework/WindowOpener.h"
#include "reports/ReportFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace morvian {

namespace {

const QString kDay = QStringLiteral("dd.MM.yyyy");
const QString kAmount = QStringLiteral(",0.00 ; -,0.00 ");
const QString kRate = QStringLiteral(",0.#### ; -,0.#### ");
const QString kTotal = QStringLiteral("#,##0.00; -#,##0.00;''");
// The contract's design, shipped into the window's own report folder.
const QString kContractDesign = QStringLiteral("SOZLESME.FR3");

// The fields that hold a member's id. In the list their cells show a name instead of the number,
// and the batch read in showNamesInList collects ids from all four.
const QStringList& memberFields()
{
    static const QStringList f = {QStringLiteral("UYEID"), QStringLiteral("DOUBLE_UYEID"),
                                  QStringLiteral("FATURA_UYEID"), QStringLiteral("REFERANS_UYEID")};
    return f;
}

// The member's card number, shown beside the name.
const QString kCardNumber = QStringLiteral("KARTNO");

// These names must match the columns in listColumns. A further name also needs its own branch
// where showNamesInList picks the figure, as the last branch there takes whatever is left.
const QStringList& calculatedFields()
{
    static const QStringList f = {QStringLiteral("TAKSIT_TUTAR"), QStringLiteral("TL_TUTAR"),
                                  QStringLiteral("TL_TAKSIT_TUTAR")};
    return f;
}

// A check box column for the list alone; the record page has its own editor for the field.
StdColumn flag(const QString& field, const QString& label, int width)
{
    StdColumn c = column(field, label, {}, width);
    c.editor = StdEditor::Check;
    c.onRecordPage = false;
    return c;
}

} // namespace

// One value for the whole program, returned by reference so that it can be set and cleared in
// place. 0 means that no member is waiting.
int& TFSpaUyeUyelik::PendingMemberId()
{
    static int member = 0;
    return member;
}

void TFSpaUyeUyelik::OpenNewContract(int memberId, QObject* opener)
{
    // Set before the window opens, so that the id is already there while the window makes its new
    // record.
    PendingMemberId() = memberId;
    QPointer<TFSpaUyeUyelik> w;
    OpenStdWindow(w, -1, {}, true, opener);
    // A window that never made its new record leaves nothing pending.
    PendingMemberId() = 0;
}

// The order matters: declare makes the fields that declareCalculatedFields then changes, and
// buildRecordTabs creates the editors and the freeze panel before wireRules runs.
TFSpaUyeUyelik::TFSpaUyeUyelik(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FSPAUYEUYELIK"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Sözleşme Listesi");
    d.table = QStringLiteral("KRUYEUYELIK");
    d.order = QStringLiteral("UUYELIKID DESC");
    d.columns = listColumns();
    d.size = QSize(1100, 680);
    declare(d);
    declareCalculatedFields();
    showNamesInList();
    buildRecordTabs();
    wireRules();
}

QList<StdColumn> TFSpaUyeUyelik::listColumns() const
{
    // Takes the column by value and returns the changed copy. The record page gets its editors
    // from buildFieldsPage, so a column left on that page would give its field a second editor.
    auto listOnly = [](StdColumn c) {
        c.onRecordPage = false;
        return c;
    };
    // The list shows UYELIKTIPI from UYELIKTIP in place of the stored type number.
    StdColumn type = listOnly(column(QStringLiteral("UTIPID"), QStringLiteral("Üyelik Tipi"), {}, 150));
    type.lookupTable = QStringLiteral("UYELIKTIP");
    type.lookupKey = QStringLiteral("UTIPID");
    type.lookupResult = QStringLiteral("UYELIKTIPI");
    StdColumn hidden = hiddenColumn(QStringLiteral("REFERANS_UYEID"));
    QList<StdColumn> out = {
        listOnly(column(QStringLiteral("UUYELIKID"), QStringLiteral("K.No"), {}, 55)),
        listOnly(column(QStringLiteral("SOZLESMENO"), QStringLiteral("Söz.No"), {}, 70)),
        listOnly(column(QStringLiteral("SOZLESMETARIHI"), QStringLiteral("Söz.Tarihi"), kDay, 80)),
        listOnly(column(QStringLiteral("UYEID"), QStringLiteral("Üye Adı Soyadı"), {}, 150)),
        listOnly(column(kCardNumber, QStringLiteral("Kart No"), {}, 80)),
        listOnly(column(QStringLiteral("DOUBLE_UYEID"), QStringLiteral("Duble Üye Adı Soyadı"), {}, 130)),
        listOnly(column(QStringLiteral("FATURA_UYEID"), QStringLiteral("Fatura Üye Adı Soyadı"), {}, 130)),
        type,
        listOnly(column(QStringLiteral("BTARIH"), QStringLiteral("Baş.Tarihi"), kDay, 80)),
        listOnly(column(QStringLiteral("STARIH"), QStringLiteral("Bit.Tarihi"), kDay, 80)),
        listOnly(column(QStringLiteral("FIILI_BTARIH"), QStringLiteral("Fiili Bit.Tarihi"), kDay, 90)),
        listOnly(column(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), kAmount, 85)),
        listOnly(column(QStringLiteral("DOVIZ"), QStringLiteral("Döviz"), {}, 45)),
        listOnly(column(QStringLiteral("KUR"), QStringLiteral("Kur"), kRate, 60)),
        listOnly(column(QStringLiteral("IND"), QStringLiteral("İnd%"), {}, 45)),
        listOnly(column(QStringLiteral("TAKSIT"), QStringLiteral("Taksit Sayısı"), {}, 55)),
        listOnly(column(QStringLiteral("TAKSIT_TUTAR"), QStringLiteral("Taksit Tutarı"), kAmount, 85)),
        listOnly(column(QStringLiteral("TL_TUTAR"), QStringLiteral("TL Tutar"), kAmount, 85)),
        listOnly(column(QStringLiteral("TL_TAKSIT_TUTAR"), QStringLiteral("TL Taksit Tutarı"), kAmount, 90)),
        listOnly(column(QStringLiteral("ODEME_GUNU"), QStringLiteral("Ödeme Günü"), {}, 55)),
        listOnly(column(QStringLiteral("GIRISSAYISI"), QStringLiteral("Giriş Sayısı"), {}, 55)),
        flag(QStringLiteral("AKTIF"), QStringLiteral("Aktif"), 45),
        listOnly(column(QStringLiteral("SATISPERSONEL"), QStringLiteral("Satış Personeli"), {}, 100)),
        listOnly(column(QStringLiteral("ACIKLAMA"), QStringLiteral("Sözleşme Ack."), {}, 140)),
        hidden,
        hiddenColumn(QStringLiteral("UYEINDID")),
        hiddenColumn(QStringLiteral("UYETAKSITID")),
        hiddenColumn(QStringLiteral("GIRISCIKISACK")),
    };
    return out;
}

void TFSpaUyeUyelik::declareCalculatedFields()
{
    // The list's columns made them fields; they are the window's, never
    // read or written.
    for (const QString& name : calculatedFields()) {
        // A name without a field is passed over. Clearing isData is what keeps these columns out
        // of reading and writing, since the table has no such columns.
        if (TField* f = tDBG->fieldMutable(name)) {
            f->kind = schema::FieldKind::Float;
            f->isData = false;
            f->readOnly = true;
        }
    }
    // The card number belongs to the member's card, not to the contract, so it is treated like the
    // calculated fields but as text.
    if (TField* f = tDBG->fieldMutable(kCardNumber)) {
        f->kind = schema::FieldKind::Text;
        f->isData = false;
        f->readOnly = true;
    }
}

// Member names and the calculated figures are the window's: names are read
// for the rows the list has fetched, a few hundred at a time, never the
// whole card table.
void TFSpaUyeUyelik::showNamesInList()
{
    // Called for single cells and roles, so it must stay cheap: figures are worked out from the
    // row's own values, and names come from m_names and m_cards after one batch read.
    listProxy()->cellData = [this](int row, int column, int role) -> QVariant {
        const QString field = listModel()->columns().value(column);
        const bool card = field == kCardNumber;
        const bool member = card || memberFields().contains(field);
        const bool figure = calculatedFields().contains(field);
        // Columns that are neither a member nor a figure get an invalid QVariant, which differs
        // from the empty text returned below for a cell without a member.
        if (!member && !figure)
            return {};
        // Figures are set to the right, names and card numbers to the left.
        if (role == Qt::TextAlignmentRole)
            return int((figure ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        auto at = [&](const QString& name) { return tDBG->value(row, tDBG->fieldIndex(name)); };
        if (figure) {
            // All three figures come from the row's amount, instalment count and rate, so they
            // follow a change of these values without being stored.
            const ContractFigures f = FiguresOf(at(QStringLiteral("TUTAR")), at(QStringLiteral("TAKSIT")),
                                                at(QStringLiteral("KUR")));
            const Money m = field == QLatin1String("TAKSIT_TUTAR") ? f.instalment
                            : field == QLatin1String("TL_TUTAR")   ? f.local
                                                                   : f.localInstalment;
            return DisplayFormat::amount(m, kAmount);
        }
        // The card number column has no id of its own and uses the main member's UYEID.
        const QVariant id = at(card ? QStringLiteral("UYEID") : field);
        if (id.isNull() || !tDBG->connection())
            return QString();
        // m_names alone tells whether an id has been asked for; m_cards is filled in the same read
        // and needs no test of its own.
        if (!m_names.contains(id.toInt())) {
            // Every id of the fetched rows not known yet, in one statement.
            QVariantList ids;
            // The limit is tested once per row, and a row can add four ids. From 499 the list can
            // thus grow to 503, and to 504 with the id added below, so 500 is not an exact
            // ceiling.
            for (int r = 0; r < tDBG->recordCount() && ids.size() < 500; ++r)
                for (const QString& f : memberFields()) {
                    const QVariant v = tDBG->value(r, tDBG->fieldIndex(f));
                    if (!v.isNull() && !m_names.contains(v.toInt()) && !ids.contains(QVariant(v.toInt())))
                        ids << v.toInt();
                }
            // The row being drawn may lie beyond the point where the loop stopped, so its id is
            // added here if it is not among those collected.
            if (!ids.contains(QVariant(id.toInt())))
                ids << id.toInt();
            // Every id is entered with an empty name before the read. An id that has no card, or a
            // read that returns no rows, is thereby remembered and does not send a new statement
            // each time the cell is drawn.
            for (const QVariant& v : ids)
                m_names.insert(v.toInt(), QString());
            const QString marks = QStringList(ids.size(), QStringLiteral("?")).join(QLatin1Char(','));
            for (const QVariantList& r :
                 tDBG->connection()
                     ->exec(QStringLiteral("SELECT UYEID, ADISOYADI, KARTNO FROM UYEKART WHERE UYEID IN (%1)").arg(marks), ids)
                     .rows) {
                m_names.insert(r.value(0).toInt(), r.value(1).toString().trimmed());
                m_cards.insert(r.value(0).toInt(), r.value(2).toString().trimmed());
            }
        }
        // An id without a card gives an empty text in both columns.
        return card ? m_cards.value(id.toInt()) : m_names.value(id.toInt());
    };
    // A saved contract may name a member the list has not seen.
    connect(tDBG, &TDDSet::opened, this, [this] {
        // Clearing also drops the empty names kept for ids without a card, so they are asked for
        // again after the dataset is opened.
        m_names.clear();
        m_cards.clear();
    });
}

// ---------------------------------------------------------------- record page

void TFSpaUyeUyelik::buildRecordTabs()
{
    // The record page must exist before its parts can be looked up by name and type below.
    ensureRecordPage();
    auto* lc = QObject::findChild<QWidget*>(QStringLiteral("LC"));
    auto* form = lc ? qobject_cast<QFormLayout*>(lc->layout()) : nullptr;
    auto* scroll = TSR->QObject::findChild<QScrollArea*>();
    QLayout* page = scroll ? scroll->parentWidget()->layout() : nullptr;
    // Without the form or the page layout nothing is built, neither editors nor freeze panel. That
    // is why later methods test Dondurmalar before using it.
    if (!form || !page)
        return;
    // All editors sit in one widget that takes a single row of the standard form.
    form->addRow(buildFieldsPage(lc));
    // The scroll area's parent is read here, while it is still the page; further down the scroll
    // area moves into a tab.
    auto* body = new QWidget(scroll->parentWidget());
    body->setObjectName(QStringLiteral("PSozlesme"));
    auto* l = new QVBoxLayout(body);
    l->setContentsMargins(0, 0, 0, 0);
    PCKayit = new QTabWidget(body);
    PCKayit->setObjectName(QStringLiteral("PCKayit"));
    l->addWidget(PCKayit, 1);
    // replaceWidget hands back the layout item of the replaced widget, and the caller owns it, so
    // the item is deleted. The scroll area itself lives on and is placed in the first tab.
    delete page->replaceWidget(scroll, body);
    auto* general = new QWidget(PCKayit);
    general->setObjectName(QStringLiteral("TSGenel"));
    auto* gl = new QVBoxLayout(general);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(scroll);
    PCKayit->addTab(general, QStringLiteral("Sözleşme"));
    Dondurmalar = new ContractFreezePanel(tDBG->connection(), PCKayit);
    PCKayit->addTab(Dondurmalar, QStringLiteral("Dondurmalar"));
    // A change made in the freeze panel reaches the contract through freezesChanged.
    connect(Dondurmalar, &ContractFreezePanel::freezesChanged, this, [this] { IgnoreAbort([this] { freezesChanged(); }); });
    // The totals are placed under the tabs, not inside one, so they stay in view on both.
    l->addWidget(buildTotals(body));
}

// Puts a caption and an editor into the grid, binds the editor to its field and files it in
// m_editors. Here column counts pairs: column 1 means grid column 2 for the caption and 3 for the
// editor. The object names are "ed" and "lbl" with the field name, as in edTUTAR and lblTUTAR.
void TFSpaUyeUyelik::addEditor(QGridLayout* grid, int row, int column, const QString& field, const QString& label,
                               QWidget* editor)
{
    editor->setObjectName(QStringLiteral("ed") + field);
    auto* caption = new QLabel(label + QLatin1Char(':'), grid->parentWidget());
    caption->setObjectName(QStringLiteral("lbl") + field);
    caption->setBuddy(editor);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(caption, row, column * 2);
    grid->addWidget(editor, row, column * 2 + 1);
    // The field gets the caption without its colon as its label.
    if (TField* f = tDBG->fieldMutable(field))
        f->label = label;
    recordBinding()->bind(editor, field);
    // memberBox and editorOf find the editor by this key, so a field can have only one editor; a
    // second insert would replace the first.
    m_editors.insert(field, editor);
}

QWidget* TFSpaUyeUyelik::buildFieldsPage(QWidget* parent)
{
    auto* fields = new QWidget(parent);
    fields->setObjectName(QStringLiteral("PAlanlar"));
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    // Only the editor columns, 1 and 3, take up extra width; the captions keep theirs.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    TMorvianDB* db = tDBG->connection();
    auto date = [fields] {
        auto* e = new DateBox(fields);
        e->setCalendarPopup(true);
        e->setDisplayFormat(kDay);
        e->setMaximumWidth(140);
        return e;
    };
    // Width 0 stands for no upper limit, so the line can grow with its column.
    auto line = [fields](int width = 0) {
        auto* e = new QLineEdit(fields);
        if (width > 0)
            e->setMaximumWidth(width);
        return e;
    };
    auto combo = [fields] { return new QComboBox(fields); };
    auto member = [fields, db] { return new ContractMemberBox(db, fields); };

    // r counts the rows of the left half. The two info labels and the "Duble" box take a row of
    // their own in the editor column, so they use r++ as well.
    int r = 0;
    auto* key = line(100);
    addEditor(grid, r++, 0, QStringLiteral("UUYELIKID"), QStringLiteral("K.No"), key);
    addEditor(grid, r++, 0, QStringLiteral("SOZLESMENO"), QStringLiteral("Söz.No"), line(160));
    addEditor(grid, r++, 0, QStringLiteral("SOZLESMETARIHI"), QStringLiteral("Söz.Tarihi"), date());
    addEditor(grid, r++, 0, QStringLiteral("UYEID"), QStringLiteral("Üye Adı Soyadı"), member());
    LUyeBilgi = new QLabel(fields);
    LUyeBilgi->setObjectName(QStringLiteral("LUyeBilgi"));
    grid->addWidget(LUyeBilgi, r++, 1);
    CBDuble = new QCheckBox(QStringLiteral("Duble"), fields);
    CBDuble->setObjectName(QStringLiteral("CBDuble"));
    grid->addWidget(CBDuble, r++, 1);
    addEditor(grid, r++, 0, QStringLiteral("DOUBLE_UYEID"), QStringLiteral("Duble Üye Adı Soyadı"), member());
    addEditor(grid, r++, 0, QStringLiteral("FATURA_UYEID"), QStringLiteral("Fatura Üye Adı Soyadı"), member());
    addEditor(grid, r++, 0, QStringLiteral("REFERANS_UYEID"), QStringLiteral("Referans"), member());
    addEditor(grid, r++, 0, QStringLiteral("UTIPID"), QStringLiteral("Üyelik Tipi"), combo());
    LTipBilgi = new QLabel(fields);
    LTipBilgi->setObjectName(QStringLiteral("LTipBilgi"));
    grid->addWidget(LTipBilgi, r++, 1);
    addEditor(grid, r++, 0, QStringLiteral("BTARIH"), QStringLiteral("Baş.Tarihi"), date());
    addEditor(grid, r++, 0, QStringLiteral("STARIH"), QStringLiteral("Bit.Tarihi"), date());
    addEditor(grid, r++, 0, QStringLiteral("FIILI_BTARIH"), QStringLiteral("Fiili Bit.Tarihi"), date());
    addEditor(grid, r++, 0, QStringLiteral("GIRISSAYISI"), QStringLiteral("Giriş Sayısı"), line(80));

    // The right half starts again at the top row and uses the second pair of columns.
    r = 0;
    auto* currency = combo();
    currency->setMaximumWidth(100);
    addEditor(grid, r++, 1, QStringLiteral("DOVIZ"), QStringLiteral("Döviz"), currency);
    MakeCurrencyBoxEditable(currency, recordBinding());
    addEditor(grid, r++, 1, QStringLiteral("KUR"), QStringLiteral("Kur"), line(120));
    addEditor(grid, r++, 1, QStringLiteral("UYEINDID"), QStringLiteral("İndirim"), combo());
    addEditor(grid, r++, 1, QStringLiteral("IND"), QStringLiteral("İnd%"), line(80));
    addEditor(grid, r++, 1, QStringLiteral("TUTAR"), QStringLiteral("Tutar"), line(140));
    addEditor(grid, r++, 1, QStringLiteral("UYETAKSITID"), QStringLiteral("Taksit"), combo());
    addEditor(grid, r++, 1, QStringLiteral("TAKSIT"), QStringLiteral("Taksit Sayısı"), line(80));
    addEditor(grid, r++, 1, QStringLiteral("ODEME_GUNU"), QStringLiteral("Ödeme Günü"), line(80));
    addEditor(grid, r++, 1, QStringLiteral("AKTIF"), QStringLiteral("Aktif"), new QCheckBox(fields));
    addEditor(grid, r++, 1, QStringLiteral("SATISPERSONEL"), QStringLiteral("Satış Personeli"), line());
    addEditor(grid, r++, 1, QStringLiteral("ACIKLAMA"), QStringLiteral("Sözleşme Ack."), line());
    addEditor(grid, r++, 1, QStringLiteral("GIRISCIKISACK"), QStringLiteral("Giriş/Çıkış Ack."), line());
    // The left half fills rows 0 to 14, while the right one ends with r at 12. The stretch
    // therefore goes to row 15, an empty one that takes the spare height and keeps the editors
    // together at the top. A row added on the left means raising the 14.
    grid->setRowStretch(qMax(r, 14) + 1, 1);
    // The key is the dataset's; the actual end follows the freezes.
    for (const char* f : {"UUYELIKID", "FIILI_BTARIH"})
        if (TField* field = tDBG->fieldMutable(QLatin1String(f)))
            field->readOnly = true;
    return fields;
}

QWidget* TFSpaUyeUyelik::buildTotals(QWidget* parent)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QStringLiteral("PAltToplam"));
    auto* grid = new QGridLayout(box);
    // Room above the captions for the dots of "Ö" and "İ".
    grid->setContentsMargins(8, 8, 8, 6);
    grid->setVerticalSpacing(6);
    const QList<QPair<QString, QString>> items = {
        {QStringLiteral("TAHSILAT"), QStringLiteral("Toplam Ödenen")},
        {QStringLiteral("FATURA"), QStringLiteral("Faturalanan")},
        {QStringLiteral("KALAN"), QStringLiteral("Kalan Ödeme")},
        {QStringLiteral("TAKSIT_TUTAR"), QStringLiteral("Taksit Tutarı")},
        {QStringLiteral("TL_TAHSILAT"), QStringLiteral("TL Toplam Ödenen")},
        {QStringLiteral("TL_FATURA"), QStringLiteral("TL Faturalanan")},
        {QStringLiteral("TL_KALAN"), QStringLiteral("TL Kalan Ödeme")},
        {QStringLiteral("TL_TAKSIT_TUTAR"), QStringLiteral("TL Taksit Tutarı")},
    };
    // Four pairs to a row: item 5, TL_FATURA, lands in row 1 at columns 2 and 3, right below
    // FATURA, which is item 1. Reordering the list breaks this pairing of each amount with its TL
    // value.
    for (int i = 0; i < items.size(); ++i) {
        auto* caption = new QLabel(items[i].second + QLatin1Char(':'), box);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setMinimumHeight(caption->fontMetrics().height() + 4);
        auto* value = new QLabel(box);
        value->setObjectName(QStringLiteral("L") + items[i].first);
        value->setMinimumWidth(90);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        grid->addWidget(caption, i / 4, (i % 4) * 2);
        grid->addWidget(value, i / 4, (i % 4) * 2 + 1);
        // The value labels start empty and are kept by key, so that a total can be set without
        // searching for its widget.
        Toplamlar.insert(items[i].first, value);
    }
    return box;
}

// Gives null both for a field without an editor and for one whose editor is of another kind, so
// callers have to test the result.
ContractMemberBox* TFSpaUyeUyelik::memberBox(const QString& field) const
{
    return qobject_cast<ContractMemberBox*>(m_editors.value(field));
}

// Null when the field has no editor.
QWidget* TFSpaUyeUyelik::editorOf(const QString& field) const { return m_editors.value(field); }

void TFSpaUyeUyelik::fillChoices()
{
    TMorvianDB* db = tDBG->connection();
    if (!db)
        return;
    FillContractTypes(qobject_cast<QComboBox*>(editorOf(QStringLiteral("UTIPID"))), *db);
    FillCurrencyCodes(qobject_cast<QComboBox*>(editorOf(QStringLiteral("DOVIZ"))), *db);
    FillDiscountReasons(qobject_cast<QComboBox*>(editorOf(QStringLiteral("UYEINDID"))), *db);
    FillInstalmentPlans(qobject_cast<QComboBox*>(editorOf(QStringLiteral("UYETAKSITID"))), *db);
    // Runs after the four lists are filled, so that the bound boxes are refreshed against the new
    // entries and not the old ones.
    recordBinding()->refresh();
}

void TFSpaUyeUyelik::AfterShowList()
{
    // RowColor uses this number of days for each row, so it is read once here and kept instead of
    // being queried per row.
    if (TMorvianDB* db = tDBG->connection())
        m_warnDays = EndWarnDays(*db);
    fillChoices();
    // The contract's print sits beside the list print in the window's folder.
    installShippedDesigns(windowReportFolder(objectName()), {kContractDesign});
}

// Colours a list row by the contract's actual end against today. Only FIILI_BTARIH is read,
// without falling back on the planned end STARIH. EndColour::None leaves the switch and returns an
// invalid QColor, meaning no colour.
QColor TFSpaUyeUyelik::RowColor(int row) const
{
    const QVariant end = tDBG->value(row, tDBG->fieldIndex(QStringLiteral("FIILI_BTARIH")));
    switch (EndColourOf(end, appClock().today(), m_warnDays)) {
    case EndColour::Running: return QColor(255, 190, 190);
    case EndColour::EndedRecently: return QColor(255, 245, 160);
    case EndColour::EndedEarlier: return QColor(200, 240, 200);
    case EndColour::None: break;
    }
    return {};
}

void TFSpaUyeUyelik::PCChange()
{
    // The base class handles the page change first; the contract's own parts follow on the page
    // that is then current.
    TFStdDev::PCChange();
    if (PC->currentWidget() == TSR)
        contractShown();
    else if (Dondurmalar)
        Dondurmalar->cancelPending();
}

// Posts what is still pending in the freeze panel; CancelBatch_DigerDetayTablolar is its
// counterpart and drops it. Both do nothing when the panel was not built.
void TFSpaUyeUyelik::UpdateBatch_DigerDetayTablolar()
{
    if (Dondurmalar)
        Dondurmalar->postPending();
}

void TFSpaUyeUyelik::CancelBatch_DigerDetayTablolar()
{
    if (Dondurmalar)
        Dondurmalar->cancelPending();
}

} // namespace morvian
