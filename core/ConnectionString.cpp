/*
 * Reads and writes connection strings as a map of lower-case keys to values. parse() undoes the
 * quoting that quoted() applies, and build() serves both the full and the masked text. The
 * password stays in the map as it was given until sealPassword() is called; password() unseals it
 * on each call.
 */
#include "ConnectionString.h"
#include "Secrets.h"

namespace morvian {

// A repeated key keeps its last value, an empty key is dropped, and reading stops when no '=' is
// left. For example, file="a;b""c" gives the value a;b"c.
ConnectionString ConnectionString::parse(const QString& text)
{
    ConnectionString cs;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && (text[i] == QLatin1Char(';') || text[i].isSpace()))
            ++i;
        const int eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        i = eq + 1;
        QString val;
        if (i < n && text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        val += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                val += text[i++];
            }
            // Anything between the closing quote and the next ';' is ignored. A quote that is
            // never closed takes the rest of the text as its value.
            while (i < n && text[i] != QLatin1Char(';'))
                ++i;
        } else {
            const int semi = text.indexOf(QLatin1Char(';'), i);
            const int end = semi < 0 ? n : semi;
            val = text.mid(i, end - i).trimmed();
            i = end;
        }
        if (!key.isEmpty())
            cs.m_values.insert(key, val);
    }
    return cs;
}

// Values with outer spaces are quoted too, because parse() trims unquoted ones and the spaces
// would be lost.
static QString quoted(const QString& v)
{
    if (!v.contains(QLatin1Char(';')) && !v.contains(QLatin1Char('"')) && !v.contains(QLatin1Char('='))
        && v.trimmed() == v)
        return v;
    QString q = v;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

static QString build(const QMap<QString, QString>& values, bool masked)
{
    // driver first, the rest in a stable order
    QString out;
    auto add = [&](const QString& k, const QString& v) {
        if (!out.isEmpty())
            out += QLatin1Char(';');
        out += k + QLatin1Char('=') + v;
    };
    if (values.contains(QStringLiteral("driver")))
        add(QStringLiteral("driver"), quoted(values.value(QStringLiteral("driver"))));
    // QMap iterates in key order, so equal contents give equal text whatever the order of the
    // set() calls.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key() == QLatin1String("driver"))
            continue;
        if (it.key() == QLatin1String("password")) {
            if (!masked)
                add(it.key(), quoted(it.value()));
            continue;
        }
        add(it.key(), quoted(it.value()));
    }
    return out;
}

QString ConnectionString::toString() const { return build(m_values, false); }
QString ConnectionString::toMaskedString() const { return build(m_values, true); }

// A null value removes the key, while an empty but non-null one is stored and written as "key=".
void ConnectionString::set(const QString& key, const QString& value)
{
    if (value.isNull())
        m_values.remove(key.toLower());
    else
        m_values.insert(key.toLower(), value);
}

QString ConnectionString::password() const
{
    return Secrets::unseal(value(QStringLiteral("password"))).value_or(QString());
}

// The isSealed() check lets this be called again without sealing an already sealed value twice.
void ConnectionString::sealPassword()
{
    const QString pw = value(QStringLiteral("password"));
    if (!pw.isEmpty() && !Secrets::isSealed(pw))
        set(QStringLiteral("password"), Secrets::seal(pw));
}

} // namespace morvian
