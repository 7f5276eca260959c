/*
 * Maintains the user groups of USER and, below each group's record, its rights per form from
 * USERD. The constructor declares the group list, adds the boxes for module entry and the hotel
 * menu, and sets up tUserD as a detail of the current group. Single rights are edited in the grid
 * or set for a whole row, while AddAllModules and CopyFromGroup write many rows straight to the
 * database and then call reopenRights. Changes to rights clear RightsCache, so that old ones are
 * not served from it.
 */
#include "TFUserGrup.h"
#include "framework/TFormML.h"
#include "framework/Desk.h"
#include "UserAdmin.h"
#include "core/Messages.h"
#include "core/Prompt.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QTableView>

namespace morvian {

namespace {

// The settings section from which this window reads its three switches.
const QString kYetki = QStringLiteral("Yetkilendirme");

// Texts and values are paired by position, so the two lists have to change together. The YETKISI
// column and the module level combos share them.
QStringList levelTexts() { return {"0", "1", "2", "3", "4", "5", "6", "7"}; }
QVariantList levelValues() { return {0, 1, 2, 3, 4, 5, 6, 7}; }


} // namespace

TFUserGrup::TFUserGrup(QWidget* parent) : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FUserGrup"));
    StdListDeclaration d;
    d.caption = QStringLiteral("Grup Tanımları");
    d.table = QStringLiteral("USER");
    // Groups are the rows of USER with YGRUBU = 1. OnNewRecord sets the same value, so a new group
    // belongs to the list it was added in.
    d.filter = QStringLiteral("YGRUBU = ?");
    d.filterParams = {1};
    d.order = QStringLiteral("KODU");
    d.columns = {column(QStringLiteral("KODU"), QStringLiteral("Grup Kodu"), {}, 110),
                 column(QStringLiteral("ADI"), QStringLiteral("Grup Adı"), {}, 220),
                 column(QStringLiteral("YETKISI"), QStringLiteral("Yetki Seviyesi (1 Liste,2 Ekle,3 Yenile, 4 Sil)"), {}, 90),
                 column(QStringLiteral("YGRUBU"), QStringLiteral("Yetki Grubudur"), {}, 90)};
    // Columns are addressed by position here, 2 for YETKISI and 3 for YGRUBU. Reordering the
    // declaration above means changing these numbers.
    d.columns[2].values = levelTexts();
    d.columns[2].valueData = levelValues();
    d.columns[3].editor = StdEditor::Check;
    d.size = QSize(1040, 860);
    declare(d);

    // Who added, changed or removed a group or a right is in the audit log.
    tDBG->eLogInserts = true;
    tDBG->OnNewRecord = [](TDDSet& ds) {
        ds.setValue(QStringLiteral("YGRUBU"), 1);
        ds.setValue(QStringLiteral("YETKISI"), 7);
    };

    // Needs the record page's form and its binding, so it has to come after declare().
    buildGroupBoxes();

    // The group's rights rows below the record's editors.
    tUserD = new TDDSet(this, tDBG->connection());
    tUserD->setObjectName(QStringLiteral("tUserD"));
    tUserD->eTableName = QStringLiteral("USERD");
    tUserD->eOrder = QStringLiteral("FORM");
    // Ties the rights rows to the group whose KODU is current in the master.
    tUserD->eMasterDetayFilter = QStringLiteral("KODU=:KODU");
    tUserD->eLogInserts = true;
    if (const schema::TableDecl* t = schema::findDeclaredTable(QStringLiteral("USERD")))
        tUserD->declareFields(*t);
    // The captions follow the order of rightColumns(), nine in each. A column moved there would
    // get the wrong heading unless its caption moves too.
    const QStringList captions = {"Liste", "Ekle", "Yenile", "Sil", "Seç", "Çoğalt", "Yazdır", "Listele", "Detay"};
    for (int i = 0; i < 9; ++i)
        if (TField* f = tUserD->fieldMutable(rightColumns()[i]))
            f->label = captions[i];
    if (TField* f = tUserD->fieldMutable(QStringLiteral("FORM")))
        f->label = QStringLiteral("Form");
    // The detail row gets the group's code when it is created, which places it under the current
    // group.
    tUserD->OnNewRecord = [this](TDDSet& ds) { ds.setValue(QStringLiteral("KODU"), currentGroup()); };
    // Rights already read into the cache would outlast the change, so a saved or deleted row
    // empties it.
    tUserD->AfterPost = [](TDDSet&) { RightsCache::instance().clear(); };
    tUserD->AfterDelete = [](TDDSet&) { RightsCache::instance().clear(); };
    setTRec(tUserD);
    // FORM is put in front of the nine right columns, which is why column 0 gets the wide 260
    // below. The rights themselves are declared as flag fields.
    if (auto* m = qobject_cast<DDSetModel*>(RDBD->model())) {
        m->setColumns(QStringList{QStringLiteral("FORM")} + rightColumns());
        m->setFlagFields(rightColumns());
    }
    RDBD->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::SelectedClicked);
    RDBD->horizontalHeader()->setDefaultSectionSize(58);
    RDBD->setColumnWidth(0, 260);
    RDBD->verticalHeader()->setDefaultSectionSize(22);
    RDBD->setMinimumHeight(180);

    QMenu* menu = StdMenu->addMenu(QStringLiteral("İş&lemler"));
    // The handler is copied into the connection because it outlives this constructor. IgnoreAbort
    // is needed as the commands stop through AbortFlow, for instance without a current row.
    auto add = [this, menu](const char* name, const QString& text, auto handler) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [handler] { IgnoreAbort(handler); });
    };
    add("mnuTumYetkiVer", QStringLiteral("Seçili Satırdaki Tüm  Yetkileri Ver"), [this] { SetRowRights(true); });
    add("mnuTumYetkiKaldir", QStringLiteral("Seçili Satırdaki Tüm Yetkileri Kaldır"), [this] { SetRowRights(false); });
    menu->addSeparator();
    add("mnuTumModulleriEkle", QStringLiteral("Tüm Modülleri Ekle"), [this] { AddAllModules(); });
    add("mnuGrupKopyala", QStringLiteral("Başka Grubun Detaylarını Al"), [this] { CopyFromGroup(); });
    StdMenu->show();
}

