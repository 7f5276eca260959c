/*
 * Sets up the editable list of KRUYEGIRIS_IZIN rows. The constructor declares the list first, then
 * attaches the weekday names, the defaults of a new row and the permission editors; AfterShowList
 * fills the type combo, which takes a database connection.
 */
#include "TFUyeGirisIzin.h"

#include "members/card/MemberLookups.h"
#include "PermissionEditors.h"
#include "core/Clock.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "framework/StdGridProxy.h"

#include <QComboBox>
#include <QFormLayout>

namespace morvian {

TFUyeGirisIzin::TFUyeGirisIzin(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FUyeGirisIzin"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Üyelik Tipleri Giriş İzinleri Tablosu");
    d.table = QStringLiteral("KRUYEGIRIS_IZIN");
    d.order = QStringLiteral("UTIPIID, TARIH, BSAAT, ID");
    // The row holds only the type's id: UTIPIID is matched to UTIPID in UYELIKTIP (the two names
    // differ by one letter) and UYELIKTIPI is shown in its place.
    StdColumn type = column(QStringLiteral("UTIPIID"), QStringLiteral("Üyelik Tipi"), {}, 220);
    type.lookupTable = QStringLiteral("UYELIKTIP");
    type.lookupKey = QStringLiteral("UTIPID");
    type.lookupResult = QStringLiteral("UYELIKTIPI");
    type.editor = StdEditor::Combo;
    d.columns = QList<StdColumn>{hiddenColumn(QStringLiteral("ID")), type} + PermissionColumns();
    d.size = QSize(900, 560);
    declare(d);
    ShowWeekdayNames(listProxy(), listModel());
    tDBG->OnNewRecord = [](TDDSet& ds) { StartPermissionRow(ds, appClock().today()); };
    auto* lc = findChild<QWidget*>(QStringLiteral("LC"));
    if (auto* form = lc ? qobject_cast<QFormLayout*>(lc->layout()) : nullptr)
        AddPermissionEditors(form, lc, recordBinding());
}

void TFUyeGirisIzin::AfterShowList()
{
    auto* combo = findChild<QComboBox*>(QStringLiteral("edUTIPIID"));
    if (TMorvianDB* db = tDBG->connection(); combo && db) {
        FillMembershipTypes(combo, *db);
        // The combo's items have just changed, so the binding is refreshed to show the record's
        // type among them.
        recordBinding()->refresh();
    }
}

} // namespace morvian
