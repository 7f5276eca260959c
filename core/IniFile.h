#pragma once
// A plain sectioned ini file that keeps keys exactly as written: blanks
// (also a trailing one), Turkish letters and parentheses. QSettings would
// escape or reinterpret such keys. Sections and keys match without regard to
// case, as the desktop platform's ini reader did.
#include <QString>
#include <QStringList>
#include <optional>

namespace morvian {

class IniFile {
public:
    explicit IniFile(QString path);

    // Reads the file; a missing file is an empty one. Returns false when the
    // file exists but cannot be read.
    bool load();
    // Writes the file atomically. Returns false on failure.
    bool save() const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    bool remove(const QString& section, const QString& key);
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    const QString& path() const { return m_path; }

private:
    struct Line {
        QString text;      // raw line for comments and blanks
        QString section;   // owning section
        QString key;       // empty for non key lines
        QString value;
        bool isKey = false;
        bool isHeader = false;
    };
    int findKey(const QString& section, const QString& key) const;
    QString m_path;
    QList<Line> m_lines;
};

} // namespace morvian
