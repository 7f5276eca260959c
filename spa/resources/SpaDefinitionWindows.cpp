/*
 * Builds six table windows from declarations. Each constructor fills a StdListDeclaration with
 * caption, table, sort order, columns and size and hands it to declare(); what the declaration
 * does not hold is added afterwards, such as the defaults of a new row through tDBG->OnNewRecord,
 * the guard on deletes and the phone mask. Windows with an outlet or day-off column also fill
 * their lookups in AfterShowList. Column names in the declarations, the callbacks and the guards
 * are plain text and must agree with one another and with the table.
 */
#include "SpaDefinitionWindows.h"

#include "SpaWindowParts.h"
#include "core/Dialect.h"

namespace morvian {

using namespace spa;

namespace {

// The columns hold a full date-time, so a bare time needs a date part, and it has to be the
// dialect's own: timeOfDay(7) is 07:00 on Dialect::timeOfDayDate().
QVariant timeOfDay(int h, int m = 0) { return QDateTime(Dialect::timeOfDayDate(), QTime(h, m)); }

// The row stores GMEKANID while the user sees GMEKAN from KRGMEKAN. Only the label varies: rooms
// and equipment call the outlet "Genel Mekan", staff call it "İşletme Adı".
StdColumn outletColumn(const QString& label)
{
    return lookupColumn(QStringLiteral("GMEKANID"), label, QStringLiteral("KRGMEKAN"), QStringLiteral("GMEKANID"),
                        QStringLiteral("GMEKAN"), 150);
}

} // namespace

TFGMekan::TFGMekan(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FGMekan"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Genel Mekan Tanımları");
    d.table = QStringLiteral("KRGMEKAN");
    d.order = QStringLiteral("GMEKAN");
    // GMEKANID is declared but hidden: rooms, staff and equipment refer to an outlet by this key,
    // while the user works with its name.
    d.columns = {hiddenColumn(QStringLiteral("GMEKANID")),
                 column(QStringLiteral("GMEKAN"), QStringLiteral("Genel Mekan Adı"), {}, 220),
                 column(QStringLiteral("OTELDEPTKODU"), QStringLiteral("Otel Dept.Kodu"), {}, 100),
                 flagColumn(QStringLiteral("AKTIF"), QStringLiteral("Durumu"))};
    d.size = QSize(620, 460);
    declare(d);
    // A new outlet starts active. The callback captures nothing, so it holds no pointer to the
    // window, and it touches only the data set it is given.
    tDBG->OnNewRecord = [](TDDSet& ds) { ds.setValue(QStringLiteral("AKTIF"), 1); };
}

TFMekan::TFMekan(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FMekan"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Mekan Tanımları");
    d.table = QStringLiteral("KRMEKAN");
    d.order = QStringLiteral("MEKANADI");
    d.columns = {hiddenColumn(QStringLiteral("MEKANID")),
                 outletColumn(QStringLiteral("Genel Mekan")),
                 column(QStringLiteral("MEKANADI"), QStringLiteral("Mekan Adı"), {}, 200),
                 timeColumn(QStringLiteral("ASAAT"), QStringLiteral("Açılış")),
                 timeColumn(QStringLiteral("KSAAT"), QStringLiteral("Kapanış")),
                 dayOffColumn(QStringLiteral("Tatil Günü")),
                 flagColumn(QStringLiteral("AKTIF"), QStringLiteral("Aktif")),
                 column(QStringLiteral("KAPASITE"), QStringLiteral("Kapasite"), {}, 70)};
    d.size = QSize(860, 520);
    declare(d);
    // KAPASITE and AKTIF are the only defaults. ASAAT and KSAAT are not set here, unlike those of
    // a new therapist, so the opening hours of a room are left to the user.
    tDBG->OnNewRecord = [](TDDSet& ds) {
        ds.setValue(QStringLiteral("KAPASITE"), 1);
        ds.setValue(QStringLiteral("AKTIF"), 1);
    };
    // The guard gets the table and key by name, so both must stay equal to d.table and the hidden
    // key column; pairing tables such as KRMEKANHIZMET refer to a room by this MEKANID.
    RefuseDeletesInUse(this, QStringLiteral("KRMEKAN"), QStringLiteral("MEKANID"));
}

// The constructor only declares the outlet column; its choices are filled here, once the list is
// up.
void TFMekan::AfterShowList() { FillDeclaredLookups(this); }

