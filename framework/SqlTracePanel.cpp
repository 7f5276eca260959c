/*
 * Shows SQL lines and error lines in two read-only tabs, newest at the top. A line is kept only
 * while the tab of its kind is the current one; otherwise it is dropped.
 */
#include "SqlTracePanel.h"

#include <QTextCursor>

namespace morvian {

SqlTracePanel::SqlTracePanel(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("PCMain"));
    mmoSQL = new QPlainTextEdit(this);
    mmoSQL->setObjectName(QStringLiteral("mmoSQL"));
    mmoSQLError = new QPlainTextEdit(this);
    mmoSQLError->setObjectName(QStringLiteral("mmoSQLError"));
    for (auto* m : {mmoSQL, mmoSQLError}) {
        m->setReadOnly(true);
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        m->setFont(QFont(QStringLiteral("Monospace"), 9));
    }
    // addLine relies on this order: index 0 is SQL, index 1 errors.
    addTab(mmoSQL, QStringLiteral("SQL"));
    addTab(mmoSQLError, QStringLiteral("SQL Hataları"));
}

void SqlTracePanel::addLine(const QString& line, bool isError)
{
    QPlainTextEdit* target = nullptr;
    if (currentIndex() == 0 && !isError)
        target = mmoSQL;
    else if (currentIndex() == 1 && isError)
        target = mmoSQLError;
    if (!target)
        return;
    // Past the limit the whole text goes, not just the oldest lines.
    if (target->blockCount() > MaxLines)
        target->clear();
    QTextCursor c(target->document());
    c.movePosition(QTextCursor::Start);
    c.insertText(line + QLatin1Char('\n'));
}

} // namespace morvian