void TFUserGrup::buildGroupBoxes()
{
    auto* form = qobject_cast<QFormLayout*>(findChild<QWidget*>(QStringLiteral("LC"))->layout());
    DDSetBinding* bind = recordBinding();
    // Makes a check box and binds it to the field it is named after, so the record's own saving
    // covers it and no further code is needed.
    auto check = [&](QWidget* parent, const char* field, const QString& text) {
        auto* c = new QCheckBox(text, parent);
        c->setObjectName(QStringLiteral("cb") + QLatin1String(field));
        bind->bind(c, QLatin1String(field));
        return c;
    };

    GBQrvMenu = new QGroupBox(QStringLiteral("QRV Menü"), TSR);
    GBQrvMenu->setObjectName(QStringLiteral("GBQrvMenu"));
    auto* qg = new QGridLayout(GBQrvMenu);
    const QList<std::pair<const char*, QString>> qrv = {
        {"SATINALMA", "Satınalma"},       {"STOK", "Stok"},          {"RAPORLAR", "Raporlar"},
        {"MUHASEBE", "Muhasebe"},         {"QRVISLEMLER", "İşlemler"}, {"QRVFATURA", "Fatura"},
        {"QRVDEMIRBAS", "Demirbaş"},      {"QRVDEVREMULK", "Devre Mülk"}, {"QRVENTEGRASYON", "Entegrasyon"},
        {"QRVSATISPAZARLAMA", "Satış Pazarl."}};
    // Five boxes to a row: the tenth entry, index 9, lands in row 1, column 4.
    for (int i = 0; i < qrv.size(); ++i)
        qg->addWidget(check(GBQrvMenu, qrv[i].first, qrv[i].second), i / 5, i % 5);

    GBGirisIzin = new QGroupBox(QStringLiteral("Giriş İzinleri"), TSR);
    GBGirisIzin->setObjectName(QStringLiteral("GBGirisIzin"));
    auto* gg = new QGridLayout(GBGirisIzin);
    // Each entry holds the entry flag, its text and the level column. The level combo is named
    // "cb" plus that column, and applyModuleSettings finds it by this name. The four entries take
    // rows 0 to 3, so the two notices below start at row 4.
    const QList<std::tuple<const char*, QString, const char*>> modules = {{"ONBURO", "OTEL", "YETKISIOTEL"},
                                                                          {"QRV", "QRV", "YETKISIQRV"},
                                                                          {"PERSONEL", "PERSONEL", "YETKISIPERSONEL"},
                                                                          {"POS", "POS", "YETKISIPOS"}};
    for (int i = 0; i < modules.size(); ++i) {
        const auto& [flag, text, level] = modules[i];
        gg->addWidget(check(GBGirisIzin, flag, text), i, 0);
        auto* cb = new QComboBox(GBGirisIzin);
        cb->setObjectName(QStringLiteral("cb") + QLatin1String(level));
        DDSetBinding::setValueList(cb, levelTexts(), levelValues());
        bind->bind(cb, QLatin1String(level));
        gg->addWidget(cb, i, 1);
    }
    LGirisPasif = new QLabel(QStringLiteral("Modül Bazında Giriş Sınırlaması Devrede Değil"), GBGirisIzin);
    LGirisPasif->setObjectName(QStringLiteral("LGirisPasif"));
    LSeviyePasif = new QLabel(QStringLiteral("Modül Bazında Yetki Seviyesi Devrede Değil"), GBGirisIzin);
    LSeviyePasif->setObjectName(QStringLiteral("LSeviyePasif"));
    for (QLabel* l : {LGirisPasif, LSeviyePasif})
        l->setStyleSheet(QStringLiteral("color: #a03020;"));
    gg->addWidget(LGirisPasif, 4, 0, 1, 2);
    gg->addWidget(LSeviyePasif, 5, 0, 1, 2);

    CGOtelMenu = new QGroupBox(QStringLiteral("Otel Menü Sınırlamaları"), TSR);
    CGOtelMenu->setObjectName(QStringLiteral("CGOtelMenu"));
    auto* hg = new QGridLayout(CGOtelMenu);
    const QStringList items = hotelMenuItems();
    // Rounded up so that the first column takes the odd item. With 7 items half is 4: items 0 to 3
    // go to the first column, 4 to 6 to the second.
    const int half = (items.size() + 1) / 2;
    for (int i = 0; i < items.size(); ++i) {
        auto* c = new QCheckBox(items[i], CGOtelMenu);
        c->setObjectName(QStringLiteral("cbOtelMenu%1").arg(i));
        hg->addWidget(c, i % half, i / half);
        m_hotelChecks << c;
        // All the boxes share one field, OTELMENU, so a click collects every ticked box and writes
        // the list anew. While showHotelMenu sets the boxes itself, the handler must stay quiet.
        connect(c, &QCheckBox::toggled, this, [this] {
            if (m_fillingHotelMenu)
                return;
            QStringList ticked;
            for (QCheckBox* x : m_hotelChecks)
                if (x->isChecked())
                    ticked << SourceText(x);
            IgnoreAbort([&] { tDBG->setValue(QStringLiteral("OTELMENU"), hotelMenuText(ticked)); });
        });
    }

    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(GBQrvMenu);
    left->addWidget(GBGirisIzin);
    left->addStretch(1);
    row->addLayout(left, 3);
    row->addWidget(CGOtelMenu, 2);
    form->addRow(row);
    // The editors stand whole above the rights rows, which take the rest.
    if (auto* scroll = TSR->findChild<QScrollArea*>())
        scroll->setMinimumHeight(findChild<QWidget*>(QStringLiteral("LC"))->sizeHint().height() + 4);

    // The hotel menu boxes are not bound to the record, so they have to follow the data set
    // through its signals.
    for (auto sig : {&TDDSet::currentChanged, &TDDSet::rowChanged})
        connect(tDBG, sig, this, [this] { showHotelMenu(); });
    connect(tDBG, &TDDSet::stateChanged, this, [this] { showHotelMenu(); });
    connect(tDBG, &TDDSet::opened, this, [this] { showHotelMenu(); });
}

