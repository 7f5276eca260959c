/*
 * Lists the UYEISLEM rows whose ISLEMTIPI is 0 and adds one column, KALAN, that is worked out
 * rather than stored. The constructor declares the columns, marks KALAN as not data, then sets a
 * callback on the list's proxy that computes the amount from GELIR and TAHSILAT of the row being
 * shown.
 */
#include "TFTIslem.h"

#include "AccountRowGuard.h"
#include "framework/DDSetModel.h"
#include "framework/DisplayFormat.h"
#include "framework/StdGridProxy.h"

namespace morvian {

namespace {

const QString kAmount = QStringLiteral("#,##0.00");
const QString kLeft = QStringLiteral("KALAN");

} // namespace

TFTIslem::TFTIslem(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FTIslem"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Toplu İşlem Listesi");
    d.table = QStringLiteral("UYEISLEM");
    d.filter = QStringLiteral("ISLEMTIPI = ?");
    // Bound to the ? in the filter above, so the two must change together.
    d.filterParams = {0};
    d.order = QStringLiteral("TARIH, UYEISLEMID");
    d.dateColumn = QStringLiteral("TARIH");
    d.datePeriod = 2;
    const QString day = QStringLiteral("dd.MM.yyyy");
    StdColumn member = column(QStringLiteral("UYEID"), QStringLiteral("Adı Soyadı"), {}, 170);
    // The row holds only the UYEID key; the name shown is ADISOYADI of the UYEKART row with that
    // key.
    member.lookupTable = QStringLiteral("UYEKART");
    member.lookupKey = QStringLiteral("UYEID");
    member.lookupResult = QStringLiteral("ADISOYADI");
    StdColumn realised = column(QStringLiteral("GERCEK"), QStringLiteral("Gerçek"), {}, 55);
    realised.editor = StdEditor::Check;
    StdColumn left = column(kLeft, QStringLiteral("Kalan"), kAmount, 90);
    // There is no stored value behind KALAN to edit, hence read-only and absent from the record
    // page.
    left.readOnly = true;
    left.onRecordPage = false;
    d.columns = {hiddenColumn(QStringLiteral("UYEISLEMID")),
                 column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), day, 80),
                 column(QStringLiteral("EVRAKNO"), QStringLiteral("Evrak No"), {}, 75),
                 member,
                 column(QStringLiteral("ISLEM"), QStringLiteral("İşlem"), {}, 100),
                 column(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), {}, 200),
                 column(QStringLiteral("GELIR"), QStringLiteral("Gelir"), kAmount, 90),
                 column(QStringLiteral("TAHSILAT"), QStringLiteral("Tahsilat"), kAmount, 90),
                 left,
                 column(QStringLiteral("TAHSILAT_TARIHI"), QStringLiteral("Tah.Tarihi"), day, 80),
                 column(QStringLiteral("YETKILI"), QStringLiteral("Yetkili"), {}, 70),
                 realised,
                 column(QStringLiteral("BONUS"), QStringLiteral("Bonus"), kAmount, 70)};
    d.size = QSize(1080, 600);
    declare(d);
    // What is left is the window's: never written.
    if (TField* f = tDBG->fieldMutable(kLeft))
        f->isData = false;
    InstallRealisedRowGuard(*tDBG);

    // What is left: the sale less its payment, from the row as it stands.
    DDSetModel* model = listModel();
    // Answers for KALAN only, and there only for alignment and display; anything else gets an
    // invalid QVariant.
    listProxy()->cellData = [this, model](int row, int column, int role) -> QVariant {
        if (model->columns().value(column) != kLeft)
            return {};
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        // An amount that cannot be read as Money counts as zero.
        auto at = [&](const char* name) {
            return Money::fromVariant(tDBG->value(row, tDBG->fieldIndex(QLatin1String(name)))).value_or(Money());
        };
        // GELIR 500 with TAHSILAT 200 shows 300; a row with no GELIR and TAHSILAT 200 shows -200.
        return DisplayFormat::amount(at("GELIR") - at("TAHSILAT"), kAmount);
    };
}

} // namespace morvian
