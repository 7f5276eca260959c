/*
 * Edits stock vouchers (KRSTOKISLEM) in the standard window and their lines (KRSTOKHAREKET) in a
 * panel on the record page. tHareket follows tDBG as its master, so the lines are those of the
 * focused voucher. PCChange opens the lines when the record page comes up and closes them when it
 * is left. The two batch methods carry the voucher's save and cancel over to a line still being
 * edited.
 */
#include "TFStokIslem.h"

#include "SpaWindowParts.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "framework/DDSetBinding.h"
#include "members/card/DetailListPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace morvian {

using namespace spa;

namespace {

// The item picker reads the stock items again each time it opens, so that
// one added in the stock window meanwhile is there.
class StockItemPicker : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Both pointers are set by the window after construction, and reload skips the half whose
    // pointer is still null. The picker owns neither.
    TMorvianDB* db = nullptr;
    DDSetBinding* binding = nullptr;
    void reload()
    {
        if (db)
            FillLookupCombo(this, *db, QStringLiteral("KRHIZMET"), QStringLiteral("HIZMETID"), QStringLiteral("HIZMETADI"),
                            QStringLiteral("TIPI = 1"));
        // Refilling replaces the entries, so the binding has to select the current line's item
        // again.
        if (binding)
            binding->refresh();
    }
    void showPopup() override
    {
        // The refill has to come first, because the popup shows the entries present when it opens.
        reload();
        QComboBox::showPopup();
    }
};

} // namespace

TFStokIslem::TFStokIslem(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FStokIslem"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Stok İşlem");
    d.table = QStringLiteral("KRSTOKISLEM");
    d.order = QStringLiteral("TARIH, ID");
    StdColumn no = column(QStringLiteral("ID"), QStringLiteral("K.No"), {}, 60);
    no.readOnly = true;
    no.onRecordPage = false;
    StdColumn kind = column(QStringLiteral("TIP"), QStringLiteral("Tip"), {}, 70);
    kind.values = {QStringLiteral("Giriş"), QStringLiteral("Çıkış")};
    // Pairs with the texts by position: "Giriş" stores 1 and "Çıkış" stores -1. Line quantities
    // have to be above zero, so the direction is kept here alone: three pieces out are a line of 3
    // on a voucher with TIP -1.
    kind.valueData = {1, -1};
    StdColumn day = column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), QStringLiteral("dd.MM.yyyy"), 100);
    day.editor = StdEditor::Date;
    d.columns = {no, kind, day, column(QStringLiteral("BELGENO"), QStringLiteral("Belge No"), {}, 120),
                 column(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), {}, 280)};
    d.size = QSize(820, 560);
    declare(d);
    tDBG->OnNewRecord = [](TDDSet& ds) {
        // Stored at midnight, as a voucher has a day but no time; vouchers of the same day are
        // then ordered by ID.
        ds.setValue(QStringLiteral("TARIH"), QDateTime(appClock().today(), QTime(0, 0)));
        ds.setValue(QStringLiteral("TIP"), 1);
    };
    RefuseDeletesInUse(this, QStringLiteral("KRSTOKISLEM"), QStringLiteral("ID"));

    tHareket = new TDDSet(this, tDBG->connection());
    tHareket->setObjectName(QStringLiteral("tHareket"));
    tHareket->eTableName = QStringLiteral("KRSTOKHAREKET");
    tHareket->eOrder = QStringLiteral("ID");
    // :ID stands for the master's ID, so the filter follows the voucher focused in tDBG.
    tHareket->eMasterDetayFilter = QStringLiteral("STOKISLID=:ID");
    if (const schema::TableDecl* t = schema::findDeclaredTable(QStringLiteral("KRSTOKHAREKET")))
        tHareket->declareFields(*t);
    tHareket->setMaster(tDBG);
    tHareket->OnNewRecord = [this](TDDSet& ds) {
        ds.setValue(QStringLiteral("MIKTAR"), 1);
        ds.setValue(QStringLiteral("STOKISLID"), tDBG->value(QStringLiteral("ID")));
    };
    tHareket->BeforePost = [this](TDDSet& ds) {
        // The line belongs to the voucher even when nobody touched it.
        ds.setValue(QStringLiteral("STOKISLID"), tDBG->value(QStringLiteral("ID")));
        bool ok = false;
        const double q = ds.value(QStringLiteral("MIKTAR")).toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok || q <= 0)
            ShowError(QStringLiteral("Miktar sıfırdan büyük olmalıdır."));
    };

    // The record page has to exist by now, since TSR becomes the parent of the panel.
    ensureRecordPage();
    Satirlar = new DetailListPanel(tHareket, QStringLiteral("Stok Hareketleri"), TSR);
    Satirlar->setObjectName(QStringLiteral("TSHareket"));
    Satirlar->setColumns({lookupColumn(QStringLiteral("STOKID"), QStringLiteral("Stok Adı"), QStringLiteral("KRHIZMET"),
                                       QStringLiteral("HIZMETID"), QStringLiteral("HIZMETADI"), 240),
                          column(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), QStringLiteral("#,##0.##"), 90)});
    auto* picker = new StockItemPicker;
    picker->db = tDBG->connection();
    Satirlar->addEditor(QStringLiteral("STOKID"), QStringLiteral("Stok Adı"), picker);
    // The panel's binding is taken after addEditor has registered the picker; the reload that
    // follows fills the list for the first time and lets the binding select from it.
    picker->binding = Satirlar->binding();
    picker->reload();
    Satirlar->addEditor(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), new QLineEdit);
    if (QLayout* l = TSR->layout())
        l->addWidget(Satirlar);
}

void TFStokIslem::PCChange()
{
    TFStdDev::PCChange();
    const bool onRecord = PC->currentWidget() == TSR;
    if (onRecord) {
        // While the record page is only being viewed, all three line actions are off whatever the
        // user's rights. Otherwise each follows its own right, so someone with ekle but not sil
        // can add lines but not delete them.
        const bool viewing = recordBinding() && !recordBinding()->autoEdit();
        Satirlar->setEditable(!viewing && rights().ekle, !viewing && rights().yenile, !viewing && rights().sil);
        if (!tHareket->isActive())
            tHareket->open();
    } else if (tHareket->isActive()) {
        // A line still being edited is dropped before the dataset closes under it. Coming back to
        // the record page opens the lines again for the voucher then focused.
        Satirlar->cancelPending();
        tHareket->close();
    }
}

// Posts a line still in its editors as part of saving the voucher, so it is not left behind; this
// goes through the BeforePost check above.
void TFStokIslem::UpdateBatch_DigerDetayTablolar() { Satirlar->postPending(); }

void TFStokIslem::CancelBatch_DigerDetayTablolar() { Satirlar->cancelPending(); }

} // namespace morvian
