// The action states of the standard table window: the rights read for its
// caption, and which buttons are enabled for the page and the record.
#include "TFStdDev.h"

#include "DDSetBinding.h"
#include "DDSetModel.h"
#include "StdFilterBox.h"
#include "core/Prompt.h"
#include "framework/Desk.h"

#include <QTableView>
#include <QMenuBar>
#include <QLabel>
#include <QAction>

namespace morvian {

namespace {

Session& session() { return CurrentSession(); }

} // namespace

// ------------------------------------------------------------------ rights

void TFStdDev::ApplyRights()
{
    const QString group = session().GroupCode;
    const QString caption = sourceCaption();
    auto has = [&](char digit) { return HasRight(group, caption, QLatin1Char(digit)); };
    m_rights.ekle = has(RightAdd);
    m_rights.yenile = has(RightChange);
    m_rights.sil = has(RightDelete);
    m_rights.sec = has(RightSelect);
    m_rights.cogalt = has(RightCopy);
    m_rights.yazdir = has(RightPrint);
    m_rights.listele = has(RightReport);
    m_rights.detay = has(RightDetail);
    // The window's own menu: item i by digit i of "<caption> MENU".
    const QString menuForm = caption + QStringLiteral(" MENU");
    const QList<QAction*> items = StdMenu.ifMade() ? StdMenu->actions() : QList<QAction*>();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setEnabled(HasRight(group, menuForm, QChar(QLatin1Char('1' + qMin(i, 8)))));
    // What the buttons forbid, the dataset refuses too: no key, double click
    // or paste gets round it.
    int kinds = m_baseUpdateKinds;
    if (!m_rights.ekle)
        kinds &= ~ukInsert;
    if (!m_rights.yenile)
        kinds &= ~ukModify;
    if (!m_rights.sil)
        kinds &= ~ukDelete;
    tDBG->eAllowedUpdateKinds = kinds;
    UpdateActions();
}

void TFStdDev::UpdateActions()
{
    if (!AEkle)
        return;
    StdActionInput in;
    in.rights = m_rights;
    in.page = currentPage();
    in.recordDetailShown = m_tRec && RDBD->isVisibleTo(TSR);
    in.hasRecord = tGrid->isActive() && !tGrid->isEmpty() && tGrid->recNo() >= 0;
    in.browsing = tGrid->state() == DataSetState::Browse || tGrid->state() == DataSetState::Inactive;
    in.canInsert = tGrid->eAllowedUpdateKinds & ukInsert;
    in.canModify = tGrid->eAllowedUpdateKinds & ukModify;
    in.canDelete = tGrid->eAllowedUpdateKinds & ukDelete;
    in.batchUpdates = tGrid->eTransaction() != nullptr;
    in.atStart = tGrid->recNo() <= 0;
    in.atEnd = tGrid->recNo() < 0 || (tGrid->recNo() >= tGrid->recordCount() - 1 && !tGrid->canFetchMore());
    const StdActionStates s = ComputeActionStates(in);
    AEkle->setEnabled(s.ekle);
    AYenile->setEnabled(s.yenile);
    ASil->setEnabled(s.sil);
    ASec->setEnabled(s.sec);
    ACogalt->setEnabled(s.cogalt);
    ADetay->setEnabled(s.detay);
    AYazdir->setEnabled(s.yazdir);
    AListele->setEnabled(s.listele);
    AKaydet->setEnabled(s.kaydet);
    AIlkKayit->setEnabled(s.ilk);
    AOnceki->setEnabled(s.onceki);
    ASonraki->setEnabled(s.sonraki);
    ASonKayit->setEnabled(s.son);
    // In-grid editing without a record page follows the rights too.
    if (!hasRecordPage() && m_design.listEditing)
        m_model->setReadOnly(!(m_rights.yenile || m_rights.ekle));
}

void TFStdDev::fillStateLabel()
{
    switch (tDBG->state()) {
    case DataSetState::Inactive: LDurum->setText(translateMessage(QStringLiteral("Aktif Değil"))); break;
    case DataSetState::Browse: LDurum->clear(); break;
    case DataSetState::Edit: LDurum->setText(translateMessage(QStringLiteral("Düzelt"))); break;
    case DataSetState::Insert: LDurum->setText(translateMessage(QStringLiteral("Yeni Kayıt"))); break;
    }
}

} // namespace morvian
