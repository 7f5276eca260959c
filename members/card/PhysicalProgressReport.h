#pragma once
// "Fiziksel Gelişim Grafikleri": the report UYEolcum.FR3 over a member's
// card (frDB) and the member's measurements by date (frDB2).
#include <QVariant>

namespace morvian {

class TMorvianDB;

inline const QString kPhysicalProgressReport = QStringLiteral("UYEolcum.FR3");

// Runs the report for the member, as the card's button and the gym-floor
// window print it.
void PrintPhysicalProgress(TMorvianDB& db, const QVariant& memberId);

} // namespace morvian
