#pragma once
// Our own connection string: "driver=QSQLITE;file=..." or
// "driver=QPSQL;host=...;port=...;dbname=...;schema=...;user=...;password=enc1:...".
// A value holding ';', '=' or '"' is written in double quotes with '"' doubled.
#include <QMap>
#include <QString>

namespace morvian {

class ConnectionString {
public:
    ConnectionString() = default;
    static ConnectionString parse(const QString& text);
    QString toString() const;
    // The text with the password left out, for logs, traces and captions.
    QString toMaskedString() const;

    QString value(const QString& key) const { return m_values.value(key.toLower()); }
    void set(const QString& key, const QString& value);
    bool has(const QString& key) const { return m_values.contains(key.toLower()); }
    bool isEmpty() const { return m_values.isEmpty(); }

    QString driver() const { return value(QStringLiteral("driver")).toUpper(); }
    bool isSqlite() const { return driver() == QLatin1String("QSQLITE"); }
    bool isPostgres() const { return driver() == QLatin1String("QPSQL"); }
    // Password opened from its sealed form (empty when none or unreadable).
    QString password() const;
    // Seals a clear password in place.
    void sealPassword();

private:
    QMap<QString, QString> m_values; // keys lower-case, insertion order not kept
};

} // namespace morvian
