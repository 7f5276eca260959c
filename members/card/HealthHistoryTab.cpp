/*
 * Puts a member's single health record on a scrolling form, with text fields, tick boxes, body
 * values and a check date. The constructor creates the editors and binds them to the tab's dataset
 * through one DDSetBinding; there is no grid. memberShown starts a row when a saved card has none
 * and refreshes the editors. The save button leads to save, which makes sure that there is a row
 * and then posts it. Both places test for an empty dataset before they append, which is how a
 * member keeps to one row.
 */
#include "HealthHistoryTab.h"
#include "framework/DateBoxes.h"

#include "core/Prompt.h"
#include "core/TDDSet.h"
#include "framework/DDSetBinding.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <tuple>

namespace morvian {

namespace {

// Pairs a dataset field with the text shown for it. The field is converted with fromLatin1, so it
// must stay plain ASCII, while the label may hold Turkish letters.
struct Caption {
    const char* field;
    QString label;
};

} // namespace

HealthHistoryTab::HealthHistoryTab(MemberCardContext& card, QWidget* parent)
    : MemberDetailTab(card, QStringLiteral("UYESAGLIK"), QStringLiteral("UYESAGLIKID"), QStringLiteral("KTARIHI"),
                      parent)
{
    setObjectName(QStringLiteral("TSOzgecmis"));
    // Created before the editors, since bindTo below uses it for each of them.
    m_binding = new DDSetBinding(dataset(), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // Lets the page follow the width of the scroll area; otherwise it would stay at its own size
    // and the fields would not grow with the window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* page = new QWidget(scroll);
    scroll->setWidget(page);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(6, 6, 6, 6);

    // Names the editor as AddBoundEditor does, "ed" + field, then binds it. The form is laid out
    // by hand here because its fields are spread over several groups.
    auto bindTo = [this](QWidget* editor, const QString& field) {
        editor->setObjectName(QStringLiteral("ed") + field);
        m_binding->bind(editor, field);
    };
    auto* top = new QHBoxLayout;
    auto* history = new QGroupBox(QStringLiteral("Özgeçmiş"), page);
    auto* hf = new QFormLayout(history);
    for (const Caption& c : {Caption{"KRONIKHASTALIK", QStringLiteral("Kronik Hastalık")},
                             Caption{"ILACLAR", QStringLiteral("Kullandığı İlaçlar")},
                             Caption{"ALERJILER", QStringLiteral("Alerjiler")},
                             Caption{"KANNAKLI", QStringLiteral("Kan Nakli")},
                             Caption{"HASTANEYATIS", QStringLiteral("Hastanede Yatış")},
                             Caption{"AMELIYATLAR", QStringLiteral("Ameliyatlar")},
                             Caption{"ASILAR", QStringLiteral("Aşılar")},
                             Caption{"AILEHASTALIK", QStringLiteral("Ailede Hastalık")},
                             Caption{"STRES", QStringLiteral("Stres")}, Caption{"DESTEK", QStringLiteral("Destek")},
                             Caption{"CEVRE", QStringLiteral("Çevre")}}) {
        // One line per entry, in the order of the list. The same string serves as the field to
        // bind and as the end of the editor's name, so a new entry needs no other code here.
        auto* edit = new QLineEdit(history);
        bindTo(edit, QString::fromLatin1(c.field));
        hf->addRow(c.label + QLatin1Char(':'), edit);
    }
    // The stretch factors share the width 3 to 2 between this group and the illnesses beside it.
    top->addWidget(history, 3);

    auto* illnesses = new QGroupBox(QStringLiteral("Hastalıklar"), page);
    auto* ig = new QGridLayout(illnesses);
    const QList<Caption> flags = {
        {"DM", QStringLiteral("Diyabet (DM)")},       {"HT", QStringLiteral("Hipertansiyon (HT)")},
        {"MI", QStringLiteral("Kalp Krizi (MI)")},    {"INME", QStringLiteral("İnme")},
        {"PEPTIKULSER", QStringLiteral("Peptik Ülser")}, {"CA", QStringLiteral("Kanser (CA)")},
        {"TBC", QStringLiteral("Tüberküloz (TBC)")},  {"ASTIM", QStringLiteral("Astım")},
        {"KOAH", QStringLiteral("KOAH")},             {"TIROID", QStringLiteral("Tiroid")},
        {"BOBREKHAST", QStringLiteral("Böbrek Hastalığı")},
        {"CINSYBHAST", QStringLiteral("Cinsel Yolla Bulaşan Hastalık")}};
    // Fills the grid two to a line, from left to right: i = 5 goes to row 2, column 1. Adding a
    // flag to the list moves the following ones along.
    for (int i = 0; i < flags.size(); ++i) {
        auto* box = new QCheckBox(flags[i].label, illnesses);
        bindTo(box, QString::fromLatin1(flags[i].field));
        ig->addWidget(box, i / 2, i % 2);
    }
    // Alcohol and smoking are ticked with how much.
    int row = (flags.size() + 1) / 2;
    // The starting row is rounded up so that an odd number of flags doesn't share its last line
    // with these. The 12 flags fill rows 0 to 5 and these begin at row 6; with 13 they would begin
    // at row 7. Tick box and amount are separate fields, and neither changes the other.
    for (const auto& [flag, amount, label] :
         {std::tuple{QStringLiteral("ALKOL"), QStringLiteral("ALKOLMIKTAR"), QStringLiteral("Alkol")},
          std::tuple{QStringLiteral("SIGARA"), QStringLiteral("SIGARAMIKTAR"), QStringLiteral("Sigara")}}) {
        auto* box = new QCheckBox(label, illnesses);
        bindTo(box, flag);
        auto* much = new QLineEdit(illnesses);
        much->setPlaceholderText(QStringLiteral("Miktarı"));
        bindTo(much, amount);
        ig->addWidget(box, row, 0);
        ig->addWidget(much, row, 1);
        ++row;
    }
    top->addWidget(illnesses, 2);
    l->addLayout(top);

    auto* body = new QHBoxLayout;
    // These sit on one line with the check date and the save button, so each caption is a label of
    // its own with the edit as its buddy, in place of a form row.
    for (const Caption& c : {Caption{"BOY", QStringLiteral("Boy")}, Caption{"KILO", QStringLiteral("Kilo")}}) {
        auto* caption = new QLabel(c.label + QLatin1Char(':'), page);
        auto* edit = new QLineEdit(page);
        edit->setMaximumWidth(80);
        bindTo(edit, QString::fromLatin1(c.field));
        caption->setBuddy(edit);
        body->addWidget(caption);
        body->addWidget(edit);
    }
    auto* dateCaption = new QLabel(QStringLiteral("Kontrol Tarihi:"), page);
    auto* date = new DateBox(page);
    date->setMaximumWidth(130);
    bindTo(date, QStringLiteral("KTARIHI"));
    dateCaption->setBuddy(date);
    body->addWidget(dateCaption);
    body->addWidget(date);
    body->addStretch(1);
    m_save = new QPushButton(QStringLiteral("&Medikal Özgeçmişi Kaydet"), page);
    m_save->setObjectName(QStringLiteral("BtnSaglikKaydet"));
    body->addWidget(m_save);
    l->addLayout(body);
    l->addStretch(1);

    connect(m_save, &QPushButton::clicked, this, [this] { IgnoreAbort([this] { save(); }); });
}

void HealthHistoryTab::memberShown()
{
    TDDSet* ds = dataset();
    // Only a saved card gets a row of its own; one being inserted waits.
    if (ds->isEmpty() && !card().memberId().isNull() && card().canInsert())
        IgnoreAbort([ds] { ds->append(); });
    // Comes after the append so that the editors show the row just started, or the one that was
    // found.
    m_binding->refresh();
}

void HealthHistoryTab::save()
{
    // The row belongs to a member, so a card that has not been saved yet stops here, before
    // anything is appended.
    if (!card().requireSavedCard())
        return;
    TDDSet* ds = dataset();
    if (!ds->isActive())
        return;
    // memberShown may have started no row, for instance because the card was not saved at that
    // time. It is made up for here, so that there is a row for postPending to write.
    if (ds->isEmpty() && card().canInsert())
        ds->append();
    postPending();
}

} // namespace morvian
