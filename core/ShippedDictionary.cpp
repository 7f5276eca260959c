/*
 * Parses the translation files compiled into the program and merges them into the dictionary
 * tables of the setup database. FillShippedDictionaries goes through the languages; for each,
 * FillShippedDictionary compares the file's digest with the one stored in OPTIONS, drops entries
 * that do not fit the tables and hands the rest to a Filler inside one transaction. LANGSHIPPED
 * remembers the texts of the last fill, which is how a text changed by a club is told from an old
 * shipped one. The digest is stored last and lets the next start return early.
 */
#include "ShippedDictionary.h"

#include "Dialect.h"
#include "Dictionary.h"
#include "Schema.h"
#include "SchemaStatements.h"
#include "TMorvianDB.h"
#include "TurkishText.h"
#include "UiHooks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>


// Stands outside the namespace because Q_INIT_RESOURCE declares a function that has to resolve at
// global scope. The call is needed when the resources are linked in from a static library.
static void initShippedTranslations() { Q_INIT_RESOURCE(translations); }

namespace morvian {

namespace {

const QString kResourceFolder = QStringLiteral(":/translations");
const QString kVersionSection = QStringLiteral("Language");
// This module's dictionary name: empty, bound as '' (null would be NULL).
const QString kAppName = QStringLiteral("");
// LANGSHIPPED.TYPE of a sentence (LANGDICT's own types are 0 and 1).
constexpr int kSentenceType = 2;
// Rows a single INSERT carries.
constexpr int kBatch = 100;
// The sizes the tables declare; a longer entry is not written.
constexpr int kKeySize = 300;
// Also the width of a language column that fillDictionary adds to LANGDICT.
constexpr int kTextSize = 500;

// The backslash is doubled so that a text holding a backslash followed by the letter n comes back
// as those two characters and not as a line break.
QString escape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

QString unescape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept. An escaped character
        // other than n or t stands for itself, which also turns a doubled backslash into one.
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar n = s[++i];
            out += n == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : n == QLatin1Char('t') ? QChar(QLatin1Char('\t')) : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

int typeOf(ShippedKind k)
{
    return k == ShippedKind::Label ? LabelEntry : k == ShippedKind::Message ? MessageEntry : kSentenceType;
}

// The key an entry is stored under: the normalized text in LANGDICT, the
// upper-cased message in LANGSENT (as the dataset layer looks it up).
QString keyOf(const ShippedEntry& e)
{
    return e.kind == ShippedKind::Sentence ? turkishUpper(e.source) : NormalizeText(e.source);
}

// The type comes first and is all digits, so a bar inside the key cannot mix up two entries:
// "1|A|B" can only be type 1 with key "A|B".
QString typeKey(int type, const QString& key) { return QString::number(type) + QLatin1Char('|') + key; }

// One fill of one language, meant for a single run(): m_previous and m_shipped are not cleared in
// between. It keeps references to the database and the dictionary, so both must outlive it, and it
// leaves the transaction to its caller.
class Filler {
public:
    Filler(TMorvianDB& db, const ShippedDictionary& d) : m_db(db), m_d(d), m_lang(d.language) {}

    bool run(ShippedFillResult& result);
    const QString& error() const { return m_error; }

private:
    QString id(const QString& n) const { return m_db.dialect().id(n); }
    bool exec(const QString& sql, const QVariantList& binds, SqlResult* out = nullptr);
    bool insertRows(const QString& head, int width, const QList<QVariantList>& rows);
    bool readShipped();
    bool fillDictionary(ShippedFillResult& result);
    bool fillSentences(ShippedFillResult& result);
    bool writeShipped();
    bool writeVersion();
    // Whether the text in the table may take the new shipped text.
    bool ours(const QString& inTable, int type, const QString& key) const;

