#pragma once
// The translation dictionary of the setup database. Turkish is the source
// language: every text of the program is written in Turkish, and in a
// foreign-language session it is looked up under its normalized form in
// LANGDICT, one column per language. Labels (captions) are loaded once per
// session; messages are fetched when first shown. Nothing here knows a
// widget; the windows' side is framework/TFormML.
#include <QHash>
#include <QString>

namespace morvian {

class TMorvianDB;
struct Session;

// The dictionary reads from the installation database and translates into
// the session's language; the data module binds both while it runs.
void BindDictionary(TMorvianDB* setupConnection, const Session* session);
// The installation database the dictionary reads; null while unbound.
TMorvianDB* DictionaryConnection();
// Unbinds when the session is still the one bound.
void UnbindDictionary(const Session* session);


// LANGDICT.TYPE
enum DictionaryEntryType { LabelEntry = 0, MessageEntry = 1 };

// Dictionary keys: trimmed, Turkish letters folded, "&" removed,
// upper-cased ("&Kaydet" and "KAYDET" meet).
QString NormalizeText(const QString& text);

// Normalized key -> translation, for the session's language.
QHash<QString, QString>& LabelDictionary();
QHash<QString, QString>& MessageDictionary();

// The text in the session's language: the text itself in a Turkish session
// and whenever no translation is known.
QString TranslateText(const QString& text, bool isMessage = false);

// Called once the session language is known (login, language change): makes
// sure LANGDICT has the language's column, loads the labels, forgets the
// messages and installs the message translation of the message windows.
// False when the language is refused or the dictionary cannot be read (the
// session then stays in Turkish texts).
bool LoadLabelDictionary();

// The message translation of a key from LANGDICT (entered into
// MessageDictionary); empty when there is none.
QString LookupMessage(const QString& key);

// Adds an entry unless the key is there already.
void AddTranslation(const QString& key, int type, const QString& translation);
// Adds or replaces an entry; the map in memory follows at once.
void SetTranslation(const QString& key, int type, const QString& translation);

// The key whose label translation is the text, else the text.
QString FindSourceText(const QString& translation);

// The older sentence dictionary (LANGSENT/LANGSENTD).
QString TranslateSentence(const QString& sentence, const QString& language);

// The session's language as a LANGDICT column: checked against LANGCODE and
// as a plain identifier, added to LANGDICT when missing. Empty in a Turkish
// session or when the code is refused.
QString DictionaryLanguageColumn();

// Start-up: stops (AbortFlow) when LANGCODE is missing; otherwise makes sure
// of LANGDICT's unique index and fills an empty LANGCODE with the languages
// the program ships, then writes the program's own dictionaries into the
// tables once per version (ShippedDictionary.h). Failures of the last three
// are ignored.
void PrepareDictionaryTables();

} // namespace morvian
