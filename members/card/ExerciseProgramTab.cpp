/*
 * Shows a member's exercise rows in a DetailListPanel and fills a row from the exercise catalogue
 * when the user picks an exercise. The constructor sets up columns and editors; memberShown then
 * loads the catalogue into the combo box and gives the grid its lookup from id to name. A choice
 * in the box runs ChooseExercise on the current row, which overwrites the counts and the machine.
 * startRow supplies the end date of a row. The field names used here have to match the columns of
 * UYEEGZERSIZ.
 */
#include "ExerciseProgramTab.h"
#include "framework/DateBoxes.h"

#include "DetailListPanel.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "core/TDDSet.h"
#include "framework/DDSetBinding.h"
#include "framework/DDSetModel.h"
#include "framework/StdGridProxy.h"
#include "framework/TFormML.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace morvian {

namespace {

const QString kExerciseId = QStringLiteral("EGZERSIZID");

} // namespace

void ChooseExercise(TDDSet& program, TMorvianDB& db, const QVariant& exerciseId)
{
    // The id is set before the catalogue is asked. A null choice therefore clears the exercise and
    // leaves ADET, SEFER and MAKINE as they were.
    program.setValue(kExerciseId, exerciseId);
    if (exerciseId.isNull())
        return;
    const SqlResult r = db.exec(QStringLiteral("SELECT STDADET, TEKRARSAYISI, MAKINE FROM EGZERSIZ WHERE EGZERSIZID = ?"),
                                {exerciseId});
    if (!r.ok())
        ShowError(r.error.message);
    // An id without a catalogue row keeps the row's present counts and machine.
    if (r.isEmpty())
        return;
    // With STDADET 12 and TEKRARSAYISI null the row gets ADET 12 and SEFER 0. MAKINE is passed on
    // as it is, so a null there replaces an earlier machine.
    auto number = [](const QVariant& v) { return v.isNull() ? 0 : v.toInt(); };
    program.setValue(QStringLiteral("ADET"), number(r.value(0, 0)));
    program.setValue(QStringLiteral("SEFER"), number(r.value(0, 1)));
    program.setValue(QStringLiteral("MAKINE"), r.value(0, 2));
}

ExerciseProgramTab::ExerciseProgramTab(MemberCardContext& card, QWidget* parent)
    : MemberDetailTab(card, QStringLiteral("UYEEGZERSIZ"), QStringLiteral("BASLA, SIRA, UYEEGZID"), QStringLiteral("BASLA"),
                      parent)
{
    setObjectName(QStringLiteral("TSProgram"));
    m_panel = makeListPanel(QStringLiteral("Egzersiz Programı"));
    const QString day = QStringLiteral("dd.MM.yyyy");
    m_panel->setColumns({column(kExerciseId, QStringLiteral("Egzersiz"), {}, 200),
                         column(QStringLiteral("ADET"), QStringLiteral("Adet"), {}, 50),
                         column(QStringLiteral("SEFER"), QStringLiteral("Sefer"), {}, 50),
                         column(QStringLiteral("SIRA"), QStringLiteral("Sıra"), {}, 50),
                         column(QStringLiteral("BASLA"), QStringLiteral("Başla"), day, 90),
                         column(QStringLiteral("BITIR"), QStringLiteral("Bitir"), day, 90),
                         column(QStringLiteral("MAKINE"), QStringLiteral("Makine"), {}, 110),
                         column(QStringLiteral("GUN"), QStringLiteral("Gün"), {}, 40),
                         column(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), {}, 0)});

    // Created without a parent, like the other editors here; addEditor places it under the panel's
    // editor widget.
    m_exercise = new QComboBox;
    KeepUntranslated(m_exercise);
    m_exercise->setMinimumWidth(240);
    // Added first, so this is the box that receives the focus when the user adds a row.
    m_panel->addEditor(kExerciseId, QStringLiteral("Egzersiz"), m_exercise);
    // Only a choice of the user copies the exercise's counts; showing a row
    // leaves them as they were saved.
    connect(m_exercise, &QComboBox::activated, this, [this](int index) {
        IgnoreAbort([this, index] {
            // With a closed dataset or no current row there is nothing to copy into, and the
            // choice is ignored.
            if (dataset()->isActive() && dataset()->recNo() >= 0)
                ChooseExercise(*dataset(), *this->card().database(), m_exercise->itemData(index));
        });
    });
    // The order of these pairs, and of the loop after them, is the order of the form's rows and so
    // of the fields under the exercise box.
    for (const auto& [field, label] : {std::pair{QStringLiteral("ADET"), QStringLiteral("Adet")},
                                       std::pair{QStringLiteral("SEFER"), QStringLiteral("Sefer")},
                                       std::pair{QStringLiteral("SIRA"), QStringLiteral("Sıra")}}) {
        auto* edit = new QLineEdit;
        edit->setMaximumWidth(80);
        m_panel->addEditor(field, label, edit);
    }
    for (const auto& [field, label] : {std::pair{QStringLiteral("BASLA"), QStringLiteral("Başla")},
                                       std::pair{QStringLiteral("BITIR"), QStringLiteral("Bitir")}}) {
        auto* date = new DateBox;
        date->setMaximumWidth(130);
        m_panel->addEditor(field, label, date);
    }
    auto* machine = new QLineEdit;
    machine->setMaximumWidth(200);
    m_panel->addEditor(QStringLiteral("MAKINE"), QStringLiteral("Makine"), machine);
    auto* dayNo = new QLineEdit;
    dayNo->setMaximumWidth(80);
    m_panel->addEditor(QStringLiteral("GUN"), QStringLiteral("Gün"), dayNo);
    m_panel->addEditor(QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), new QLineEdit);
}

void ExerciseProgramTab::memberShown()
{
    TMorvianDB* db = card().database();
    if (!db)
        return;
    // The catalogue is read afresh each time: trainers add exercises.
    const SqlResult r = db->exec(QStringLiteral("SELECT EGZERSIZID, ADI FROM EGZERSIZ ORDER BY ADI, EGZERSIZID"));
    QStringList names;
    QVariantList ids;
    // The two lists run in parallel: the name at a position belongs to the id at the same
    // position. The ids become the item data that ChooseExercise receives, so two exercises of the
    // same name stay apart.
    for (const QVariantList& row : r.rows) {
        ids << row.value(0);
        names << row.value(1).toString();
    }
    DDSetBinding::setValueList(m_exercise, names, ids);
    // The lookup is attached by the model's column number, which exists because the constructor
    // has already called setColumns.
    m_panel->proxy()->setLookup(m_panel->model()->columnOfField(kExerciseId), *db, QStringLiteral("EGZERSIZ"), kExerciseId,
                                QStringLiteral("ADI"));
    // Refreshed last, after the box has its new items, so that the current row's exercise can be
    // found among them.
    m_panel->binding()->refresh();
}

void ExerciseProgramTab::startRow(TDDSet& program)
{
    // Fifteen days from today at the start of the day: a row begun on 20 January gets 4 February,
    // 00:00.
    program.setValue(QStringLiteral("BITIR"), appClock().today().addDays(15).startOfDay());
}

} // namespace morvian