TFGorevli::TFGorevli(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FGorevli"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Görevli Tanımları");
    d.table = QStringLiteral("KRGOREVLI");
    // Staff are listed by priority first and by name among equals: two therapists with SIRANO 1
    // stand in name order before one with SIRANO 2.
    d.order = QStringLiteral("SIRANO, GOREVLIADI");
    d.columns = {hiddenColumn(QStringLiteral("GOREVLIID")),
                 column(QStringLiteral("GOREVLIADI"), QStringLiteral("Görevli Adı"), {}, 180),
                 column(QStringLiteral("MESLEK"), QStringLiteral("Mesleği"), {}, 120),
                 column(QStringLiteral("TEL"), QStringLiteral("Telefon"), {}, 120),
                 dayOffColumn(QStringLiteral("Tatil Günü")),
                 flagColumn(QStringLiteral("AKTIF"), QStringLiteral("Aktif")),
                 column(QStringLiteral("SIRANO"), QStringLiteral("Öncelik"), {}, 60),
                 outletColumn(QStringLiteral("İşletme Adı")),
                 timeColumn(QStringLiteral("ASAAT"), QStringLiteral("Başlama Saati"), 90),
                 timeColumn(QStringLiteral("KSAAT"), QStringLiteral("Bitiş Saati"), 90),
                 column(QStringLiteral("PRIMORAN"), QStringLiteral("Prim %"), QStringLiteral("#,##0.00"), 70)};
    d.size = QSize(1000, 540);
    declare(d);
    // Both ends of the working day go through timeOfDay, so they carry the same date and differ by
    // the time alone. PRIMORAN gets no default and is checked when the row is posted.
    tDBG->OnNewRecord = [](TDDSet& ds) {
        ds.setValue(QStringLiteral("ASAAT"), timeOfDay(7));
        ds.setValue(QStringLiteral("KSAAT"), timeOfDay(23));
        ds.setValue(QStringLiteral("AKTIF"), 1);
    };
    RefuseDeletesInUse(this, QStringLiteral("KRGOREVLI"), QStringLiteral("GOREVLIID"));
    // TEL is also the column's name in the declaration above; renaming it there means renaming it
    // here too.
    MaskPhone(this, QStringLiteral("TEL"));
}

void TFGorevli::AfterShowList() { FillDeclaredLookups(this); }

// Hooks into the posting of a row to have the commission rate checked. CheckPercent returns
// nothing that is looked at here, so stopping the post is left to it, and no other column is
// checked at this point.
void TFGorevli::BeforeListPost(TDDSet& ds) { CheckPercent(ds.value(QStringLiteral("PRIMORAN"))); }

TFKRHizmetGrup::TFKRHizmetGrup(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FKRHizmetGrup"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Hizmet Grupları");
    d.table = QStringLiteral("KRHIZMETGRUP");
    d.order = QStringLiteral("GRUPADI");
    // The key is visible in this window, where the others hide theirs. It is therefore read-only
    // in the list and kept off the record page: items refer to their group by GRUPID, and an
    // edited number would cut them off from it.
    StdColumn no = column(QStringLiteral("GRUPID"), QStringLiteral("KNo"), {}, 60);
    no.readOnly = true;
    no.onRecordPage = false;
    d.columns = {no, column(QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı"), {}, 220),
                 column(QStringLiteral("MUH_HESAPKODU"), QStringLiteral("Hesap Kodu"), {}, 140)};
    d.size = QSize(560, 440);
    declare(d);
}

TFSatici::TFSatici(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FSatici"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Satış Temsilcisi");
    d.table = QStringLiteral("KRSATAN");
    d.order = QStringLiteral("SATANADI");
    d.columns = {hiddenColumn(QStringLiteral("SATANID")),
                 column(QStringLiteral("SATANADI"), QStringLiteral("Satici Adı"), {}, 200),
                 column(QStringLiteral("MESLEK"), QStringLiteral("Mesleği"), {}, 120),
                 column(QStringLiteral("TEL"), QStringLiteral("Telefon"), {}, 120),
                 dayOffColumn(QStringLiteral("Tatil Günü")),
                 flagColumn(QStringLiteral("AKTIF"), QStringLiteral("Aktif"))};
    d.size = QSize(760, 480);
    declare(d);
    // AKTIF is the only default; the day off and the telephone stay as the user enters them.
    tDBG->OnNewRecord = [](TDDSet& ds) { ds.setValue(QStringLiteral("AKTIF"), 1); };
    MaskPhone(this, QStringLiteral("TEL"));
}

void TFSatici::AfterShowList() { FillDeclaredLookups(this); }

TFAlet::TFAlet(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FAlet"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Alet Tanımları");
    d.table = QStringLiteral("KRALET");
    d.order = QStringLiteral("ALETADI");
    // GMSURE and KMSURE are labelled as durations but use the same time column as the opening and
    // closing hours, so they are held in the same form. FIYAT is shown with two decimals.
    d.columns = {hiddenColumn(QStringLiteral("ALETID")),
                 column(QStringLiteral("ALETADI"), QStringLiteral("Alet Adı"), {}, 200),
                 timeColumn(QStringLiteral("ASAAT"), QStringLiteral("Açılış")),
                 timeColumn(QStringLiteral("KSAAT"), QStringLiteral("Kapanış")),
                 dayOffColumn(QStringLiteral("Tatil Günü")),
                 column(QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), QStringLiteral("#,##0.00"), 80),
                 timeColumn(QStringLiteral("GMSURE"), QStringLiteral("GM Süre")),
                 timeColumn(QStringLiteral("KMSURE"), QStringLiteral("KM Süre")),
                 flagColumn(QStringLiteral("AKTIF"), QStringLiteral("Aktif")),
                 outletColumn(QStringLiteral("Genel Mekan"))};
    d.size = QSize(980, 520);
    declare(d);
    // Only AKTIF is preset. Price, hours and durations of new equipment get no value here.
    tDBG->OnNewRecord = [](TDDSet& ds) { ds.setValue(QStringLiteral("AKTIF"), 1); };
    RefuseDeletesInUse(this, QStringLiteral("KRALET"), QStringLiteral("ALETID"));
}

// As for rooms, the outlet choices have to be filled after the constructor has declared them.
void TFAlet::AfterShowList() { FillDeclaredLookups(this); }

} // namespace morvian