    TMorvianDB& m_db;
    const ShippedDictionary& m_d;
    QString m_lang;
    QHash<QString, QString> m_previous;   // type|key -> what the last fill wrote
    QList<QVariantList> m_shipped;        // what this fill leaves as shipped
    QString m_error;
};

// On failure the engine's message stays in m_error for the caller of run(), and `out` is left
// untouched.
bool Filler::exec(const QString& sql, const QVariantList& binds, SqlResult* out)
{
    SqlResult r = m_db.exec(sql, binds);
    if (!r.ok()) {
        m_error = r.error.message;
        return false;
    }
    if (out)
        *out = std::move(r);
    return true;
}

// `head` is the INSERT up to its column list, and `width` must equal the number of values in each
// row, or marks and binds no longer match. With kBatch at 100, 250 rows go out as statements of
// 100, 100 and 50; an empty list sends nothing and succeeds.
bool Filler::insertRows(const QString& head, int width, const QList<QVariantList>& rows)
{
    QString one = QStringLiteral("(?");
    for (int i = 1; i < width; ++i)
        one += QStringLiteral(", ?");
    one += QLatin1Char(')');
    for (int at = 0; at < rows.size(); at += kBatch) {
        QString sql = head + QStringLiteral(" VALUES ");
        QVariantList binds;
        for (int i = at; i < rows.size() && i < at + kBatch; ++i) {
            if (i > at)
                sql += QStringLiteral(", ");
            sql += one;
            // Appends the row's values one by one, not the row as a single value, which keeps the
            // binds in the order of the marks.
            binds += rows[i];
        }
        if (!exec(sql, binds))
            return false;
    }
    return true;
}

// A blank text is free to be filled. Any other must equal exactly what the last fill recorded:
// with "Save" recorded, "Save" in the table may be replaced while "Store" is the club's. A text
// without a record counts as the club's too.
bool Filler::ours(const QString& inTable, int type, const QString& key) const
{
    if (inTable.trimmed().isEmpty())
        return true;
    const auto it = m_previous.constFind(typeKey(type, key));
    return it != m_previous.constEnd() && it.value() == inTable;
}

// Has to run before writeShipped, which deletes the rows read here.
bool Filler::readShipped()
{
    SqlResult r;
    if (!exec(QStringLiteral("SELECT %1, TR, SHIPPED FROM LANGSHIPPED WHERE LANGCODE = ?").arg(id(QStringLiteral("TYPE"))),
              {m_lang}, &r))
        return false;
    for (const QVariantList& row : r.rows)
        m_previous.insert(typeKey(row.value(0).toInt(), row.value(1).toString()), row.value(2).toString());
    return true;
}

bool Filler::fillDictionary(ShippedFillResult& result)
{
    // The language code becomes a column name in the SQL text, where it cannot be bound;
    // FillShippedDictionary has checked it as a plain identifier beforehand.
    const QString lang = id(m_lang);
    const QString type = id(QStringLiteral("TYPE"));
    // LANGDICT holds each language in a column of its own, so a new language needs its column
    // before the SELECT below names it.
    if (!TableColumns(QStringLiteral("LANGDICT"), m_db).contains(m_lang)
        && !exec(m_db.dialect().addColumnSql(QStringLiteral("LANGDICT"), schema::textF(m_lang, kTextSize)), {}))
        return false;
    // The row a session reads for a key: this module's (empty name) before a
    // shared one without a name.
    SqlResult r;
    if (!exec(QStringLiteral("SELECT ID, %1, TR, %2 FROM LANGDICT WHERE APPNAME = ? OR APPNAME IS NULL "
                             "ORDER BY CASE WHEN APPNAME IS NULL THEN 1 ELSE 0 END, ID")
                  .arg(type, lang),
              {kAppName}, &r))
        return false;
    struct Row {
        QVariant id;
        QString text;
    };
    QHash<QString, Row> rows;
    for (const QVariantList& row : r.rows) {
        const QString k = typeKey(row.value(1).toInt(), row.value(2).toString());
        // The query's order decides which row counts: when a key has both a row with an empty name
        // and one with NULL, the empty name comes first and is the one compared and updated.
        if (!rows.contains(k))
            rows.insert(k, {row.value(0), row.value(3).toString()});
    }
    QList<QVariantList> inserts;
    QHash<QString, bool> seen;
    for (const ShippedEntry& e : m_d.entries) {
        if (e.kind == ShippedKind::Sentence)
            continue;
        const int t = typeOf(e.kind);
        const QString key = keyOf(e);
        const QString k = typeKey(t, key);
        if (seen.contains(k))
            continue; // the first line of a key wins, as in a session
        seen.insert(k, true);
        // Recorded even when the club's text is kept below. If the club has "Store" and the file
        // now says "Keep", LANGSHIPPED gets "Keep"; the next fill finds that "Store" differs from
        // it and leaves it alone again.
        m_shipped << QVariantList{m_lang, t, key, e.translation};
        const auto it = rows.constFind(k);
        if (it == rows.constEnd()) {
            // New rows are collected and inserted in batches after the loop, while updates are
            // sent at once. The count runs ahead of the write, but FillShippedDictionary hands the
            // counts out only after a commit.
            inserts << QVariantList{kAppName, t, key, e.translation};
            ++result.inserted;
        } else if (it->text == e.translation) {
            // nothing to do
        } else if (ours(it->text, t, key)) {
            // Updates by ID, so a shared row without a name is changed in place when it is the one
            // a session would read.
            if (!exec(QStringLiteral("UPDATE LANGDICT SET %1 = ? WHERE ID = ?").arg(lang), {e.translation, it->id}))
                return false;
            ++result.updated;
        } else {
            ++result.kept;
        }
    }
    return insertRows(QStringLiteral("INSERT INTO LANGDICT (APPNAME, %1, TR, %2)").arg(type, lang), 4, inserts);
}

// LANGSENT holds the Turkish sentence and LANGSENTD its translation for each language. The detail
// row needs the ID of its sentence, so entries are written one at a time and not in batches as in
// fillDictionary.
bool Filler::fillSentences(ShippedFillResult& result)
{
    QHash<QString, bool> seen;
    for (const ShippedEntry& e : m_d.entries) {
        if (e.kind != ShippedKind::Sentence)
            continue;
        const QString key = keyOf(e);
        if (seen.contains(key))
            continue;
        seen.insert(key, true);
        m_shipped << QVariantList{m_lang, kSentenceType, key, e.translation};
        SqlResult r;
        if (!exec(QStringLiteral("SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT = ? ORDER BY LANGSENTID LIMIT 1"), {key},
                  &r))
            return false;
        if (r.isEmpty()) {
            // The INSERT does not give back the new ID, so the same SELECT is run again to fetch
            // it.
            if (!exec(QStringLiteral("INSERT INTO LANGSENT (FORMNAME, COMPNAME, LANGSENT) VALUES ('', '', ?)"), {key})
                || !exec(QStringLiteral("SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT = ? ORDER BY LANGSENTID LIMIT 1"),
                         {key}, &r))
                return false;
        }
        const QVariant sentence = r.first();
        SqlResult t;
        if (!exec(QStringLiteral("SELECT LANGSENTDID, TRANSLATION FROM LANGSENTD WHERE LANGSENTID = ? AND LANGCODE = ? "
                                 "ORDER BY LANGSENTDID LIMIT 1"),
                  {sentence, m_lang}, &t))
            return false;
        if (t.isEmpty()) {
            if (!exec(QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID, LANGCODE, TRANSLATION, TRANSLATED) VALUES (?, ?, ?, 1)"),
                      {sentence, m_lang, e.translation}))
                return false;
            ++result.inserted;
            continue;
        }
        const QString inTable = t.value(0, 1).toString();
        // Already the shipped text: nothing is written, and the entry appears in none of the
        // counts.
        if (inTable == e.translation)
            continue;
        // The dataset layer enters a missing sentence with the sentence itself
        // as its translation: that is a place holder, not a club's text.
        if (inTable == key || ours(inTable, kSentenceType, key)) {
            if (!exec(QStringLiteral("UPDATE LANGSENTD SET TRANSLATION = ?, TRANSLATED = 1 WHERE LANGSENTDID = ?"),
                      {e.translation, t.value(0, 0)}))
                return false;
            ++result.updated;
        } else {
            ++result.kept;
        }
    }
    return true;
}

// Replaces the whole record of the language. An entry dropped from the file loses its record while
// its text stays in the dictionary; should it return later with another wording, that old text
// counts as the club's. Must therefore follow both fill steps, which collect m_shipped.
bool Filler::writeShipped()
{
    return exec(QStringLiteral("DELETE FROM LANGSHIPPED WHERE LANGCODE = ?"), {m_lang})
        && insertRows(QStringLiteral("INSERT INTO LANGSHIPPED (LANGCODE, %1, TR, SHIPPED)").arg(id(QStringLiteral("TYPE"))), 4,
                      m_shipped);
}

QString versionName(const QString& language) { return QStringLiteral("Shipped Dictionary ") + language; }

// Deleting first keeps a single row for each language, named for example "Shipped Dictionary EN".
bool Filler::writeVersion()
{
    const QString name = versionName(m_lang);
    return exec(QStringLiteral("DELETE FROM OPTIONS WHERE SECTION = ? AND NAME = ?"), {kVersionSection, name})
        && exec(QStringLiteral("INSERT INTO OPTIONS (NAME, %1, SECTION, ACTIVE, DELETED) VALUES (?, ?, ?, 1, 0)")
                    .arg(id(QStringLiteral("VALUE"))),
                {name, m_d.version, kVersionSection});
}

// The order matters: the old record is read before it is replaced, and the fills collect what
// writeShipped stores. The first step that fails stops the chain, with its message in m_error.
bool Filler::run(ShippedFillResult& result)
{
    return readShipped() && fillDictionary(result) && fillSentences(result) && writeShipped() && writeVersion();
}

// Without a stored row the result is empty, which differs from the 40 hex digits
// ParseShippedDictionary sets, so the fill goes ahead.
QString filledVersion(TMorvianDB& db, const QString& language)
{
    const SqlResult r = db.exec(QStringLiteral("SELECT %1 FROM OPTIONS WHERE SECTION = ? AND NAME = ? LIMIT 1")
                                    .arg(db.dialect().id(QStringLiteral("VALUE"))),
                                {kVersionSection, versionName(language)});
    return r.first().toString();
}

// Measures the key and not the source, because the key is what gets stored. A translation of 500
// characters passes, one of 501 does not. Refusing empty translations keeps an untranslated line
// from blanking a text already in the table.
bool fits(const ShippedEntry& e)
{
    return !e.translation.isEmpty() && keyOf(e).size() <= kKeySize && e.translation.size() <= kTextSize
        && !keyOf(e).isEmpty();
}

} // namespace

