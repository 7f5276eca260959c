/*
 * Turns the session's rights for a window into enabled or disabled actions. applyRights works in a
 * fixed order: the rights go into m_rights, the menu items are switched, the list dataset's change
 * kinds are cut down, and only then update works out the states, because input reads the narrowed
 * kinds back from the dataset. update can also be called by itself; it then reuses the stored
 * rights and asks the window again for its page and record.
 */
#include "StdActionControl.h"

#include "DDSetModel.h"
#include "StdWindowParts.h"
#include "framework/Desk.h"

#include <QAction>
#include <QMenuBar>
#include <QTableView>

namespace morvian {

StdActionControl::StdActionControl(StdPartsHost& window)
    : m_window(window), m_baseUpdateKinds(ukModify | ukInsert | ukDelete)
{
}

void StdActionControl::applyRights()
{
    const QString group = CurrentSession().GroupCode;
    const QString caption = m_window.sourceCaption();
    readRights(group, caption);
    enableMenuItems(group, caption);
    narrowChangeKinds();
    update();
}

void StdActionControl::readRights(const QString& group, const QString& caption)
{
    auto has = [&](char digit) { return HasRight(group, caption, QLatin1Char(digit)); };
    m_rights.ekle = has(RightAdd);
    m_rights.yenile = has(RightChange);
    m_rights.sil = has(RightDelete);
    m_rights.sec = has(RightSelect);
    m_rights.cogalt = has(RightCopy);
    m_rights.yazdir = has(RightPrint);
    m_rights.listele = has(RightReport);
    m_rights.detay = has(RightDetail);
}

void StdActionControl::enableMenuItems(const QString& group, const QString& caption)
{
    // The window's own menu: item i by digit i of "<caption> MENU".
    const QString menuForm = caption + QStringLiteral(" MENU");
    // A window whose menu has not been made gives an empty list, so the loop below does nothing.
    const BuiltOnUse<QMenuBar>& menu = m_window.windowMenu();
    const QList<QAction*> items = menu.ifMade() ? menu->actions() : QList<QAction*>();
    // Item 0 asks for digit '1' and item 8 for '9'; qMin keeps later items on '9', so the digit
    // stays one character. Digits go by position, so a new item shifts those after it.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setEnabled(HasRight(group, menuForm, QChar(QLatin1Char('1' + qMin(i, 8)))));
}

// Starts from the base kinds, not from the dataset's present ones, so a right regained by a later
// applyRights brings its change kind back.
void StdActionControl::narrowChangeKinds()
{
    // What the buttons forbid, the dataset refuses too: no key, double click
    // or paste gets round it.
    int kinds = m_baseUpdateKinds;
    if (!m_rights.ekle)
        kinds &= ~ukInsert;
    if (!m_rights.yenile)
        kinds &= ~ukModify;
    if (!m_rights.sil)
        kinds &= ~ukDelete;
    m_window.listDataSet()->eAllowedUpdateKinds = kinds;
}

StdActionInput StdActionControl::input()
{
    StdPartsHost& w = m_window;
    const TDDSet* grid = w.gridDataSet();
    StdActionInput in;
    in.rights = m_rights;
    in.page = w.currentPage();
    // tRec is tested first, so the child grid is asked for only when there is one. isVisibleTo
    // ignores whether the record page itself is in front; ComputeActionStates checks the page.
    in.recordDetailShown = w.tRec() && w.recordChildGrid()->isVisibleTo(w.recordPage());
    in.hasRecord = grid->isActive() && !grid->isEmpty() && grid->recNo() >= 0;
    // A closed dataset counts as browsing; otherwise the save action would be enabled for it.
    in.browsing = grid->state() == DataSetState::Browse || grid->state() == DataSetState::Inactive;
    in.canInsert = grid->eAllowedUpdateKinds & ukInsert;
    in.canModify = grid->eAllowedUpdateKinds & ukModify;
    in.canDelete = grid->eAllowedUpdateKinds & ukDelete;
    in.batchUpdates = grid->eTransaction() != nullptr;
    in.atStart = grid->recNo() <= 0;
    // Record numbers start at 0. With 50 rows fetched, record 49 is the end only when no more can
    // be fetched; a negative number counts as both start and end.
    in.atEnd = grid->recNo() < 0 || (grid->recNo() >= grid->recordCount() - 1 && !grid->canFetchMore());
    return in;
}

void StdActionControl::enable(const StdActionStates& s)
{
    StdPartsHost& w = m_window;
    const QList<QPair<QAction*, bool>> states{
        {w.newRecordAction(), s.ekle},        {w.changeAction(), s.yenile},
        {w.deleteAction(), s.sil},            {w.pickAction(), s.sec},
        {w.copyAction(), s.cogalt},           {w.detailAction(), s.detay},
        {w.printAction(), s.yazdir},          {w.listOutputAction(), s.listele},
        {w.saveAction(), s.kaydet},           {w.firstRecordAction(), s.ilk},
        {w.previousRecordAction(), s.onceki}, {w.nextRecordAction(), s.sonraki},
        {w.lastRecordAction(), s.son}};
    for (const auto& [action, on] : states)
        action->setEnabled(on);
}

void StdActionControl::update()
{
    // Without the first action the window's actions are taken as not made yet; enable calls each
    // of them without a null test.
    if (!m_window.newRecordAction())
        return;
    enable(ComputeActionStates(input()));
    // In-grid editing without a record page follows the rights too.
    if (!m_window.hasRecordPage() && m_window.design().listEditing)
        m_window.listModel()->setReadOnly(!(m_rights.yenile || m_rights.ekle));
}

} // namespace morvian
