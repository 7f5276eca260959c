#pragma once
// "Veri Baglantisi": edits one connection string of ours (a branch's hotel,
// personnel or accounting database, a company of the setup database):
// engine, host, port, database, schema, user and password, with a "Test"
// button that really connects. The password is never shown: the box stays
// empty and masked, and a password stored before is kept unless a new one is
// typed. The string handed back carries the password sealed.
#include "framework/TFSimple.h"

#include "core/ConnectionString.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace morvian {

class TFConnectionDialog : public TFSimple {
    Q_OBJECT
public:
    explicit TFConnectionDialog(QWidget* parent = nullptr);

    QComboBox* CBEngine = nullptr;     // "SQLite" (QSQLITE), "PostgreSQL" (QPSQL)
    QLineEdit* EHost = nullptr;
    QLineEdit* EPort = nullptr;
    QLineEdit* EDatabase = nullptr;    // the file on SQLite
    QLineEdit* ESchema = nullptr;
    QLineEdit* EUser = nullptr;
    QLineEdit* EPassword = nullptr;
    QPushButton* BtnTest = nullptr;
    QLabel* LTest = nullptr;           // the last test's outcome

    // Fills the boxes from a stored string (sealed or not).
    void setConnectionString(const QString& stored);
    // What the boxes say, the password sealed inside.
    QString connectionString() const;

    // Connects with what the boxes say; shows the outcome and returns it.
    bool BtnTestClick();

    // Runs the dialog modally on a stored string; the new string when it was
    // confirmed, nothing when cancelled. Tests replace the hook.
    static std::optional<QString> Edit(QWidget* parent, const QString& stored);
    using EditFunction = std::function<std::optional<QString>(QWidget* parent, const QString& stored)>;
    static EditFunction& editHook();

private:
    void engineChanged();
    ConnectionString build(bool sealed) const;
    QString m_keptPassword;            // sealed password of the string being edited
};

} // namespace morvian