// These names are the first field of a line; ParseShippedLine must accept the same ones, or
// written lines cannot be read back.
QString ShippedKindName(ShippedKind kind)
{
    switch (kind) {
    case ShippedKind::Label:
        return QStringLiteral("label");
    case ShippedKind::Message:
        return QStringLiteral("message");
    case ShippedKind::Sentence:
        return QStringLiteral("sentence");
    }
    return QString();
}

QString ShippedLine(ShippedKind kind, const QString& source, const QString& translation)
{
    return ShippedKindName(kind) + QLatin1Char('\t') + escape(source) + QLatin1Char('\t') + escape(translation);
}

// Splitting comes before unescaping, so an escaped tab stays inside its field. Two fields are
// enough: a line with just kind and source gives an empty translation, and fields after the third
// are ignored. On false, `out` may already be partly set.
bool ParseShippedLine(const QString& line, ShippedEntry& out)
{
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
        return false;
    const QStringList parts = line.split(QLatin1Char('\t'));
    if (parts.size() < 2)
        return false;
    const QString kind = parts[0].trimmed();
    if (kind == QLatin1String("label"))
        out.kind = ShippedKind::Label;
    else if (kind == QLatin1String("message"))
        out.kind = ShippedKind::Message;
    else if (kind == QLatin1String("sentence"))
        out.kind = ShippedKind::Sentence;
    else
        return false;
    out.source = unescape(parts[1]);
    out.translation = unescape(parts.value(2));
    return !out.source.trimmed().isEmpty();
}

