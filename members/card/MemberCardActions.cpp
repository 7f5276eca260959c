// The member card's own operations: birth date from age, the occupation
// lists, relatives' cards, e-mail to marked rows and the printed card.
#include "MemberCardForms.h"
#include "members/contracts/MemberContracts.h"
#include "TFUyeKart.h"
#include "TFUYEMISAFIR.h"
#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/Messages.h"
#include "core/TDDSet.h"
#include "core/TMorvianDB.h"
#include "framework/DDSetBinding.h"
#include "framework/DesktopHandOff.h"
#include "reports/ReportData.h"
#include "reports/ReportRunner.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTextStream>
#include <QUrlQuery>

namespace morvian {

namespace {

// Puts a small button after an editor, in the editor's place in its grid.
QPushButton* buttonAfter(QWidget* editor, const QString& text, const QString& name)
{
    // Returns null when there is no editor or its parent has no grid layout; the caller then has
    // no button to connect.
    if (!editor)
        return nullptr;
    auto* grid = qobject_cast<QGridLayout*>(editor->parentWidget()->layout());
    if (!grid)
        return nullptr;
    // The position is read while the editor is still in the grid, because removeWidget forgets it.
    // The holder later takes the same cell and spans, so the rest of the form doesn't move.
    int row = 0, col = 0, rowSpan = 1, colSpan = 1;
    grid->getItemPosition(grid->indexOf(editor), &row, &col, &rowSpan, &colSpan);
    auto* holder = new QWidget(editor->parentWidget());
    auto* l = new QHBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    grid->removeWidget(editor);
    // Adding the editor to the holder's layout also makes the holder its parent. Lookups by name
    // from further up still find it, as findChild searches all levels.
    l->addWidget(editor, 1);
    auto* button = new QPushButton(text, holder);
    button->setObjectName(name);
    // Keeps Enter in a dialog from pressing this button.
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    l->addWidget(button);
    grid->addWidget(holder, row, col, rowSpan, colSpan);
    return button;
}

// Gives the lines trimmed and without blank ones. ok is false just when the file can't be opened;
// a file that is empty counts as read, with no lines, and fillOccupationList relies on that
// difference.
QStringList readLines(const QString& path, bool* ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly | QIODevice::Text);
    QStringList out;
    if (!*ok)
        return out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

} // namespace

void TFUyeKart::wireCardButtons()
{
    auto* lc = PCKayit;
    // Connects a click to the given action, run through IgnoreAbort. A null button is passed over,
    // so a form without one of the editors still gets its other buttons. The action is copied into
    // the connection and must not hold references to locals of this method.
    auto on = [this](QPushButton* b, auto&& f) {
        if (b)
            connect(b, &QPushButton::clicked, this, [f] { IgnoreAbort(f); });
    };
    on(buttonAfter(lc->findChild<QWidget*>(QStringLiteral("edDTARIHI")), QStringLiteral("Yaş"), QStringLiteral("BtnYas")),
       [this] { AskAge(); });
    for (const char* field : {"ESININADI", "CCKADI1", "CCKADI2"}) {
        const QString name = QLatin1String(field);
        // The field name is captured by value, as the click comes long after the loop has ended.
        // It becomes part of the button's name too, which keeps the three buttons apart.
        on(buttonAfter(lc->findChild<QWidget*>(QStringLiteral("ed") + name), QStringLiteral("Yeni Kart Aç"),
                       QStringLiteral("BtnYeniKart") + name),
           [this, name] { OpenRelativeCard(name); });
    }
    const QList<QPair<QString, QString>> lists = {{QStringLiteral("MESLEK"), QStringLiteral("Meslek.Tnm")},
                                                  {QStringLiteral("AKTIFIS"), QStringLiteral("AktifIs.Tnm")}};
    for (const auto& [field, file] : lists) {
        auto* box = lc->findChild<QComboBox*>(QStringLiteral("ed") + field);
        on(buttonAfter(box, QStringLiteral("..."), QStringLiteral("BtnTnm") + field),
           [this, file] { EditOccupationFile(file); });
        if (box) {
            // The list is read again each time it drops down.
            box->installEventFilter(this);
            // fillOccupationList reads this property to learn which file belongs to the box, so it
            // has to be set before the list is filled.
            box->setProperty("listFile", file);
        }
    }
    // The record page's buttons beside Kaydet and Vazgeç.
    if (auto* save = TSR->findChild<QPushButton*>(QStringLiteral("BtnKaydet"))) {
        // The buttons' row is expected to be the last item of the page's layout, and a horizontal
        // one. If it isn't, the cast gives null and the three buttons are not created.
        if (auto* row = qobject_cast<QHBoxLayout*>(save->parentWidget()->layout()->itemAt(
                save->parentWidget()->layout()->count() - 1)->layout())) {
            auto* print = new QPushButton(QStringLiteral("Kart Bas"), save->parentWidget());
            print->setObjectName(QStringLiteral("BtnKartBas"));
            // Positions 0, 1 and 2 put the new buttons in front of those already in the row, in
            // the order they are created.
            row->insertWidget(0, print);
            on(print, [this] { PrintCard(); });
            auto* graphs = new QPushButton(QStringLiteral("Fiziksel Gelişim Grafikleri"), save->parentWidget());
            graphs->setObjectName(QStringLiteral("BtnOlcumGrafik"));
            row->insertWidget(1, graphs);
            on(graphs, [this] { PrintMeasurements(); });
            auto* guests = new QPushButton(QStringLiteral("Üye Misafirleri"), save->parentWidget());
            guests->setObjectName(QStringLiteral("BtnMisafir"));
            row->insertWidget(2, guests);
            on(guests, [this] { OpenGuests(); });
        }
    }
    // The list's mail button, at the end of the strip above it.
    auto* mail = new QPushButton(QStringLiteral(" EMail "), TSG);
    mail->setObjectName(QStringLiteral("BtnEMail"));
    mail->setAutoDefault(false);
    // A layout is a QObject as well, so the strip can be found by its object name, starting from
    // the parent of TCUye.
    if (auto* strip = TCUye ? TCUye->parentWidget()->findChild<QHBoxLayout*>(QStringLiteral("StripRow")) : nullptr)
        strip->addWidget(mail);
    on(mail, [this] { MailMarkedRows(); });
}

void TFUyeKart::OpenGuests()
{
    const QVariant id = memberId();
    // A card without an id has no guests to open; requireSavedCard deals with that case and the
    // method ends.
    if (id.isNull()) {
        requireSavedCard();
        return;
    }
    TFUYEMISAFIR::OpenFor(id.toInt());
}

void TFUyeKart::AskAge()
{
    QString answer;
    // When the question is cancelled the birth date stays untouched.
    if (!prompt().askText(QStringLiteral("Morvian Fitness"), QStringLiteral("Üyenin Yaşını Giriniz"), answer, false))
        return;
    bool ok = false;
    int age = answer.trimmed().toInt(&ok);
    // An answer that is not a whole number counts as 0, which leads to the current year.
    if (!ok)
        age = 0;
    // Just the year can be derived from an age, so the day is set to 1 January: age 40 entered in
    // 2025 gives 1 January 1985.
    const int year = appClock().today().year() - age;
    tDBG->setValue(QStringLiteral("DTARIHI"), QDateTime(QDate(year, 1, 1), QTime(0, 0)));
    // The value went straight into the dataset, so the editors are told to show it.
    recordBinding()->refresh();
}

void TFUyeKart::OpenRelativeCard(const QString& nameField)
{
    // The name, the id and the surname are read before AEkleExecute, because afterwards the
    // current row is the new card and these fields would be read from it.
    const QString name = tDBG->value(nameField).toString().trimmed();
    if (name.isEmpty())
        return;
    const QVariant mainId = tDBG->value(QStringLiteral("UYEID"));
    const QVariant surname = tDBG->value(QStringLiteral("SOYADI"));
    AEkleExecute();
    // If no new row was started, the dataset may still stand on the first member, and the lines
    // below would overwrite that card.
    if (tDBG->state() != DataSetState::Insert)
        return;
    // Ties the new card to the one it was opened from. The relative gets the typed name and the
    // same surname, and the row stays unposted for the user to complete.
    tDBG->setValue(QStringLiteral("ASILUYEID"), mainId);
    tDBG->setValue(QStringLiteral("ADI"), name);
    tDBG->setValue(QStringLiteral("SOYADI"), surname);
    recordBinding()->refresh();
}

void TFUyeKart::MailMarkedRows()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    // The number asked about is that of the marked rows. Blank and repeated addresses are left out
    // afterwards, so fewer may be used: three rows, of which two share an address, give two.
    if (!AskYesNoCancel(QString::number(rows.size())
                        + QStringLiteral(" Adet Seçili Kayıda EMail Atılacaktır. Emin misiniz ? ")))
        return;
    // The column is looked up once and the rows are read by number, which leaves the current
    // record where it is.
    const int at = tDBG->fieldIndex(QStringLiteral("EMAIL"));
    QStringList addresses;
    for (int r : rows) {
        const QString a = tDBG->value(r, at).toString().trimmed();
        if (!a.isEmpty() && !addresses.contains(a))
            addresses << a;
    }
    if (addresses.isEmpty()) {
        ShowWarning(QStringLiteral("Seçili kayıtların e-posta adresi yok."));
        return;
    }
    // The addresses become the link's path, each encoded by QUrl: a comma
    // or question mark inside an address cannot add recipients or headers.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(addresses.join(QLatin1Char(',')));
    OpenWithDesktop(url);
}

