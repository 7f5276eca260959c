/*
 * Hands a column declaration for KRHIZMET rows with TIPI 0 to the standard list window, then adds
 * what a plain declaration does not cover. The constructor fixes the columns, the defaults of a
 * new row and the package button. AfterShowList fills the combo boxes over the connection and
 * refreshes the record page. BtnPaketClick changes the package text in the dataset, and
 * BeforeListPost checks the percentage before a row is written.
 */
#include "TFHizmet.h"

#include "ListedenSec.h"
#include "PackageChoices.h"
#include "SpaPosStock.h"
#include "SpaWindowParts.h"
#include "core/Messages.h"
#include "members/card/MemberLookups.h"
#include "framework/DDSetBinding.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

namespace morvian {

using namespace spa;

TFHizmet::TFHizmet(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FHizmet"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Hizmet Tanımları");
    d.table = QStringLiteral("KRHIZMET");
    d.filter = QStringLiteral("TIPI = ?");
    d.filterParams = {0};
    d.order = QStringLiteral("HIZMETADI");
    // Declared as a combo without entries: the codes come from the database and are filled in by
    // AfterShowList. POSSTOKID works the same way.
    StdColumn currency = column(QStringLiteral("DOVIZ"), QStringLiteral("Döviz"), {}, 60);
    currency.editor = StdEditor::Combo;
    StdColumn pos = column(QStringLiteral("POSSTOKID"), QStringLiteral("Pos Stok"), {}, 120);
    pos.editor = StdEditor::Combo;
    StdColumn content = column(QStringLiteral("PAKETICERIK"), QStringLiteral("Paket İçeriği"), {}, 120);
    // Read-only because the text is put together by the selection dialog; BtnPaketClick writes it
    // straight into the dataset.
    content.readOnly = true;
    d.columns = {hiddenColumn(QStringLiteral("HIZMETID")),
                 column(QStringLiteral("HKODU"), QStringLiteral("Kodu"), {}, 70),
                 column(QStringLiteral("HIZMETADI"), QStringLiteral("Hizmet Adı"), {}, 200),
                 lookupColumn(QStringLiteral("GRUPID"), QStringLiteral("Grup Adı"), QStringLiteral("KRHIZMETGRUP"),
                              QStringLiteral("GRUPID"), QStringLiteral("GRUPADI"), 130),
                 column(QStringLiteral("HGRUBU"), QStringLiteral("Liste Grubu"), {}, 110),
                 timeColumn(QStringLiteral("ASAAT"), QStringLiteral("Başla")),
                 timeColumn(QStringLiteral("KSAAT"), QStringLiteral("Bitiş")),
                 dayOffColumn(QStringLiteral("Tatili")),
                 column(QStringLiteral("SURE"), QStringLiteral("Süre"), {}, 50),
                 column(QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), QStringLiteral("#,##0.00"), 80),
                 currency,
                 column(QStringLiteral("MALIYET"), QStringLiteral("Maliyet"), QStringLiteral("#,##0.00"), 80),
                 column(QStringLiteral("PRIMORAN"), QStringLiteral("Prim%"), QStringLiteral("#,##0.00"), 60),
                 column(QStringLiteral("PRIMMIKTAR"), QStringLiteral("Sabit Tutar"), QStringLiteral("#,##0.00"), 80),
                 column(QStringLiteral("GGKODU"), QStringLiteral("Gelir Grubu"), {}, 80),
                 column(QStringLiteral("ADET"), QStringLiteral("Adet"), {}, 50),
                 flagColumn(QStringLiteral("FAVORI"), QStringLiteral("Favoriye Ekle"), 80),
                 flagColumn(QStringLiteral("PAKETMI"), QStringLiteral("Bu İşlem Bir Pakettir"), 80),
                 content,
                 pos,
                 flagColumn(QStringLiteral("AKTIF"), QStringLiteral("Aktif"))};
    d.size = QSize(1100, 600);
    declare(d);
    // A new row has to carry the TIPI that the list filters on. With TIPI 1 it would belong to the
    // stock items, which share this table, and would be missing here at the next read.
    tDBG->OnNewRecord = [](TDDSet& ds) {
        ds.setValue(QStringLiteral("TIPI"), 0);
        ds.setValue(QStringLiteral("ADET"), 1);
        ds.setValue(QStringLiteral("AKTIF"), 1);
    };
    RefuseDeletesInUse(this, QStringLiteral("KRHIZMET"), QStringLiteral("HIZMETID"));

    // The button is added only when a widget named LC exists and has a form layout; otherwise
    // BtnPaket stays null, so code using it has to allow for that.
    auto* lc = findChild<QWidget*>(QStringLiteral("LC"));
    if (auto* form = lc ? qobject_cast<QFormLayout*>(lc->layout()) : nullptr) {
        BtnPaket = new QPushButton(QStringLiteral("İşlem Ekle/Çıkar"), lc);
        BtnPaket->setObjectName(QStringLiteral("BtnPaket"));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed in an
        // editor could then open the package selection.
        BtnPaket->setAutoDefault(false);
        form->addRow(QString(), BtnPaket);
        connect(BtnPaket, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { BtnPaketClick(); }); });
    }
}

void TFHizmet::BtnPaketClick()
{
    // An empty PAKETMI converts to 0, so a row where the flag was never set counts as no package,
    // just like one with 0.
    if (tDBG->value(QStringLiteral("PAKETMI")).toInt() <= 0) {
        ShowMsg(QStringLiteral("Sadece paket olan ürünler için çalışır !"));
        return;
    }
    TMorvianDB* db = tDBG->connection();
    if (!db)
        return;
    const QString current = tDBG->value(QStringLiteral("PAKETICERIK")).toString();
    const QString chosen = ListedenSec(packageChoiceLines(*db), current, this);
    // The row is touched only when the text really differs, so confirming the same selection does
    // not turn it into a changed record. The refresh brings the new text onto the record page, as
    // setValue went to the dataset and not through an editor.
    if (chosen != current) {
        tDBG->setValue(QStringLiteral("PAKETICERIK"), chosen);
        recordBinding()->refresh();
    }
}

void TFHizmet::AfterShowList()
{
    FillDeclaredLookups(this);
    TMorvianDB* db = tDBG->connection();
    auto* currency = findChild<QComboBox*>(QStringLiteral("edDOVIZ"));
    if (db && currency)
        FillCurrencyCodes(currency, *db);
    auto* pos = findChild<QComboBox*>(QStringLiteral("edPOSSTOKID"));
    // Without a connection the right-hand side is not evaluated and throughPos is false, which
    // leaves POSSTOKID read-only and its picker unfilled.
    const bool throughPos = db && PaymentsThroughPos(*db);
    // Without the hotel's point of sale there is nothing to pick.
    if (TField* f = tDBG->fieldMutable(QStringLiteral("POSSTOKID")))
        f->readOnly = !throughPos;
    if (pos && throughPos)
        FillPosStockPicker(pos, *db);
    // Comes last because a combo can show the row's stored value only once the matching entry is
    // in its list.
    recordBinding()->refresh();
}

// Checks PRIMORAN alone; the fixed amount in PRIMMIKTAR is posted without a check here.
void TFHizmet::BeforeListPost(TDDSet& ds) { CheckPercent(ds.value(QStringLiteral("PRIMORAN"))); }

} // namespace morvian
