/*
 * Declares the guest list and ties new rows to one member. OpenFor puts the member's id in the
 * static behind PendingMemberId and opens the window filtered on the same id; OnNewRecord reads
 * the static when a row is added. Both have to change together, or new rows would belong to a
 * member other than the one listed.
 */
#include "TFUYEMISAFIR.h"

#include "core/Clock.h"
#include "core/Dialect.h"
#include "framework/WindowOpener.h"

#include <QPointer>

namespace morvian {

QString& TFUYEMISAFIR::PendingMemberId()
{
    static QString id;
    return id;
}

TFUYEMISAFIR::TFUYEMISAFIR(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FUYEMISAFIR"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Üye Misafirleri");
    d.table = QStringLiteral("UYEMISAFIR");
    d.order = QStringLiteral("TARIH DESC, ID DESC");
    StdColumn member = column(QStringLiteral("UYEID"), QStringLiteral("Üye Adı Soyadı"), {}, 200);
    member.lookupTable = QStringLiteral("UYEKART");
    member.lookupKey = QStringLiteral("UYEID");
    member.lookupResult = QStringLiteral("ADISOYADI");
    member.editor = StdEditor::Combo;
    d.columns = {hiddenColumn(QStringLiteral("ID")),
                 column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), QStringLiteral("dd.MM.yyyy"), 90),
                 member,
                 column(QStringLiteral("ADISOYADI"), QStringLiteral("Misafir Ad Soyad"), {}, 180),
                 column(QStringLiteral("TEL"), QStringLiteral("Tel"), {}, 110),
                 column(QStringLiteral("GSM"), QStringLiteral("GSM"), {}, 110),
                 column(QStringLiteral("EMAIL"), QStringLiteral("EMail"), {}, 150),
                 column(QStringLiteral("TCKIMLIKNO"), QStringLiteral("TC Kimlik No"), {}, 110),
                 column(QStringLiteral("NOTLAR"), QStringLiteral("Notlar"), {}, 200)};
    d.size = QSize(980, 560);
    declare(d);
    // The id is read at insert time, so a window that is reused follows the latest OpenFor. After
    // OpenFor(42) the text "42" gives UYEID 42; empty text fails the conversion and leaves UYEID
    // unset.
    tDBG->OnNewRecord = [](TDDSet& ds) {
        ds.setValue(QStringLiteral("TARIH"), Dialect::toDb(appClock().today()));
        bool ok = false;
        const int id = PendingMemberId().toInt(&ok);
        if (ok && id > 0)
            ds.setValue(QStringLiteral("UYEID"), id);
    };
}

void TFUYEMISAFIR::OpenFor(int uyeId)
{
    PendingMemberId() = uyeId > 0 ? QString::number(uyeId) : QString();
    // QPointer becomes null when the window is deleted, so the static never keeps a dangling
    // pointer.
    static QPointer<TFUYEMISAFIR> window;
    OpenStdWindow(window, 0, uyeId > 0 ? BoundFilter(QStringLiteral("UYEID=?"), {uyeId}) : BoundFilter());
}

} // namespace morvian