void TFUyeKart::PrintCard()
{
    const QVariant id = memberId();
    if (id.isNull()) {
        requireSavedCard();
        return;
    }
    TMorvianDB* db = database();
    if (!db)
        return;
    // The subquery picks the photo with the lowest FOTOID, so a member with several photos still
    // gives one row. The left join keeps the card when there is no photo, with HFOTO null.
    ResultDataSource cardData(db->exec(
        QStringLiteral("SELECT K.*, F.HFOTO FROM UYEKART K LEFT JOIN UYEFOTO F ON F.FOTOID = "
                       "(SELECT MIN(P.FOTOID) FROM UYEFOTO P WHERE P.UYEID = K.UYEID) WHERE K.UYEID = ?"),
        {id}));
    const BoundQuery q = MemberContractsQuery(id, appClock().today(), true);
    ResultDataSource contracts(db->exec(q.sql, q.params));
    // The report receives pointers to two locals, which are valid until this method returns.
    RunReportWithData(QStringLiteral("UYEKART.FR3"), &cardData, &contracts);
}

void TFUyeKart::FillOccupationLists()
{
    // These must be the fields that wireCardButtons gave a listFile property. A page or box that
    // doesn't exist is skipped.
    for (const char* field : {"MESLEK", "AKTIFIS"})
        if (auto* box = PCKayit ? PCKayit->findChild<QComboBox*>(QStringLiteral("ed") + QLatin1String(field)) : nullptr)
            fillOccupationList(box);
}

