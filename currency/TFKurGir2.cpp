/*
 * Shows the daily rates in an editable list and offers three operations that fill in whole days.
 * The constructor seeds the currencies, declares the list and ties each operation to a menu entry
 * with a function key. Copying works directly on the rate rows, while reading from the bank is
 * left to a modal window chosen by the settings. Each operation that runs through ends by
 * filtering the list again, so that it shows what was written.
 */
#include "TFKurGir2.h"

#include "CurrencyList.h"
#include "RateCopy.h"
#include "RateSettings.h"
#include "TFWebKurOku.h"
#include "TFWebKurOkuKKTC.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "framework/Desk.h"
#include "framework/WindowOpener.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>

namespace morvian {

namespace {

const QString kRateFormat = QStringLiteral("###,###.####");
const QString kDayFormat = QStringLiteral("dd.MM.yyyy");

// The session's program date goes before the clock, so new records and the copy to today use the
// day the user is working in. The clock serves only when no valid session date exists.
QDate programDate()
{
    if (FSDM && FSDM->session.ProgramDate.isValid())
        return FSDM->session.ProgramDate;
    return appClock().today();
}

QStringList currencyCodes()
{
    QStringList codes;
    if (FSDM)
        for (const QVariantList& row : FSDM->DB.exec(QStringLiteral("SELECT KODU FROM DOVIZ ORDER BY KODU")).rows)
            codes << row.value(0).toString();
    return codes;
}

} // namespace

TFKurGir2::TFKurGir2(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FKurGir2"));
    // This has to come before currencyCodes() below, or the currency combo would miss the
    // currencies seeded on a first opening.
    if (FSDM)
        SeedCurrencyList(FSDM->DB);
    StdListDeclaration d;
    d.caption = QStringLiteral("Gunluk Kur Girisi");
    d.table = QStringLiteral("DOVIZISL");
    d.order = QStringLiteral("TARIH DESC");
    d.dateColumn = QStringLiteral("TARIH");
    d.datePeriod = 1;   // today
    d.columns = {column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), kDayFormat, 90),
                 column(QStringLiteral("KODU"), QStringLiteral("Döviz"), {}, 70),
                 column(QStringLiteral("KUR1"), QStringLiteral("Döviz Alış Kuru"), kRateFormat, 112),
                 column(QStringLiteral("KUR2"), QStringLiteral("Döviz Satış Kuru"), kRateFormat, 112),
                 column(QStringLiteral("KUR3"), QStringLiteral("TCMB Döviz Alış"), kRateFormat, 112),
                 column(QStringLiteral("KUR4"), QStringLiteral("Stok Çevirim Kuru"), kRateFormat, 112),
                 column(QStringLiteral("MBDOVSATIS"), QStringLiteral("TCMB Döviz Satış"), kRateFormat, 112),
                 column(QStringLiteral("MBEFALIS"), QStringLiteral("TCMB Efektif Alış"), kRateFormat, 112),
                 column(QStringLiteral("MBEFSATIS"), QStringLiteral("TCMB Efektif Satış"), kRateFormat, 112)};
    d.columns[0].editor = StdEditor::Date;
    // The currency is picked from the currency list.
    StdColumn& code = d.columns[1];
    code.editor = StdEditor::Combo;
    // The codes are read once, while the window is built; a currency added later is not offered by
    // a window already open.
    code.values = currencyCodes();
    for (const QString& c : code.values)
        code.valueData << c;
    d.size = QSize(1000, 600);
    declare(d);

    tDBG->OnNewRecord = [](TDDSet& ds) { ds.setValue(QStringLiteral("TARIH"), Dialect::toDb(programDate())); };

    // The action is added to the window as well as to the menu, so its key works while the menu is
    // closed. IgnoreAbort surrounds the call because an operation may leave through AbortFlow.
    auto add = [this](const QString& text, Qt::Key key, void (TFKurGir2::*slot)()) {
        QAction* a = IslemlerMenu()->addAction(text);
        a->setShortcut(QKeySequence(key));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, slot] { IgnoreAbort([&] { (this->*slot)(); }); });
        return a;
    };
    ABuguneKopyala = add(QStringLiteral("F2 : Kurları Bugüne Kopyala"), Qt::Key_F2, &TFKurGir2::CopyToToday);
    AMerkezBankasi = add(QStringLiteral("F3 : Kurları Merkez Bankasından Al"), Qt::Key_F3, &TFKurGir2::ReadFromBank);
    AYarinaKopyala = add(QStringLiteral("F4 : Yarına Kopyala"), Qt::Key_F4, &TFKurGir2::CopyToNextDay);
}

void TFKurGir2::CopyToToday()
{
    const QDate today = programDate();
    const QDate day = Dialect::dateTimeFromDb(tDBG->value(QStringLiteral("TARIH"))).date();
    // The source is the day of the current row, so the user must stand on another day first. With
    // 05.03 as the program date, a row of 04.03 is copied to 05.03, while a row of 05.03 or no row
    // is turned away.
    if (!day.isValid() || day == today)
        AbortFlow(translateMessage(QStringLiteral("Kurları almak istediğiniz güne gidiniz!")));
    if (!Confirm(day.toString(kDayFormat) + translateMessage(QStringLiteral(" Tarihli Kurları Bugüne Kopyalamak İstiyor musunuz ?"))))
        return;
    bool ok = false;
    CopyRates(*tDBG->connection(), day, today, RateCopyColumns::Own, &ok);
    if (!ok)
        ShowError(tDBG->connection()->lastError().message);
    Filitrele();
}

void TFKurGir2::ReadFromBank()
{
    // The setting is looked up at each use and decides which bank's window opens. The opening is
    // modal, so the filtering below runs after that window has closed.
    if (ReadRateSettings(FSDM->DB).northernCyprus) {
        QPointer<TFWebKurOkuKKTC> w;
        OpenWindowModal(w, 0, this);
    } else {
        QPointer<TFWebKurOku> w;
        OpenWindowModal(w, 0, this);
    }
    Filitrele();
}

void TFKurGir2::CopyToNextDay()
{
    // Unlike CopyToToday, this takes the first date of the bar and not the current row, so it does
    // not depend on where the cursor stands.
    const QDate day = SDTP1->date();
    if (!day.isValid())
        return;
    // The target is the next calendar day, with weekends not skipped: a Friday is copied to
    // Saturday, and 31.12 goes to 01.01 of the next year.
    const QDate next = day.addDays(1);
    if (!AskYesNoCancel(translateMessage(QStringLiteral("Kurlar Kopyalanacak. ")) + day.toString(kDayFormat)
                        + QStringLiteral(" >> ") + next.toString(kDayFormat) + QLatin1Char(' ')
                        + translateMessage(QStringLiteral("Emin misiniz?"))))
        return;
    bool ok = false;
    CopyRates(*tDBG->connection(), day, next, RateCopyColumns::All, &ok);
    if (!ok)
        ShowError(tDBG->connection()->lastError().message);
    Filitrele();
}

} // namespace morvian
