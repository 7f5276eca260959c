#pragma once
// The SQL trace pages: statements on the first, failures on the second.
// A line goes only to the page that is showing, newest on top.
#include <QPlainTextEdit>
#include <QTabWidget>

namespace morvian {

class SqlTracePanel : public QTabWidget {
    Q_OBJECT
public:
    explicit SqlTracePanel(QWidget* parent = nullptr);
    void addLine(const QString& line, bool isError);
    QPlainTextEdit* mmoSQL;
    QPlainTextEdit* mmoSQLError;
    static constexpr int MaxLines = 5000;
};

} // namespace morvian
