/*
 * Reads the bulletin into a fixed grid of edit boxes and writes the day's rates from whatever the
 * boxes then hold. One table of currencies drives the building of the grid and the collecting of
 * figures, so both cover the same set. Boxes are found by currency code and figure number. The day
 * of the last successful reading is remembered, which keeps its figures from being written under
 * another date.
 */
#include "TFWebKurOku.h"

#include "BulletinReader.h"
#include "CurrencyList.h"
#include "RateTransfer.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "framework/Desk.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace morvian {

namespace {

// The letter starts the object names, the code starts the lookup keys, and the caption is only
// shown.
struct BoxRow {
    const char* letter;
    const char* code;
    const char* caption;
};

const BoxRow kRows[] = {{"u", "USD", "USD 1 Amerikan Doları"}, {"e", "EUR", "EUR 1 Euro"},
                        {"g", "GBP", "GBP 1 İngiliz Sterlini"}, {"c", "CHF", "CHF İsviçre Frangı"},
                        {"d", "DKK", "DKK Danimarka Kronu"},   {"n", "NOK", "NOK Norveç Kronu"},
                        {"s", "SEK", "SEK İsveç Kronu"},       {"r", "SAR", "SAR Suudi A. Riyali"},
                        {"b", "RUB", "RUB Rus Rublesi"}};

} // namespace

TFWebKurOku::TFWebKurOku(QWidget* parent) : BankRateWindow(QStringLiteral("TC Merkez Bankası Kur Oku"), parent)
{
    setObjectName(QStringLiteral("FWebKurOku"));
    auto* grid = new QGridLayout;
    const char* heads[4] = {"Döviz Alış", "Döviz Satış", "Efektif Alış", "Efektif Satış"};
    for (int k = 0; k < 4; ++k)
        grid->addWidget(new QLabel(QString::fromUtf8(heads[k]), this), 0, k + 1);
    int row = 1;
    for (const BoxRow& r : kRows) {
        grid->addWidget(new QLabel(QString::fromUtf8(r.caption), this), row, 0);
        // The figure number is also the grid column, in the order of the headings. For the euro's
        // banknote selling rate k is 4: the box is named "e4", stored under "EUR4" and placed in
        // column 4.
        for (int k = 1; k <= 4; ++k) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(r.letter) + QString::number(k));
            e->setMaximumWidth(90);
            e->setAlignment(Qt::AlignRight);
            grid->addWidget(e, row, k);
            m_boxes.insert(QString::fromLatin1(r.code) + QString::number(k), e);
        }
        ++row;
    }
    figureArea()->addLayout(grid);
    figureArea()->addStretch(1);
}

// Gives null for a currency or figure that has no box.
QLineEdit* TFWebKurOku::box(const QString& code, int figure) const
{
    return m_boxes.value(code + QString::number(figure));
}

void TFWebKurOku::prepare()
{
    if (FSDM)
        m_euro = EnsureEuro(FSDM->DB);
}

void TFWebKurOku::BtnKurokuClick()
{
    for (QLineEdit* e : std::as_const(m_boxes))
        e->clear();
    // Boxes and day are reset together before the reading, so after a failure no old figure
    // remains and anything typed by hand is tied to no day.
    m_readDay = QDate();
    const BulletinRead r = ReadTcmbBulletin(http(), settings(), dtp1->date(), appClock().now());
    showBulletin(r, true);
    if (r.failure == ReadFailure::Unreachable) {
        LMesaj->setText(r.message);
        // Agreeing to enter the rates by hand closes this window as rejected; declining leaves it
        // open with empty boxes.
        if (isVisible()
            && Confirm(translateMessage(QStringLiteral("Merkez Bankası Sayfasına Ulaşılamadı, Kurları Manual Girmek İster Misiniz?"))))
            reject();
        return;
    }
    if (!r.ok()) {
        LMesaj->setText(r.message);
        ShowError(r.message);
    }
    for (const CurrencyFigures& c : r.bulletin.currencies) {
        const QString figures[4] = {c.forexBuying, c.forexSelling, c.banknoteBuying, c.banknoteSelling};
        for (int k = 0; k < 4; ++k)
            if (QLineEdit* e = box(c.code, k + 1))
                e->setText(figures[k]);
    }
    // This must be set before the transfer is started below, since the transfer compares it with
    // the date box.
    m_readDay = dtp1->date();
    LMesaj->clear();
    if (isVisible())
        BtnKurAktarClick();
}

// The checks run before the question, so the user is not asked to confirm a transfer that would be
// refused. An invalid m_readDay means typed figures, which may go under whichever day is chosen.
void TFWebKurOku::BtnKurAktarClick()
{
    if (!FSDM)
        return;
    const QDate day = dtp1->date();
    // Figures read for one day are never written under another.
    if (m_readDay.isValid() && m_readDay != day)
        ShowError(FormatMessage(translateMessage(QStringLiteral("Kutulardaki kurlar %s tarihi için okundu; %s tarihine "
                                                                "aktarılamaz. Kurları yeniden okuyunuz.")),
                                {dayText(m_readDay), dayText(day)}));
    if (DayHasForeignRates(FSDM->DB, day))
        AbortFlow(translateMessage(QStringLiteral("Bu Tarihte Kur Zaten Var Öncelikle Bu Kayıtları Siliniz!")));
    if (isVisible() && !confirmTransfer())
        return;
    QList<CurrencyFigures> figures;
    // The figures come from the boxes and not from the bulletin, so corrections count. Every
    // currency of the table is handed over, including those whose boxes are empty.
    for (const BoxRow& r : kRows) {
        const QString code = QString::fromLatin1(r.code);
        figures << CurrencyFigures{code, QString(), box(code, 1)->text(), box(code, 2)->text(), box(code, 3)->text(),
                                   box(code, 4)->text()};
    }
    const TransferResult result = TransferTcmbRates(FSDM->DB, day, figures, settings());
    if (!result.ok()) {
        LMesaj->setText(result.message);
        ShowError(result.message);
    }
    showTransferred();
    accept();
}

} // namespace morvian