void TFUserGrup::showHotelMenu()
{
    // Without a current row the list is empty and all boxes are cleared.
    const QStringList ticked = tDBG->recNo() < 0 ? QStringList()
                                                 : hotelMenuTicked(tDBG->value(QStringLiteral("OTELMENU")).toString());
    // setChecked emits toggled for every box it changes. Without the flag, just moving to another
    // group would write a half-filled list into its OTELMENU.
    m_fillingHotelMenu = true;
    for (QCheckBox* c : m_hotelChecks)
        c->setChecked(ticked.contains(SourceText(c)));
    m_fillingHotelMenu = false;
}

void TFUserGrup::applyModuleSettings()
{
    // Only the text "1" turns a switch on. A setting that is absent falls back to "0" and counts
    // as off.
    const bool entryOn = ReadConfigStr(kYetki, QStringLiteral("Modul Bazinda Giris Sinirlamasi Devrede"), QStringLiteral("0"))
        == QLatin1String("1");
    const bool levelsOn = ReadConfigStr(kYetki, QStringLiteral("Modul Bazinda Yetki Seviyeleri Devrede"), QStringLiteral("0"))
        == QLatin1String("1");
    GBGirisIzin->setTitle(entryOn ? QStringLiteral("Giriş İzinleri") : QStringLiteral("Giriş İzinleri (Şuan AKTİF DEĞİLDİR)"));
    TranslateForm(GBGirisIzin); // set after the window's translation
    LGirisPasif->setVisible(!entryOn);
    LSeviyePasif->setVisible(!levelsOn);
    // With module levels off the combos are hidden and not merely disabled; the entry check boxes
    // beside them stay visible.
    for (const char* level : {"YETKISIOTEL", "YETKISIQRV", "YETKISIPERSONEL", "YETKISIPOS"})
        if (auto* cb = findChild<QComboBox*>(QStringLiteral("cb") + QLatin1String(level)))
            cb->setVisible(levelsOn);
    // The level data is prepared only when both switches are on and there is a connection to work
    // with.
    if (entryOn && levelsOn && tDBG->connection())
        PrepareModuleLevels(*tDBG->connection());
}