void TFUyeKart::fillOccupationList(QComboBox* box)
{
    const QString path = DataFolder::path(box->property("listFile").toString());
    bool ok = false;
    const QStringList items = readLines(path, &ok);
    if (!ok) {
        // No file yet: the items the box has are written to it.
        QFile f(path);
        // Writes one item per line, the form readLines expects, so the user has a starting list to
        // edit. The box keeps its items on this path.
        if (f.open(QIODevice::WriteOnly | QIODevice::Text)) {
            QTextStream out(&f);
            for (int i = 0; i < box->count(); ++i)
                out << box->itemText(i) << '\n';
        }
        return;
    }
    // clear would lose the entry shown, so it is kept and put back after the new items are in.
    // Signals are held meanwhile, so that emptying and refilling the box isn't taken for a choice
    // of the user.
    const QString current = box->currentText();
    const QSignalBlocker hold(box);
    box->clear();
    box->addItems(items);
    box->setCurrentText(current);
}

void TFUyeKart::EditOccupationFile(const QString& fileName)
{
    const QString path = DataFolder::path(fileName);
    // The desktop can only open a file that exists, so an empty one is created first. It is closed
    // at the end of this block, before another program is given it.
    if (!QFile::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
            ShowWarning(QStringLiteral("Dosya oluşturulamadı: ") + path);
            return;
        }
    }
    OpenWithDesktop(QUrl::fromLocalFile(path));
}

} // namespace morvian
