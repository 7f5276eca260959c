#pragma once
// The translations the program ships. Each language is a UTF-8 text file of
// ours (translations/<code>.tsv, compiled in and installed with the shared
// files), one entry a line:
//
//     label<TAB>Turkish text<TAB>English text
//
// the kind being "label" (caption, menu entry, column header), "message"
// (message, question) or "sentence" (the dataset layer's older sentence
// dictionary). A backslash writes a line break as \n, a tab as \t and
// itself as \\. Lines starting with "#" and empty lines are notes.
//
// The file is written into the dictionary tables once per version (its
// content's digest, remembered in the setup database). An entry a club has
// re-worded stays the club's: only an entry still holding what an earlier
// file wrote, or none, takes the new text.
#include <QList>
#include <QString>

namespace morvian {

class TMorvianDB;

enum class ShippedKind { Label, Message, Sentence };

struct ShippedEntry {
    ShippedKind kind = ShippedKind::Label;
    QString source;       // the Turkish text as the program shows it
    QString translation;  // empty: not translated yet (not written)
};

struct ShippedDictionary {
    QString language;     // "EN"
    QString version;      // digest of the file's content
    QList<ShippedEntry> entries;
};

// One line of the file for an entry (without the line break), and back.
QString ShippedLine(ShippedKind kind, const QString& source, const QString& translation = QString());
bool ParseShippedLine(const QString& line, ShippedEntry& out);
QString ShippedKindName(ShippedKind kind);

// The file's content parsed; lines that are not entries are left out.
ShippedDictionary ParseShippedDictionary(const QString& language, const QByteArray& content);
// The dictionary of a language the program carries (compiled in); empty
// entries when it has none.
ShippedDictionary ShippedDictionaryOf(const QString& language);
// The languages the program carries a dictionary for ("EN", ...).
QStringList ShippedLanguages();

// What a fill did.
struct ShippedFillResult {
    bool ran = false;     // false: this version was written already, or the fill failed
    int inserted = 0;
    int updated = 0;
    int kept = 0;         // entries the club had re-worded
    QString error;
};

// Writes the dictionary into LANGDICT (labels and messages) and
// LANGSENT/LANGSENTD (sentences) of the setup database, in one transaction,
// unless this version was written already.
ShippedFillResult FillShippedDictionary(TMorvianDB& setup, const ShippedDictionary& dictionary);
// Every language the program carries, as the start-up does; failures are
// traced and leave the dictionary as it was.
void FillShippedDictionaries(TMorvianDB& setup);

} // namespace morvian
