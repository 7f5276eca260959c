#pragma once
// A plain sectioned ini file that keeps keys exactly as written: blanks
// (also a trailing one), Turkish letters and parentheses. QSettings would
// escape or reinterpret such keys. Sections and keys match without regard to
// case, as the desktop platform's ini reader did.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace morvian {

class IniFile {
public:
    explicit IniFile(QString path);

    // Reads the file; a missing file is an empty one. Returns false when the
    // file exists but cannot be read or is not a settings file (binary
    // junk, or text without any section); loadError() then says why.
    // UTF-8 is read when the bytes are valid UTF-8, else Windows-1254.
    bool load();
    // Writes the file to a temporary file renamed into place, in the
    // encoding it was read in (UTF-8 for a new file, or when a value has no
    // Windows-1254 byte). Returns false on failure.
    bool save() const;
    // Reads the file under a lock shared by every process (path + ".lock"),
    // lets `change` edit it and writes it when `change` returns true. A file
    // that cannot be read is never written. Returns false when the lock, the
    // read or the write failed (the reason in *why).
    static bool update(const QString& path, const std::function<bool(IniFile&)>& change, QString* why = nullptr);

    enum class Encoding { Utf8, Utf8Bom, Windows1254 };
    Encoding encoding() const { return m_encoding; }
    // The file was there when it was loaded.
    bool existed() const { return m_existed; }
    const QString& loadError() const { return m_loadError; }
    // Why the last save failed, in the system's words.
    const QString& saveError() const { return m_saveError; }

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
    Encoding m_encoding = Encoding::Utf8;
    bool m_existed = false;
    bool m_crlf = false; // lines end as they did when read
    QString m_loadError;
    mutable QString m_saveError;
};

} // namespace morvian
