// The branch condition of the signed-in user, bound and as text.
#include "SessionBranch.h"
#include "Desk.h"

#include "core/Session.h"

namespace morvian {

namespace {

BoundFilter& branch()
{
    static BoundFilter f{QStringLiteral(" 1=1 ")};
    return f;
}

} // namespace

const BoundFilter& BranchFilter() { return branch(); }

void SetBranchCondition()
{
    Session& s = CurrentSession();
    bool ok = false;
    const int id = s.BranchId.trimmed().toInt(&ok);
    if (!ok) {
        s.BranchCondition = QStringLiteral(" 1=1 ");
        branch() = BoundFilter(QStringLiteral(" 1=1 "));
        return;
    }
    // The report texts have always read "SUBEID=0<branch>"; the number is
    // checked, so the text holds nothing but digits.
    s.BranchCondition = QStringLiteral(" (SUBEID=") + (id >= 0 ? QStringLiteral("0") : QString())
                      + QString::number(id) + QStringLiteral(" OR SUBEID IS NULL OR SUBEID=0) ");
    branch() = BoundFilter(QStringLiteral(" (SUBEID=? OR SUBEID IS NULL OR SUBEID=0) "), {id});
}

} // namespace morvian
