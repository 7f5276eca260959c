/*
 * Turns Turkish texts into the session's language from LANGDICT and writes new translations back
 * to it. Lookups go from the text to its normalized key, then to an in-memory map; labels are
 * loaded into theirs in one query, messages are fetched one by one on a miss. The bound connection
 * and session, the checked language column and both maps are function-local statics shared by the
 * functions here. BindDictionary must come first, then LoadLabelDictionary once the language is
 * known. Until then texts come back unchanged or only messages can be found. The language code
 * becomes part of SQL text, so it reaches a statement only through DictionaryLanguageColumn.
 */
#include "Dictionary.h"

#include "Messages.h"
#include "QueryOps.h"
#include "Schema.h"
#include "Session.h"
#include "ShippedDictionary.h"
#include "TMorvianDB.h"
#include "TurkishText.h"

namespace morvian {

namespace {

// The dictionary name of this module's label entries: empty, so that they are
// shared with every module of the suite that reads entries without a name.
// Bound as '' (a null text would bind as NULL, the shared entries' mark).
const QString kAppName = QStringLiteral("");

// LANGDICT.TR and the language columns are declared with these sizes; a
// longer key could never be found again, so it is not written.
constexpr int kKeySize = 300;
// Also the size given to a language column that checkLanguage adds, so keyFits and the column
// agree. Changing it does not widen columns that exist already.
constexpr int kTranslationSize = 500;

// The language column checked for the session language it was checked for.
struct CheckedLanguage {
    // The upper-cased code the result belongs to. A refused code is kept too, with an empty
    // column, while valid false forces a new check whatever the code.
    QString sessionLanguage;
    QString column;
    bool valid = false;
};

CheckedLanguage& checked()
{
    static CheckedLanguage c;
    return c;
}

// The dictionary's source and whose language it serves; bound by the data
// module while it runs.
struct DictionarySource {
    // Neither pointer is owned here. Whoever binds them must keep both objects alive until
    // UnbindDictionary.
    TMorvianDB* setup = nullptr;
    const Session* session = nullptr;
};

DictionarySource& source()
{
    static DictionarySource s;
    return s;
}

// False while nothing is bound, so TranslateText then hands texts back unchanged.
bool foreignSession() { return source().session && source().session->IsForeignLanguage; }

QString sessionLanguageCode()
{
    // Language codes are ASCII; the Turkish locale must not turn "it" into "İT".
    return source().session ? asciiUpperKey(source().session->SessionLanguage.trimmed()) : QString();
}

TMorvianDB* setup() { return source().setup; }

// Column names cannot be bound as parameters, so they enter the SQL text through the dialect.
// Needs a bound connection; callers test setup() or a non-empty language column first.
QString col(const QString& name) { return setup()->dialect().id(name); }

// An entry without a translation is stored as NULL rather than as an empty text. The loading
// queries skip both through COALESCE.
QVariant nullable(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// Checks the code and adds its column when missing; traces and returns empty
// when refused. No statement ever carries a code that was not checked.
QString checkLanguage(const QString& code)
{
    // TR is the key column itself, so there is nothing to translate into.
    if (code.isEmpty() || code == QLatin1String("TR"))
        return QString();
    // Runs before the code is put into any statement. "DE" passes, while a four-letter code such
    // as "ENGL" is refused for its length.
    if (!Dialect::isPlainIdentifier(code) || code.size() > 3) {
        TraceSql(QStringLiteral("Dil kodu reddedildi : ") + code, true);
        return QString();
    }
    TMorvianDB* db = setup();
    const SqlResult codes = db->exec(QStringLiteral("SELECT LANGCODE FROM LANGCODE"));
    bool known = false;
    // Compared here rather than in SQL, so that a stored "de " still matches "DE" whatever the
    // collation or padding.
    for (const QVariantList& row : codes.rows)
        if (asciiUpperKey(row.value(0).toString().trimmed()) == code)
            known = true;
    if (!known) {
        TraceSql(QStringLiteral("Dil kodu LANGCODE tablosunda yok : ") + code, true);
        return QString();
    }
    // The first session in a new language adds its column, still empty of translations. If that
    // fails the language counts as refused, because later statements would name a column that is
    // not there.
    if (!TableColumns(QStringLiteral("LANGDICT"), *db).contains(code)) {
        const SqlResult r = db->exec(db->dialect().addColumnSql(QStringLiteral("LANGDICT"),
                                                                 schema::textF(code, kTranslationSize)));
        if (!r.ok()) {
            TraceSql(r.error.message, true);
            return QString();
        }
    }
    return code;
}

// Both limits are inclusive: a key of 300 characters is written, one of 301 is traced and dropped.
// The trace shows only the first 60 characters.
bool keyFits(const QString& key, const QString& translation)
{
    if (key.size() <= kKeySize && translation.size() <= kTranslationSize)
        return true;
    TraceSql(QStringLiteral("Sözlüğe sığmayan kayıt : ") + key.left(60), true);
    return false;
}

// The row of an entry, 0 when there is none. A message is also found by its
// translation, so that a text shown translated is not entered as a new key.
int findEntry(const QString& lang, const QString& key, int type, const QString& shownText = QString())
{
    TMorvianDB* db = setup();
    SqlResult r;
    if (type == MessageEntry) {
        QString sql = QStringLiteral("SELECT ID FROM LANGDICT WHERE %1 = ? AND (TR = ?").arg(col(QStringLiteral("TYPE")));
        // The binds must follow the order of the question marks: type, key, then the shown text
        // when its condition is added.
        QVariantList binds = {type, key};
        if (!shownText.isEmpty()) {
            sql += QStringLiteral(" OR %1 = ?").arg(col(lang));
            binds << shownText;
        }
        r = db->exec(sql + QStringLiteral(") LIMIT 1"), binds);
    } else {
        // Labels are matched within this module's APPNAME only. A shared row with a NULL name does
        // not count as found, so a correction can be entered beside it.
        r = db->exec(QStringLiteral("SELECT ID FROM LANGDICT WHERE APPNAME = ? AND %1 = ? AND TR = ? LIMIT 1")
                         .arg(col(QStringLiteral("TYPE"))),
                     {kAppName, type, key});
    }
    if (!r.ok())
        TraceSql(r.error.message, true);
    // Callers compare with 0 to decide between inserting and leaving or updating the row.
    return r.first().toInt();
}

// Inserts an entry; false when it was not written (a desk that wrote the same
// key a moment earlier counts as written by the unique index).
bool insertEntry(const QString& lang, const QString& key, int type, const QString& translation, bool& duplicate)
{
    TMorvianDB* db = setup();
    SqlResult r;
    // A message row is written without an APPNAME, in line with findEntry and LookupMessage, which
    // do not filter messages by it.
    if (type == MessageEntry)
        r = db->exec(QStringLiteral("INSERT INTO LANGDICT (%1, TR, %2) VALUES (?, ?, ?)").arg(col(QStringLiteral("TYPE")), col(lang)),
                     {type, key, nullable(translation)});
    else
        r = db->exec(QStringLiteral("INSERT INTO LANGDICT (APPNAME, %1, TR, %2) VALUES (?, ?, ?, ?)")
                         .arg(col(QStringLiteral("TYPE")), col(lang)),
                     {kAppName, type, key, nullable(translation)});
    // Reported apart from other errors because it is expected when two desks write at once: it is
    // not traced, but the result is still false.
    duplicate = r.error.kind == SqlErrorClass::Unique;
    if (!r.ok() && !duplicate)
        TraceSql(r.error.message, true);
    return r.ok();
}

bool updateEntry(const QString& lang, const QString& key, int type, const QString& translation)
{
    TMorvianDB* db = setup();
    QString sql = QStringLiteral("UPDATE LANGDICT SET %1 = ? WHERE %2 = ? AND TR = ?").arg(col(lang), col(QStringLiteral("TYPE")));
    QVariantList binds = {nullable(translation), type, key};
    // Adds its bind last, as its question mark comes last. Messages are updated by type and key
    // alone.
    if (type == LabelEntry) {
        sql += QStringLiteral(" AND APPNAME = ?");
        binds << kAppName;
    }
    const SqlResult r = db->exec(sql, binds);
    if (!r.ok())
        TraceSql(r.error.message, true);
    return r.ok();
}

QHash<QString, QString>& mapOf(int type) { return type == MessageEntry ? MessageDictionary() : LabelDictionary(); }

} // namespace

QString NormalizeText(const QString& text) { return normalizeText(text); }

void BindDictionary(TMorvianDB* setupConnection, const Session* session)
{
    source() = {setupConnection, session};
}

TMorvianDB* DictionaryConnection() { return setup(); }

// A session that ends after another one was bound must not take away the newer binding, hence the
// comparison.
void UnbindDictionary(const Session* session)
{
    if (source().session == session)
        source() = {};
}

QHash<QString, QString>& LabelDictionary()
{
    static QHash<QString, QString> map;
    return map;
}

QHash<QString, QString>& MessageDictionary()
{
    static QHash<QString, QString> map;
    return map;
}

QString DictionaryLanguageColumn()
{
    if (!foreignSession() || !setup())
        return QString();
    CheckedLanguage& c = checked();
    const QString code = sessionLanguageCode();
    // Checking may query LANGCODE and alter LANGDICT, so the result is kept until the code changes
    // or LoadLabelDictionary resets valid. A refusal is kept as well: the empty column is returned
    // without asking again.
    if (!c.valid || c.sessionLanguage != code) {
        c.sessionLanguage = code;
        c.column = checkLanguage(code);
        c.valid = true;
    }
    return c.column;
}

QString TranslateText(const QString& text, bool isMessage)
{
    if (!foreignSession())
        return text;
    const QString key = NormalizeText(text);
    // Text that normalizes to nothing, such as blanks or a lone "&", has no key to look up.
    if (key.isEmpty())
        return text;
    QString out;
    if (isMessage) {
        // The map is asked first and LookupMessage fills it from the table. A miss is not
        // remembered, so a message without a translation is queried again the next time it is
        // shown.
        out = MessageDictionary().value(key);
        if (out.isEmpty())
            out = LookupMessage(key);
    } else {
        // No query follows a miss, since the labels were loaded in advance. The trace tells
        // translators which key is lacking.
        const auto it = LabelDictionary().constFind(key);
        if (it == LabelDictionary().constEnd())
            TraceSql(QLatin1Char('"') + key + QStringLiteral("\" no in dictionary !"));
        else
            out = it.value();
    }
    return out.isEmpty() ? text : out;
}

bool LoadLabelDictionary()
{
    // Done before any return, so that neither a language change nor a failed load leaves texts of
    // the previous language in the maps. Resetting valid makes the column be checked anew even for
    // the same code.
    LabelDictionary().clear();
    MessageDictionary().clear();
    checked().valid = false;
    if (!foreignSession() || !setup()) {
        // An installed translator outlives the load that set it, so each path that ends without a
        // loaded language removes it.
        setMessageTranslator({});
        return true;
    }
    const QString lang = DictionaryLanguageColumn();
    if (lang.isEmpty()) {
        setMessageTranslator({});
        ShowWarning(QStringLiteral("Dil kodu tanımlı değil : ") + sessionLanguageCode());
        return false;
    }
    // A row of this module wins over a shared row without a name, so that a
    // translator's correction is what the next session shows.
    const SqlResult r = setup()->exec(
        QStringLiteral("SELECT TR, %1 FROM LANGDICT WHERE (APPNAME = ? OR APPNAME IS NULL) AND %2 = 0 "
                       "AND COALESCE(%1, '') <> '' ORDER BY TR, CASE WHEN APPNAME IS NULL THEN 1 ELSE 0 END, ID")
            .arg(col(lang), col(QStringLiteral("TYPE"))),
        {kAppName});
    if (!r.ok()) {
        setMessageTranslator({});
        ShowWarning(r.error.message);
        return false;
    }
    QHash<QString, QString>& labels = LabelDictionary();
    labels.reserve(r.rows.size());
    for (const QVariantList& row : r.rows) {
        // TranslateText searches by normalized key, so the stored text is normalized too before it
        // becomes one.
        const QString key = NormalizeText(row.value(0).toString());
        // The first row of a key wins, which is why the query's order matters. If KAYDET has
        // "Save" under this module's name and "Store" under NULL, "Save" comes first and "Store"
        // is skipped.
        if (!labels.contains(key))
            labels.insert(key, row.value(1).toString());
    }
    // Installed only after the labels were read. It captures nothing and goes through
    // TranslateText, so it follows whatever session is bound when a message is shown.
    setMessageTranslator([](const QString& text) { return TranslateText(text, true); });
    return true;
}

QString LookupMessage(const QString& key)
{
    // An empty column also covers an unbound connection, so setup() can be used below without a
    // test.
    const QString lang = DictionaryLanguageColumn();
    if (lang.isEmpty() || key.isEmpty())
        return QString();
    const SqlResult r = setup()->exec(QStringLiteral("SELECT TR, %1 FROM LANGDICT WHERE TR = ? AND %2 = 1 "
                                                     "AND COALESCE(%1, '') <> '' ORDER BY TR, ID")
                                          .arg(col(lang), col(QStringLiteral("TYPE"))),
                                      {key});
    if (!r.ok()) {
        TraceSql(r.error.message, true);
        return QString();
    }
    for (const QVariantList& row : r.rows) {
        const QString k = row.value(0).toString();
        // Rows come in ID order within a text, so the oldest translation is kept, and one already
        // in the map is not replaced.
        if (!MessageDictionary().contains(k))
            MessageDictionary().insert(k, row.value(1).toString());
    }
    // Gives an empty text when no row was entered under exactly this key.
    return MessageDictionary().value(key);
}

void AddTranslation(const QString& key, int type, const QString& translation)
{
    const QString lang = DictionaryLanguageColumn();
    const QString k = NormalizeText(key);
    if (k.isEmpty() || lang.isEmpty())
        return;
    TraceSql(QStringLiteral("Add Translation :") + k);
    // The trimmed text is passed as it was shown, not normalized, because the language column
    // holds ordinary text. A message that arrives already translated is thus found by its
    // translation and not added again.
    if (!keyFits(k, translation) || findEntry(lang, k, type, key.trimmed()) != 0)
        return;
    bool duplicate = false;
    // Also leaves when another desk inserted the key first; its translation stands and the map is
    // not touched.
    if (!insertEntry(lang, k, type, translation, duplicate))
        return;
    TraceSql(QStringLiteral("Add Translation :") + k);
    // Without a translation only the row is written, as a key waiting for a translator.
    if (!translation.isEmpty() && !mapOf(type).contains(k))
        mapOf(type).insert(k, translation);
}

void SetTranslation(const QString& key, int type, const QString& translation)
{
    const QString lang = DictionaryLanguageColumn();
    const QString k = NormalizeText(key);
    if (k.isEmpty() || lang.isEmpty())
        return;
    TraceSql(QStringLiteral("Add Translation :") + k);
    // The session shows the new text even when it cannot be stored.
    if (translation.isEmpty())
        mapOf(type).remove(k);
    else
        mapOf(type).insert(k, translation);
    if (!keyFits(k, translation))
        return;
    bool duplicate = false;
    // If the insert fails, for instance because another desk has just written the key, control
    // falls through to the update and this translation still replaces the stored one.
    if (findEntry(lang, k, type) == 0 && insertEntry(lang, k, type, translation, duplicate))
        return;
    updateEntry(lang, k, type, translation);
}

// Walks through the labels until a value matches. The result is the normalized key ("KAYDET", not
// "&Kaydet"), and if several keys share a translation, which one comes back is not defined.
QString FindSourceText(const QString& translation)
{
    const QHash<QString, QString>& labels = LabelDictionary();
    for (auto it = labels.constBegin(); it != labels.constEnd(); ++it)
        if (it.value() == translation)
            return it.key();
    return translation;
}

// Works apart from LANGDICT and the session: the language comes from the caller and the sentence
// is compared as it stands, without normalizing. A failure or an empty translation gives the
// sentence back.
QString TranslateSentence(const QString& sentence, const QString& language)
{
    if (!setup())
        return sentence;
    const SqlResult r = setup()->exec(QStringLiteral("SELECT T.LANGSENT, D.TRANSLATION FROM LANGSENT T\n"
                                                     "INNER JOIN LANGSENTD D ON T.LANGSENTID = D.LANGSENTID\n"
                                                     "WHERE D.LANGCODE = ? AND T.LANGSENT = ? LIMIT 1"),
                                      {language, sentence});
    if (!r.ok())
        TraceSql(r.error.message, true);
    const QString out = r.value(0, 1).toString();
    return out.isEmpty() ? sentence : out;
}

namespace {
// Declared ahead because PrepareDictionaryTables calls it. The unnamed namespace further down is
// the same one, so this is the function defined there.
void fillLanguageCodes(TMorvianDB& setup);
}

void PrepareDictionaryTables()
{
    TMorvianDB* db = setup();
    // The lines below dereference db and count on AbortFlow leaving this function.
    if (!db || !db->tableExists(QStringLiteral("LANGCODE")))
        AbortFlow(QStringLiteral("Tablo bulunamadı önce genel bakımı çalıştırınız."));
    // Comes before the dictionaries are filled: insertEntry relies on the unique index to
    // recognise a key that was written twice.
    if (const schema::TableDecl* dict = schema::findTable(schema::setupTables(), QStringLiteral("LANGDICT")))
        EnsureIndexes(*dict, *db);
    fillLanguageCodes(*db);
    // The program's own translations, once per version of their files.
    FillShippedDictionaries(*db);
}

namespace {

void fillLanguageCodes(TMorvianDB& setup)
{
    TMorvianDB* db = &setup;
    const SqlResult n = db->exec(QStringLiteral("SELECT COUNT(*) FROM LANGCODE"));
    // A table that already has rows is left alone, so an installation's own list of languages is
    // kept. An unreadable count is treated the same way.
    if (!n.ok() || n.first().toInt() > 0)
        return;
    static const char* const languages[][2] = {{"TR", "TURKCE"},   {"EN", "ENGLISH"}, {"DE", "DEUTSCH"},
                                               {"NL", "DUTCH"},    {"FR", "FRENCH"},  {"RU", "RUSSIAN"},
                                               {"IT", "ITALIAN"},  {"AR", "ARABIC"},  {"TH", "THAI"}};
    // The nine rows are written together or not at all. A partly filled table would have a count
    // above 0, and the next start would never add the rest.
    TransactionGuard guard(*db);
    for (const auto& l : languages)
        if (!db->exec(QStringLiteral("INSERT INTO LANGCODE (LANGCODE, LANGNAME) VALUES (?, ?)"),
                      {QString::fromLatin1(l[0]), QString::fromLatin1(l[1])})
                 .ok())
            return;
    guard.commit();
}

} // namespace

} // namespace morvian
