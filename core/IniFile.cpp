/*
 * Loads an ini file into a flat list of lines, lets callers read and change keys in it, and writes
 * the whole list back. Each line carries the name of its section, so lookups simply scan the list,
 * and comments, blank lines and the order of lines survive a round trip. load() also notes the
 * encoding and the line ends, which save() uses again. update() holds a lock file around load,
 * change and save; load() and save() called directly take no lock.
 */
#include "IniFile.h"

#include "Cp1254.h"

#include <algorithm>

#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace morvian {

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

// Control characters other than tab and line ends (and the old end-of-file
// mark) do not occur in a settings file written by hand or by a program.
static bool looksBinary(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n' && u != 0x1A)
            return true;
    }
    return false;
}

bool IniFile::load()
{
    // Results of an earlier load are dropped first, so an object can be loaded again; after a
    // failed load the list is empty.
    m_lines.clear();
    m_existed = false;
    m_loadError.clear();
    m_encoding = Encoding::Utf8;
    m_crlf = false;
    QFile f(m_path);
    if (!f.exists())
        return true;
    m_existed = true;
    if (!f.open(QIODevice::ReadOnly)) {
        m_loadError = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        m_loadError = f.errorString();
        return false;
    }
    // UTF-8 has to be tried first: a byte such as 0xFE, a Turkish letter in Windows-1254, is never
    // valid UTF-8, so an error here points to the old code page. The decoder drops a byte order
    // mark, hence the test on the raw bytes below.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString all = utf8(bytes);
    if (utf8.hasError()) {
        all = cp1254::decode(bytes);
        m_encoding = Encoding::Windows1254;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8Bom;
    }
    // One CRLF anywhere makes save() end every line that way.
    m_crlf = all.contains(QStringLiteral("\r\n"));
    if (looksBinary(all)) {
        m_loadError = QStringLiteral("bir ayar dosyası değil");
        return false;
    }
    QString section;
    const QStringList rows = all.split(QLatin1Char('\n'));
    for (int i = 0; i < rows.size(); ++i) {
        QString raw = rows[i];
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // A file that ends with a line end yields one empty last piece. Kept, it would add a blank
        // line at each save, because save() ends every line itself.
        if (i == rows.size() - 1 && raw.isEmpty())
            break;
        Line line;
        line.text = raw;
        const QString trimmed = raw.trimmed();
        // Headers are tested before "=", so "[a=b]" opens a section and is not a key.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            section = trimmed.mid(1, trimmed.size() - 2);
            line.isHeader = true;
        } else if (!trimmed.startsWith(QLatin1Char(';')) && raw.contains(QLatin1Char('='))) {
            // The first "=" splits the line: "A=b=c" has the key "A" and the value "b=c". Blanks
            // on both sides are kept.
            const int eq = raw.indexOf(QLatin1Char('='));
            line.key = raw.left(eq);
            line.value = raw.mid(eq + 1);
            line.isKey = true;
        }
        line.section = section;
        m_lines.append(line);
    }
    // Text without any header is refused, so update() cannot rewrite some other kind of file. An
    // empty file or one with only comments passes.
    const bool anyText = std::any_of(m_lines.cbegin(), m_lines.cend(), [](const Line& l) {
        const QString t = l.text.trimmed();
        return !t.isEmpty() && !t.startsWith(QLatin1Char(';')) && t != QStringLiteral("\x1A");
    });
    const bool anySection = std::any_of(m_lines.cbegin(), m_lines.cend(), [](const Line& l) { return l.isHeader; });
    if (anyText && !anySection) {
        m_lines.clear();
        m_loadError = QStringLiteral("bir ayar dosyası değil");
        return false;
    }
    return true;
}

