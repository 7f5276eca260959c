/*
 * Lists the bulletin in a read-only grid and transfers the same figures from memory. The reading
 * fills m_rates and then draws the grid from it; the transfer takes m_rates and does not look at
 * the cells. A change to the listed figures therefore has to be made in m_rates.
 */
#include "TFWebKurOkuKKTC.h"

#include "BulletinReader.h"
#include "RateTransfer.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "framework/Desk.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace morvian {

TFWebKurOkuKKTC::TFWebKurOkuKKTC(QWidget* parent)
    : BankRateWindow(QStringLiteral("KKTC Merkez Bankası Kur Oku"), parent)
{
    setObjectName(QStringLiteral("FWebKurOkuKKTC"));
    DBGrid = new QTableWidget(0, 6, this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setHorizontalHeaderLabels({QStringLiteral("Kod"), QStringLiteral("Adı"), QStringLiteral("Döviz Alış"),
                                       QStringLiteral("Döviz Satış"), QStringLiteral("Efektif Alış"),
                                       QStringLiteral("Efektif Satış")});
    // Editing is off because a changed cell would not reach the transfer.
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->verticalHeader()->hide();
    DBGrid->setMinimumWidth(520);
    figureArea()->addWidget(DBGrid);
}

void TFWebKurOkuKKTC::BtnKurokuClick()
{
    // List and grid are emptied before the reading, so a failed one leaves no earlier bulletin to
    // transfer.
    m_rates.clear();
    DBGrid->setRowCount(0);
    const BulletinRead r = ReadKktcBulletin(http(), settings(), dtp1->date(), appClock().now());
    showBulletin(r, true);
    if (!r.ok()) {
        LMesaj->setText(r.message);
        ShowError(r.message);
    }
    m_rates = r.bulletin.currencies;
    DBGrid->setRowCount(m_rates.size());
    for (int i = 0; i < m_rates.size(); ++i) {
        const CurrencyFigures& c = m_rates[i];
        const QString cells[6] = {c.code, c.name, c.forexBuying, c.forexSelling, c.banknoteBuying, c.banknoteSelling};
        for (int k = 0; k < 6; ++k) {
            auto* item = new QTableWidgetItem(cells[k]);
            // Columns 0 and 1 hold the code and the name; the figures from column 2 on are aligned
            // right.
            if (k >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGrid->setItem(i, k, item);
        }
    }
    DBGrid->resizeColumnsToContents();
    LMesaj->clear();
}

void TFWebKurOkuKKTC::BtnKurAktarClick()
{
    // With no bulletin listed there is nothing to write, and the transfer is not called.
    if (!FSDM || !confirmTransfer() || m_rates.isEmpty())
        return;
    const TransferResult result = TransferKktcRates(FSDM->DB, dtp1->date(), m_rates, settings());
    if (!result.ok()) {
        LMesaj->setText(result.message);
        ShowError(result.message);
    }
    showTransferred();
}

} // namespace morvian