void TFUserGrup::AfterShowList()
{
    applyModuleSettings();
    showHotelMenu();
}

void TFUserGrup::BeforeListPost(TDDSet& ds)
{
    // A group stays a group, whatever the box says when it is first saved.
    if (ds.state() == DataSetState::Insert && ds.value(QStringLiteral("YGRUBU")).isNull())
        ds.setValue(QStringLiteral("YGRUBU"), 1);
}

QString TFUserGrup::currentGroup() const
{
    // An empty string stands for no current group, and the bulk commands test for it before doing
    // anything.
    return tDBG->recNo() < 0 ? QString() : tDBG->value(QStringLiteral("KODU")).toString();
}

// AddModuleRows and CopyGroupRights work on the database and not through tUserD, so its AfterPost
// does not clear the cache for them. The open detail also has to be read again before the new rows
// appear in the grid.
void TFUserGrup::reopenRights()
{
    RightsCache::instance().clear();
    if (tUserD->isActive())
        tUserD->CloseOpen();
}

void TFUserGrup::SetRowRights(bool on)
{
    if (!tUserD->isActive() || tUserD->recNo() < 0)
        AbortFlow(QStringLiteral("Kayıt Yok!"));
    // All nine rights are set in the row first and then saved with a single post.
    for (const QString& c : rightColumns())
        tUserD->setValue(c, on ? 1 : 0);
    tUserD->post();
    RightsCache::instance().clear();
    // Moves on to the next form, so repeating the command works down the list.
    tUserD->next();
}

void TFUserGrup::AddAllModules()
{
    const QString group = currentGroup();
    if (group.isEmpty())
        AbortFlow(QStringLiteral("Kayıt Yok!"));
    // Tells a Users.Cfg that is not there from one that lists no forms; only the first stops the
    // command.
    bool found = false;
    const QStringList forms = ReadUsersCfg(&found);
    if (!found)
        AbortFlow(QStringLiteral("Modül Tanımlama Dosyası Users.Cfg Bulunamıyor, Çalışma Parametrelerinden Form Adı "
                                 "Kaydet Modunu Aktif hale getiriniz."));
    // A group still being typed is saved first, so its rights rows do not come to stand in the
    // table before the group itself.
    if (tDBG->state() != DataSetState::Browse)
        tDBG->post();
    // Without a stored setting the default "1" applies, and levelRights is passed as true.
    const bool levelRights
        = ReadConfigStr(kYetki, QStringLiteral("Hakların Sil haric hepsi TRUE gelsin"), QStringLiteral("1")) == QLatin1String("1");
    AddModuleRows(*tDBG->connection(), group, tDBG->value(QStringLiteral("YETKISI")).toInt(), forms, levelRights);
    reopenRights();
}

void TFUserGrup::CopyFromGroup()
{
    const QString group = currentGroup();
    if (group.isEmpty())
        AbortFlow(QStringLiteral("Kayıt Yok!"));
    QString code;
    if (!prompt().askText(QStringLiteral("Grup Detay Kopyalama"), QStringLiteral("Kopyalanacak Grup Kodu"), code, false))
        return;
    // The code is trimmed before the checks, so an entry of blanks ends the command as quietly as
    // a cancelled prompt.
    code = code.trimmed();
    if (code.isEmpty())
        return;
    TMorvianDB& db = *tDBG->connection();
    // Checked before the question, so the user is not asked to confirm a copy from a group that
    // does not exist.
    if (!IsGroupCode(db, code))
        AbortFlow(code + translateMessage(QStringLiteral(" Kodlu Grup Sistemde Kayıtlı değil!")));
    if (!Confirm(code + translateMessage(QStringLiteral(" Kodlu Grubun Detayları Alınacak?"))))
        return;
    // Saved only after the confirmation: refusing the copy leaves a pending edit of the group as
    // it was.
    if (tDBG->state() != DataSetState::Browse)
        tDBG->post();
    // A negative result means failure and the database's own message is shown. Zero counts as
    // success, so a source group without rights rows raises no error.
    if (CopyGroupRights(db, code, group) < 0)
        AbortFlow(db.lastError().message);
    reopenRights();
    ShowMsg(code + translateMessage(QStringLiteral(" Kodlu Grubun Detayları Kopyalandı!")));
}

} // namespace morvian
