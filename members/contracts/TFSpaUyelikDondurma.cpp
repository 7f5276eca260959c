/*
 * Declares the list over KRUYELIK_DONDURMA and hands it to the framework, then adds what the
 * declaration cannot express: contract texts in place of keys, the freeze rules on the dataset,
 * and a preview label on the record page. The constructor fills m_contracts once, and both the
 * contract combo and the list's text lookup draw on that load for as long as the window lives.
 * After construction the dataset's signals drive the preview through showPreview.
 */
#include "TFSpaUyelikDondurma.h"

#include "FreezePreviewLabel.h"
#include "FreezeRows.h"
#include "framework/DDSetModel.h"
#include "framework/StdGridProxy.h"

#include <QFormLayout>
#include <QLabel>

namespace morvian {

TFSpaUyelikDondurma::TFSpaUyelikDondurma(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FSpaUyelikDondurma"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Üyelik Dondurma Kayıtları");
    d.table = QStringLiteral("KRUYELIK_DONDURMA");
    d.order = QStringLiteral("BASLAMA DESC, ID DESC");

    StdColumn contract = column(QStringLiteral("UYELIKID"), QStringLiteral("Üyelik"), {}, 380);
    contract.editor = StdEditor::Combo;
    TMorvianDB* db = tDBG->connection();
    if (db)
        for (const auto& [id, text] : LoadFreezeContractTexts(*db)) {
            // The text and the key are appended together, so entry i of values belongs to entry i
            // of valueData; adding to one without the other would store the wrong contract.
            m_contracts.insert(id, text);
            contract.values << text;
            contract.valueData << id;
        }
    StdColumn entered = column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), QStringLiteral("dd.MM.yyyy HH:mm"), 130);
    entered.readOnly = true;
    StdColumn by = column(QStringLiteral("KAYDEDEN"), QStringLiteral("Oluşturan"), {}, 90);
    by.readOnly = true;
    by.onRecordPage = false;
    by.lookupTable = QStringLiteral("USER");
    by.lookupKey = QStringLiteral("USERID");
    by.lookupResult = QStringLiteral("KODU");
    d.columns = {hiddenColumn(QStringLiteral("ID")),
                 contract,
                 column(QStringLiteral("BASLAMA"), QStringLiteral("Başlangıç"), QStringLiteral("dd.MM.yyyy"), 100),
                 column(QStringLiteral("BITIS"), QStringLiteral("Bitiş"), QStringLiteral("dd.MM.yyyy"), 100),
                 entered,
                 by};
    d.size = QSize(900, 560);
    declare(d);

    // The list names the contract by its text rather than its key.
    listProxy()->cellData = [this](int row, int col, int role) -> QVariant {
        if (listModel()->columns().value(col) != QLatin1String("UYELIKID"))
            return {};
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        const QVariant id = tDBG->value(row, tDBG->fieldIndex(QStringLiteral("UYELIKID")));
        // A null key gives an empty cell. A key absent from the map, such as a contract added
        // after this window was built, shows as its number: 57 appears as "57".
        return id.isNull() ? QString() : m_contracts.value(id.toInt(), id.toString());
    };

    if (TMorvianDB* conn = tDBG->connection())
        AttachFreezeRules(*tDBG, *conn, {});

    ensureRecordPage();
    // The label needs a QFormLayout on LC. Where none is found LOnizleme stays null, and
    // showPreview then does nothing when the signals below arrive.
    if (auto* lc = findChild<QWidget*>(QStringLiteral("LC")))
        if (auto* form = qobject_cast<QFormLayout*>(lc->layout())) {
            LOnizleme = new FreezePreviewLabel(lc);
            form->addRow(LOnizleme);
        }
    connect(tDBG, &TDDSet::rowChanged, this, [this] { showPreview(); });
    connect(tDBG, &TDDSet::stateChanged, this, [this] { showPreview(); });
    connect(tDBG, &TDDSet::currentChanged, this, [this] { showPreview(); });
}

void TFSpaUyelikDondurma::showPreview()
{
    if (LOnizleme)
        LOnizleme->showFor(tDBG->connection(), *tDBG);
}

} // namespace morvian
