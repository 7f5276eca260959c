#pragma once
// The system password and named passwords that protect administrative
// actions. They are kept as Argon2id hashes in CONFIG; a plain value found
// there is accepted once and replaced by its hash.
#include <QString>

namespace morvian {

class TMorvianDB;

// Asks through the password window; false (after the refusal message) when
// the entry is wrong or cancelled.
bool AskSystemPassword(TMorvianDB& db);
bool AskNamedPassword(TMorvianDB& db, const QString& name, const QString& def = QString());
// The "Bilgi Sor" box: the typed text, empty when cancelled.
QString AskText(const QString& promptText);
// Checks an entry against a stored setting value (hash or older plain
// value); upgrades a plain value to its hash on success.
bool CheckStoredPassword(TMorvianDB& db, const QString& section, const QString& key, const QString& stored, const QString& entry);
// Stores a new password for a setting as its hash (empty clears it).
void SetStoredPassword(TMorvianDB& db, const QString& section, const QString& key, const QString& password);

} // namespace morvian