ShippedDictionary ParseShippedDictionary(const QString& language, const QByteArray& content)
{
    ShippedDictionary d;
    d.language = asciiUpperKey(language.trimmed());
    // Taken over the raw bytes, so even a changed note makes a new version and leads to another
    // fill.
    d.version = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex());
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (QString line : lines) {
        // With Windows line ends the carriage return would otherwise become part of the
        // translation.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        ShippedEntry e;
        if (ParseShippedLine(line, e))
            d.entries << e;
    }
    return d;
}

QStringList ShippedLanguages()
{
    initShippedTranslations();
    QStringList out;
    // Cuts the four characters of ".tsv", so "en.tsv" gives "EN".
    for (const QString& name : QDir(kResourceFolder).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
        out << asciiUpperKey(name.chopped(4));
    return out;
}

ShippedDictionary ShippedDictionaryOf(const QString& language)
{
    initShippedTranslations();
    QFile f(kResourceFolder + QLatin1Char('/') + language.trimmed().toLower() + QStringLiteral(".tsv"));
    // A language without a file still gets a version, the digest of empty content, so look at the
    // entries to tell whether there is a dictionary.
    if (!f.open(QIODevice::ReadOnly))
        return ParseShippedDictionary(language, QByteArray());
    return ParseShippedDictionary(language, f.readAll());
}

ShippedFillResult FillShippedDictionary(TMorvianDB& setup, const ShippedDictionary& dictionary)
{
    ShippedFillResult result;
    // The code names a column of LANGDICT. TR is the column of the Turkish keys themselves, which
    // a fill for that language would overwrite.
    if (!Dialect::isPlainIdentifier(dictionary.language) || dictionary.language.size() > 3
        || dictionary.language == QLatin1String("TR")) {
        result.error = QStringLiteral("language refused: ") + dictionary.language;
        return result;
    }
    // Spares the usual start a transaction. An empty error with ran false tells the caller that
    // this version was already there.
    if (filledVersion(setup, dictionary.language) == dictionary.version)
        return result;
    // Keeps language and version of the full file and filters just the entries, so the digest
    // stored is still that of the file.
    ShippedDictionary usable = dictionary;
    usable.entries.clear();
    for (const ShippedEntry& e : dictionary.entries)
        if (fits(e))
            usable.entries << e;
    TransactionGuard guard(setup);
    if (!guard.active()) {
        result.error = QStringLiteral("no transaction");
        return result;
    }
    // Another desk starting at the same moment may have written it meanwhile.
    if (filledVersion(setup, dictionary.language) == dictionary.version)
        return result;
    Filler filler(setup, usable);
    // Counted apart from `result`, so a failed fill returns its error with zero counts.
    ShippedFillResult counts;
    if (!filler.run(counts) || !guard.commit()) {
        // When run() succeeded the filler has no message, which leaves the commit as the step that
        // failed.
        result.error = filler.error().isEmpty() ? QStringLiteral("commit failed") : filler.error();
        return result;
    }
    counts.ran = true;
    return counts;
}

void FillShippedDictionaries(TMorvianDB& setup)
{
    // A language that fails is traced and the loop goes on with the next.
    for (const QString& language : ShippedLanguages()) {
        const ShippedFillResult r = FillShippedDictionary(setup, ShippedDictionaryOf(language));
        if (!r.error.isEmpty())
            TraceSql(QStringLiteral("Shipped dictionary ") + language + QStringLiteral(" not written: ") + r.error, true);
    }
}

} // namespace morvian
