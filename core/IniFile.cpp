#include "IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace morvian {

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::load()
{
    m_lines.clear();
    QFile f(m_path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString all = QString::fromUtf8(f.readAll());
    QString section;
    const QStringList rows = all.split(QLatin1Char('\n'));
    for (int i = 0; i < rows.size(); ++i) {
        QString raw = rows[i];
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        if (i == rows.size() - 1 && raw.isEmpty())
            break;
        Line line;
        line.text = raw;
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            section = trimmed.mid(1, trimmed.size() - 2);
            line.isHeader = true;
        } else if (!trimmed.startsWith(QLatin1Char(';')) && raw.contains(QLatin1Char('='))) {
            const int eq = raw.indexOf(QLatin1Char('='));
            line.key = raw.left(eq);
            line.value = raw.mid(eq + 1);
            line.isKey = true;
        }
        line.section = section;
        m_lines.append(line);
    }
    return true;
}

bool IniFile::save() const
{
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const Line& l : m_lines) {
        if (l.isHeader)
            out += "[" + l.section.toUtf8() + "]";
        else if (l.isKey)
            out += l.key.toUtf8() + "=" + l.value.toUtf8();
        else
            out += l.text.toUtf8();
        out += "\n";
    }
    f.write(out);
    return f.commit();
}

int IniFile::findKey(const QString& section, const QString& key) const
{
    // An exact key first; then one that differs only by surrounding blanks
    // (a hand-edited "Key = value").
    int loose = -1;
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
    m_lines.removeAt(i);
    return true;
}

QStringList IniFile::sections() const
{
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
