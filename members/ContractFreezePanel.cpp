/*
 * Sets up a widget named TSDondurma that keeps the database pointer; its contract, editing and
 * pending-change calls have empty bodies.
 */
#include "ContractFreezePanel.h"

namespace morvian {

ContractFreezePanel::ContractFreezePanel(TMorvianDB* db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TSDondurma"));
}

void ContractFreezePanel::setContract(const QVariant&, const QVariant&) {}
void ContractFreezePanel::setEditable(bool, bool, bool) {}
void ContractFreezePanel::postPending() {}
void ContractFreezePanel::cancelPending() {}

} // namespace morvian
