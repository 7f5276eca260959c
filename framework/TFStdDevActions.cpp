// The standard table window's actions switched on and off (through
// StdActionControl) and the dataset state shown beside them.
#include "TFStdDev.h"

#include "StdActionControl.h"
#include "core/Prompt.h"

#include <QLabel>

namespace morvian {

StdRights TFStdDev::rights() const
{
    return m_actions->rights();
}

void TFStdDev::ApplyRights()
{
    m_actions->applyRights();
}

void TFStdDev::UpdateActions()
{
    m_actions->update();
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
