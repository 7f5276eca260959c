/*
 * Provides four list windows for closed periods, one each for rooms, staff, services and devices,
 * which differ only in their names and texts. The shared constructor turns these into a list
 * declaration, and the two hooks fill the lookups and check the period. The columns BTARIH, BSAAT,
 * STARIH, SSAAT and ACIKLAMA are fixed there, so each of the four tables must have them.
 */
#include "SpaClosedPeriodWindows.h"

#include "ClosedPeriods.h"
#include "SpaWindowParts.h"
#include "core/Messages.h"

namespace morvian {

using namespace spa;

// The key identifies the closed period itself and stays hidden; resource is the id of what is
// closed. The last three names tell the lookup column where that resource's name is found and how
// the column is headed.
SpaClosedPeriodWindow::SpaClosedPeriodWindow(const QString& caption, const QString& table, const QString& key,
                                             const QString& resource, const QString& resourceTable,
                                             const QString& resourceName, const QString& resourceLabel,
                                             QWidget* parent)
    : TFStdDev(parent)
{
    StdListDeclaration d;
    d.caption = caption;
    d.table = table;
    d.order = QStringLiteral("BTARIH, BSAAT");
    const QString day = QStringLiteral("dd/MM/yyyy");
    StdColumn from = column(QStringLiteral("BTARIH"), QStringLiteral("Başlangıç Tarihi"), day, 110);
    StdColumn to = column(QStringLiteral("STARIH"), QStringLiteral("Bitiş Tarihi"), day, 110);
    // Set before the columns are listed, because the list below takes copies of both.
    from.editor = to.editor = StdEditor::Date;
    // The resource name is passed twice, as the field of this table and as the key of the resource
    // table, so the two must be spelled alike, as MEKANID is in KRMEKANOFF and KRMEKAN.
    d.columns = {hiddenColumn(key),
                 lookupColumn(resource, resourceLabel, resourceTable, resource, resourceName, 180),
                 from,
                 timeColumn(QStringLiteral("BSAAT"), QStringLiteral("Başlangıç Saati"), 90),
                 to,
                 timeColumn(QStringLiteral("SSAAT"), QStringLiteral("Bitiş Saati"), 90),
                 column(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), {}, 240)};
    d.size = QSize(900, 500);
    declare(d);
}

// The constructor only declares the lookup column; its choices are filled in once the list is
// shown.
void SpaClosedPeriodWindow::AfterShowList() { FillDeclaredLookups(this); }

void SpaClosedPeriodWindow::BeforeListPost(TDDSet& ds)
{
    // Dates and times are judged together as one period; an empty text means there is nothing to
    // report.
    const QString why = closedPeriodProblem(ds.value(QStringLiteral("BTARIH")), ds.value(QStringLiteral("BSAAT")),
                                            ds.value(QStringLiteral("STARIH")), ds.value(QStringLiteral("SSAAT")));
    if (!why.isEmpty())
        ShowError(why);
}

// Rows of this table are also what deleteRefusal finds as "kapalı zamanlar" when a room is to be
// deleted; the other three windows feed the same check for their resources.
TFMekanOff::TFMekanOff(QWidget* parent)
    : SpaClosedPeriodWindow(QStringLiteral("Mekanların Kapalı Olduğu Tarihler"), QStringLiteral("KRMEKANOFF"),
                            QStringLiteral("MEKANOFFID"), QStringLiteral("MEKANID"), QStringLiteral("KRMEKAN"),
                            QStringLiteral("MEKANADI"), QStringLiteral("Mekan Adı"), parent)
{
    setObjectName(QStringLiteral("FMekanOff"));
}

// The table is KRGRVLOFF, but its key is spelled GOREVLIOFFID.
TFGrvlOff::TFGrvlOff(QWidget* parent)
    : SpaClosedPeriodWindow(QStringLiteral("Görevlilerin İzinli Olduğu Tarihler"), QStringLiteral("KRGRVLOFF"),
                            QStringLiteral("GOREVLIOFFID"), QStringLiteral("GOREVLIID"), QStringLiteral("KRGOREVLI"),
                            QStringLiteral("GOREVLIADI"), QStringLiteral("Görevli Adı"), parent)
{
    setObjectName(QStringLiteral("FGrvlOff"));
}

TFHizmetOff::TFHizmetOff(QWidget* parent)
    : SpaClosedPeriodWindow(QStringLiteral("Hizmetlerin Kapalı Olduğu Tarihler"), QStringLiteral("KRHIZMETOFF"),
                            QStringLiteral("HIZMETOFFID"), QStringLiteral("HIZMETID"), QStringLiteral("KRHIZMET"),
                            QStringLiteral("HIZMETADI"), QStringLiteral("Hizmet Adı"), parent)
{
    setObjectName(QStringLiteral("FHizmetOff"));
}

TFAletOff::TFAletOff(QWidget* parent)
    : SpaClosedPeriodWindow(QStringLiteral("Aletlerin Kullanılmadığı Tarihler"), QStringLiteral("KRALETOFF"),
                            QStringLiteral("ALETOFFID"), QStringLiteral("ALETID"), QStringLiteral("KRALET"),
                            QStringLiteral("ALETADI"), QStringLiteral("Alet Adı"), parent)
{
    setObjectName(QStringLiteral("FAletOff"));
}

} // namespace morvian
