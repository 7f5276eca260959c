#pragma once
// The currency list (DOVIZ): its first rows and the rows the bulletin
// readers make sure of.
#include <QString>

namespace morvian {

class TMorvianDB;

// An empty list (or one holding only the local currency) gets TL, USD,
// EURO and GBP (name and bank code empty).
bool SeedCurrencyList(TMorvianDB& db);
// The code euro rates are stored under: the first code beginning with
// "EUR"; when there is none, `code` is added (with `name` and bank code
// "EUR"). Empty when the list cannot be read or written.
QString EnsureEuro(TMorvianDB& db, const QString& code = QStringLiteral("EURO"), const QString& name = QStringLiteral("EURO"));
// Adds a currency with its name and bank code when its code is missing.
bool EnsureCurrency(TMorvianDB& db, const QString& code, const QString& name, const QString& bankCode);

} // namespace morvian
