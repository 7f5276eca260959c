/*
 * Sets up a list of a member's notes with an editor for each of its columns, and signs a new row.
 * The table, the sort order and the date column go to MemberDetailTab, the columns and editors to
 * the panel it makes, and startRow is the hook that puts the user's code into a new note.
 */
#include "MemberNotesTab.h"
#include "framework/DateBoxes.h"

#include "DetailListPanel.h"
#include "core/TDDSet.h"
#include "framework/Desk.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace morvian {

// Notes of the same day are ordered by NOTID, so of two notes dated alike the one with the higher
// NOTID comes first.
MemberNotesTab::MemberNotesTab(MemberCardContext& card, QWidget* parent)
    : MemberDetailTab(card, QStringLiteral("UYENOTLAR"), QStringLiteral("TARIH DESC, NOTID DESC"), QStringLiteral("TARIH"),
                      parent)
{
    setObjectName(QStringLiteral("TSOzel"));
    m_panel = makeListPanel(QStringLiteral("Notlar"));
    m_panel->setColumns({column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), QStringLiteral("dd.MM.yyyy"), 90),
                         column(QStringLiteral("YETKILI"), QStringLiteral("Yetkili"), {}, 100),
                         column(QStringLiteral("KONU"), QStringLiteral("Konu"), {}, 220),
                         column(QStringLiteral("OZELKOD"), QStringLiteral("Özel Kod"), {}, 100),
                         column(QStringLiteral("NOTLAR"), QStringLiteral("Notlar"), {}, 0)});
    auto* date = new DateBox;
    date->setMaximumWidth(130);
    m_panel->addEditor(QStringLiteral("TARIH"), QStringLiteral("Tarih"), date);
    auto* who = new QLineEdit;
    who->setMaximumWidth(160);
    m_panel->addEditor(QStringLiteral("YETKILI"), QStringLiteral("Yetkili"), who);
    m_panel->addEditor(QStringLiteral("KONU"), QStringLiteral("Konu"), new QLineEdit);
    auto* code = new QLineEdit;
    code->setMaximumWidth(160);
    m_panel->addEditor(QStringLiteral("OZELKOD"), QStringLiteral("Özel Kod"), code);
    // The note itself gets a multi-line editor; the other texts are single lines.
    auto* text = new QPlainTextEdit;
    text->setMinimumHeight(80);
    m_panel->addEditor(QStringLiteral("NOTLAR"), QStringLiteral("Notlar"), text);
}

void MemberNotesTab::startRow(TDDSet& notes)
{
    // The column keeps fifteen characters of the code.
    const QString user = CurrentSession().UserCode.left(15);
    // Without a user code YETKILI is left as the row has it. A code of 20 characters is stored as
    // its first 15.
    if (!user.isEmpty())
        notes.setValue(QStringLiteral("YETKILI"), user);
}

} // namespace morvian
