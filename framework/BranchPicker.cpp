/*
 * Turns query rows into a check list and the ticked items back into a code string. PickBranches
 * only builds the query and its binds; PickCodes runs it and shows the dialog.
 */
#include "BranchPicker.h"
#include "core/SqlText.h"

#include "TFLCSecim.h"
#include "core/BranchFilter.h"
#include "framework/Desk.h"

#include <QApplication>

namespace morvian {

QString PickCodes(const QString& sql, const QVariantList& binds, const QString& currentCodes)
{
    if (!FSDM)
        return currentCodes;
    const SqlResult r = FSDM->DB.exec(sql, binds);
    QStringList texts;
    for (const QVariantList& row : r.rows)
        texts << row.value(0).toString().trimmed();
    TFLCSecim dialog(QApplication::activeWindow());
    // The dialog is a local object, so letting the window free itself on closing would destroy it
    // twice.
    dialog.ml().freeOnClose = false; // lives on this stack
    dialog.setItems(texts, currentCodes);
    if (dialog.exec() != QDialog::Accepted)
        return currentCodes;
    return JoinBranchCodes(dialog.checkedCodes());
}

QString PickBranches(const QString& currentCodes)
{
    // The blank ends the code when an item is read back. COALESCE keeps a branch without a name
    // listed, as joining with NULL gives NULL.
    QString sql = QStringLiteral("SELECT SUBEKODU || ' ' || COALESCE(SUBEADI, '') FROM SUBELER");
    QVariantList binds;
    // A user with branch codes sees only the branches listed for him.
    const QStringList mine = FSDM ? SplitBranchCodes(FSDM->session.BranchCodes) : QStringList();
    if (!mine.isEmpty()) {
        for (const QString& code : mine)
            binds << code;
        sql += QStringLiteral(" WHERE SUBEKODU IN (%1)").arg(placeholders(mine.size()));
    }
    sql += QStringLiteral(" ORDER BY SUBEKODU");
    return PickCodes(sql, binds, currentCodes);
}

} // namespace morvian