bool IniFile::save() const
{
    QString text;
    for (const Line& l : m_lines) {
        if (l.isHeader)
            text += QLatin1Char('[') + l.section + QLatin1Char(']');
        else if (l.isKey)
            text += l.key + QLatin1Char('=') + l.value;
        else
            text += l.text;
        text += m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    }
    QByteArray out;
    std::optional<QByteArray> legacy;
    if (m_encoding == Encoding::Windows1254)
        legacy = cp1254::encode(text);
    if (legacy) {
        out = *legacy;
    } else {
        // A new file, or a value the old code page cannot hold: UTF-8, so
        // nothing is lost.
        if (m_encoding == Encoding::Utf8Bom)
            out = "\xEF\xBB\xBF";
        out += text.toUtf8();
    }
    // The old file stays in place until commit() succeeds. A failed write makes commit() fail as
    // well, so the result of write() needs no test of its own.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) {
        m_saveError = f.errorString();
        return false;
    }
    f.write(out);
    if (!f.commit()) {
        // The system's own words: a full disk, a read-only file system.
        m_saveError = f.errorString();
        return false;
    }
    m_saveError.clear();
    return true;
}

bool IniFile::update(const QString& path, const std::function<bool(IniFile&)>& change, QString* why)
{
    // The lock file lies beside the settings file, so a folder that cannot be written already
    // fails here. Locking before load() lets `change` see what the previous holder wrote; the lock
    // is released on return.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(15000)) {
        if (why)
            *why = lock.error() == QLockFile::LockFailedError
                ? QStringLiteral("dosya kilitlenemedi; başka bir masa tutuyor")
                : QStringLiteral("klasörüne yazılamıyor (salt okunur, izin yok ya da disk dolu)");
        return false;
    }
    IniFile ini(path);
    if (!ini.load()) {
        if (why)
            *why = ini.loadError();
        return false;
    }
    // Nothing to write counts as success.
    if (!change(ini))
        return true;
    if (!ini.save()) {
        if (why)
            *why = QStringLiteral("dosya yazılamadı: ") + ini.saveError();
        return false;
    }
    return true;
}

int IniFile::findKey(const QString& section, const QString& key) const
{
    // An exact key first; then one that differs only by surrounding blanks
    // (a hand-edited "Key = value").
    int loose = -1;
    // With duplicate keys the first one wins, but an exact key further down still beats a loose
    // match above it.
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (!l.isKey || l.section.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        if (l.key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
        if (loose < 0 && l.key.trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            loose = i;
    }
    return loose;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return std::nullopt;
    const Line& l = m_lines[i];
    // Keys written exactly keep their value exactly; a loose match trims the
    // blank after "=".
    return l.key.compare(key, Qt::CaseInsensitive) == 0 ? l.value : l.value.trimmed();
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // A value has to fit on one line, or its rest would be read back as a line of its own:
    // "a\r\nb" is stored as "a b".
    QString v = value;
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    v.remove(QLatin1Char('\r'));
    const int i = findKey(section, key);
    if (i >= 0) {
        m_lines[i].value = v;
        return;
    }
    Line kl;
    kl.isKey = true;
    kl.section = section;
    kl.key = key;
    kl.value = v;
    // Insert after the last line of the section, or append a new section.
    int last = -1;
    // Comments and blank lines do not count, so the new key lands right below the section's last
    // key and not behind the gap before the next header.
    for (int j = 0; j < m_lines.size(); ++j)
        if (m_lines[j].section.compare(section, Qt::CaseInsensitive) == 0
            && (m_lines[j].isHeader || m_lines[j].isKey))
            last = j;
    if (last >= 0) {
        kl.section = m_lines[last].section;
        m_lines.insert(last + 1, kl);
        return;
    }
    Line header;
    header.isHeader = true;
    header.section = section;
    m_lines.append(header);
    m_lines.append(kl);
}

bool IniFile::remove(const QString& section, const QString& key)
{
    const int i = findKey(section, key);
    if (i < 0)
        return false;
    // Only the first match goes; a duplicate further down is then the one value() finds.
    m_lines.removeAt(i);
    return true;
}

QStringList IniFile::sections() const
{
    // A section whose header occurs twice is listed once, in its first spelling.
    QStringList out;
    for (const Line& l : m_lines)
        if (l.isHeader && !out.contains(l.section, Qt::CaseInsensitive))
            out << l.section;
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    for (const Line& l : m_lines)
        if (l.isKey && l.section.compare(section, Qt::CaseInsensitive) == 0)
            out << l.key;
    return out;
}

} // namespace morvian
